/*
 * Checks the steps that turn a character set entry such as "B <b.tab>" into what a conversion
 * needs: the file name inside it, its text form, the direction that two forms give, and the path
 * of its table. The first steps work on strings and enums alone and run through tables of cases.
 * ResolveCharSet gives form and path together, so its test puts real tables into temporary
 * folders. Removing quotes from a text is tested on its own.
 */
#include <gtest/gtest.h>

#include "charsets/CharSet.h"
#include "conversion/ConversionRequest.h"
#include "tests/support/TempFolder.h"

namespace vkt {
namespace {

TEST(EntryFileName, TakesTheNameBetweenTheFirstLessThanAndTheLastCharacter) {
    // Without a "<" the name starts at the first character, and the last one is still dropped, as
    // if it were ">": "unicode" gives "unicod". UNICODE and UTF-8 come back whole, but only in
    // this letter case. A "<" at the very end leaves nothing between the two ends, hence the empty
    // names.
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
    // The 250 letters and " <lon" make up the 255 characters, so the closing ">" is never seen and
    // the "n" is dropped in its place.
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
        {"UTF-16BE", " <a.tab>", ConversionDirection::UnicodeToByte, TextForm::Utf16, TextForm::Bytes},
        {"UTF-16BE", "UTF-8", ConversionDirection::UnicodeToUtf8, TextForm::Utf16, TextForm::Utf8},
        {"UNICODE", "UTF-16BE", ConversionDirection::UnicodeToUnicode, TextForm::Utf16, TextForm::Utf16},
        {"UNICODE", "UNICODE", ConversionDirection::UnicodeToUnicode, TextForm::Utf16, TextForm::Utf16},
        {"UTF-8", "UTF-8", ConversionDirection::Utf8ToUtf8, TextForm::Utf8, TextForm::Utf8},
        {"utf-16be", "UTF-8", ConversionDirection::ByteToUtf8, TextForm::Bytes, TextForm::Utf8},
    };
    // Each case goes there and back: the two forms give a direction, and the direction must give
    // the same forms again. UTF-16BE and UNICODE share one form, so a direction does not tell byte
    // orders apart. A built-in name in other letters, such as "Unicode", counts as a table entry
    // and gives Bytes.
    for (const auto& c : cases) {
        const ConversionDirection direction = ChooseDirection(FormOf(c.source), FormOf(c.destination));
        EXPECT_EQ(direction, c.direction) << c.source << " to " << c.destination;
        EXPECT_EQ(SourceForm(direction), c.from) << c.source;
        EXPECT_EQ(DestinationForm(direction), c.to) << c.destination;
        EXPECT_EQ(IsBuiltInSet(c.source), c.from != TextForm::Bytes) << c.source;
    }
}

// An entry resolved: a built-in form has no file; a table is the user's when the user's
// folder holds one of that name, else the program folder's, whether or not it is there.
TEST(ResolveCharSet, SaysWhatTheSetIsAndWhereItsTableLies) {
    // The three tables cover the search: a.tab lies in the program folder alone, b.tab in both,
    // where the user's must win, and c.tab in neither, which still gives the program folder's
    // path.
    test::TempFolder program, user;
    program.Write("a.tab", "#A\r\n");
    program.Write("b.tab", "#B\r\n");
    user.Write("b.tab", "#Mine\r\n");
    auto files = MakeSystemFileSystem();
    const DataFolders folders{program.Path(), user.Path()};
    const struct {
        std::string entry;
        TextForm form;
        std::string file;
    } cases[] = {
        {"UNICODE", TextForm::Utf16, ""},
        {"UTF-8", TextForm::Utf8, ""},
        {"A <a.tab>", TextForm::Bytes, program.Path("a.tab")},
        {"B <b.tab>", TextForm::Bytes, user.Path("b.tab")},
        {"C <c.tab>", TextForm::Bytes, program.Path("c.tab")},
    };
    for (const auto& c : cases) {
        const CharSet set = ResolveCharSet(*files, folders, c.entry);
        EXPECT_EQ(set.Entry, c.entry);
        EXPECT_EQ(set.Form, c.form) << c.entry;
        EXPECT_EQ(set.File, c.file) << c.entry;
        EXPECT_EQ(set.IsBuiltIn(), c.file.empty()) << c.entry;
    }
    // An empty user folder is passed over, so the same entry now leads to the program's b.tab.
    EXPECT_EQ(ResolveCharSet(*files, {program.Path(), ""}, "B <b.tab>").File, program.Path("b.tab"));
}

TEST(StripQuotes, DropsAtMostOneQuoteAtEachEnd) {
    // A lone quote is both the first and the last character, yet must be removed just once. Quotes
    // behind an outer space are not at the ends and stay.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"\"C:\\a b.txt\"", "C:\\a b.txt"}, {"\"lead", "lead"},     {"trail\"", "trail"}, {"\"", ""},
        {"\"\"", ""},                        {"\"\"x\"\"", "\"x\""}, {"in\"side", "in\"side"}, {"", ""},
        {" \"a\" ", " \"a\" "},
    };
    for (const auto& [text, stripped] : cases) EXPECT_EQ(StripQuotes(text), stripped) << text;
}

}  // namespace
}  // namespace vkt
