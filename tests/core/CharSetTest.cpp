#include <gtest/gtest.h>

#include "CharSet.h"
#include "ConversionRequest.h"

namespace vkt {
namespace {

TEST(EntryFileName, TakesTheNameBetweenTheFirstLessThanAndTheLastCharacter) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"UNICODE", "UNICODE"},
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
    EXPECT_EQ(ChooseDirection("UNICODE", " <a.tab>"), ConversionDirection::UnicodeToByte);
    EXPECT_EQ(ChooseDirection(" <a.tab>", "UNICODE"), ConversionDirection::ByteToUnicode);
    EXPECT_EQ(ChooseDirection(" <a.tab>", " <b.tab>"), ConversionDirection::ByteToByte);
    EXPECT_EQ(ChooseDirection("Unicode", " <b.tab>"), ConversionDirection::ByteToByte);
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
