#include <gtest/gtest.h>

#include "charsets/CharSet.h"
#include "conversion/ConversionRequest.h"

namespace vkt {
namespace {

TEST(EntryFileName, TakesTheNameBetweenTheFirstLessThanAndTheLastCharacter) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"UNICODE", "UNICODE"},
        {"UTF-8", "UTF-8"},
        {"utf-8", "utf-"},
        {"Cyrillic (Windows-1251)" + std::string(38, ' ') + " <cp1251.tab>", "cp1251.tab"},
        {" <plain.tab>", "plain.tab"},
        {"English (default)", "English (default"},
        {"", ""},
        {"unicode", "unicod"},
        {"ends in <", ""},
        {"x<", ""},
        {"a <b> <c.tab>", "b> <c.tab"},
        {"Deutsch <de.lng>", "de.lng"},
    };
    for (const auto& [entry, name] : cases) EXPECT_EQ(EntryFileName(entry), name) << entry;
}

TEST(EntryFileName, ReadsAtMost255Characters) {
    const std::string entry = std::string(250, 'd') + " <long.tab>";
    EXPECT_EQ(EntryFileName(entry), "lo");  // cut to "...d <lon", less its last character
}

TEST(ChooseDirection, TestsTheSourceFirstWithLetterCase) {
    const struct {
        const char* source;
        const char* destination;
        ConversionDirection direction;
        TextForm from, to;
    } cases[] = {
        {"UNICODE", " <a.tab>", ConversionDirection::UnicodeToByte, TextForm::Utf16, TextForm::Bytes},
        {" <a.tab>", "UNICODE", ConversionDirection::ByteToUnicode, TextForm::Bytes, TextForm::Utf16},
        {" <a.tab>", " <b.tab>", ConversionDirection::ByteToByte, TextForm::Bytes, TextForm::Bytes},
        {"Unicode", " <b.tab>", ConversionDirection::ByteToByte, TextForm::Bytes, TextForm::Bytes},
        {"UTF-8", " <a.tab>", ConversionDirection::Utf8ToByte, TextForm::Utf8, TextForm::Bytes},
        {" <a.tab>", "UTF-8", ConversionDirection::ByteToUtf8, TextForm::Bytes, TextForm::Utf8},
        {"UNICODE", "UTF-8", ConversionDirection::UnicodeToUtf8, TextForm::Utf16, TextForm::Utf8},
        {"UTF-8", "UNICODE", ConversionDirection::Utf8ToUnicode, TextForm::Utf8, TextForm::Utf16},
        {"utf-8", "UNICODE", ConversionDirection::ByteToUnicode, TextForm::Bytes, TextForm::Utf16},
    };
    for (const auto& c : cases) {
        const ConversionDirection direction = ChooseDirection(c.source, c.destination);
        EXPECT_EQ(direction, c.direction) << c.source << " to " << c.destination;
        EXPECT_EQ(SourceForm(direction), c.from) << c.source;
        EXPECT_EQ(DestinationForm(direction), c.to) << c.destination;
        EXPECT_EQ(IsBuiltInSet(c.source), c.from != TextForm::Bytes) << c.source;
    }
}

TEST(StripQuotes, DropsAtMostOneQuoteAtEachEnd) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"\"C:\\a b.txt\"", "C:\\a b.txt"}, {"\"lead", "lead"},     {"trail\"", "trail"}, {"\"", ""},
        {"\"\"", ""},                        {"\"\"x\"\"", "\"x\""}, {"in\"side", "in\"side"}, {"", ""},
        {" \"a\" ", " \"a\" "},
    };
    for (const auto& [text, stripped] : cases) EXPECT_EQ(StripQuotes(text), stripped) << text;
}

}  // namespace
}  // namespace vkt
