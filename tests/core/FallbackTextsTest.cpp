/*
 * Checks the reading of fallback texts, the strings that can stand in for a character, from a
 * single line up to the merged files. ParseFallbackLine splits a line into code point and text,
 * ReadFallbackFile collects the entries of a file together with its faulty lines, and
 * LoadFallbackTexts joins the program's file with the user's.
 */
#include <gtest/gtest.h>

#include "charsets/FallbackTexts.h"
#include "tests/support/TempFolder.h"

namespace vkt {
namespace {

struct LineCase {
    std::string line;
    std::optional<FallbackLine> entry;
    // Needed beside entry because comments and blank lines give no entry either, yet are no fault.
    bool fault;
};

TEST(ParseFallbackLine, ReadsCodePointAndTextToTheLineEnd) {
    // Codes of four to six digits appear as valid, in either case of letter; three digits are a
    // fault. One blank or tab ends the code, and what follows belongs to the text. Surrogates and
    // values above 10FFFF are refused.
    const std::vector<LineCase> cases = {
        {"00AB <<", FallbackLine{0xAB, U"<<"}, false},
        {"00ab\t<<", FallbackLine{0xAB, U"<<"}, false},
        {"2014 --", FallbackLine{0x2014, U"--"}, false},
        {"01E2 \xC3\x86", FallbackLine{0x1E2, U"\u00C6"}, false},  // the text in UTF-8
        {"00BD  1/2 ", FallbackLine{0xBD, U" 1/2 "}, false},       // blanks after the separator count
        {"00A0 \" \"", FallbackLine{0xA0, U" "}, false},           // quotes keep a lone blank
        {"0301 \"\"", FallbackLine{0x301, U""}, false},            // stands for nothing
        {"201C \"", FallbackLine{0x201C, U"\""}, false},           // a lone quote is the text
        {"1D400 A", FallbackLine{0x1D400, U"A"}, false},
        {"10FFFF x", FallbackLine{0x10FFFF, U"x"}, false},
        {"110000 x", std::nullopt, true},
        {"D800 x", std::nullopt, true},
        {"00AB", std::nullopt, true},                               // no text
        {"00AB ", std::nullopt, true},
        {"0AB <<", std::nullopt, true},                             // three digits
        {"00AG <<", std::nullopt, true},
        {"00AB \xC3", std::nullopt, true},                          // cut UTF-8
        {" 00AB <<", std::nullopt, true},
        {"; 00AB <<", std::nullopt, false},
        {"# fallback texts", std::nullopt, false},
        {"// 00AB <<", std::nullopt, false},
        {"", std::nullopt, false},
        {" \t", std::nullopt, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseFallbackLine(c.line), c.entry) << c.line;
        EXPECT_EQ(IsFallbackFault(c.line), c.fault) << c.line;
    }
}

TEST(ReadFallbackFile, KeepsEveryTextOfACharacterInFileOrderAndNamesFaultyLines) {
    test::TempFolder folder;
    folder.Write("translit.txt", "# Fallback\r\n202F \xC2\xA0\r\n202F \" \"\nbad\r00AB <<\r\n\r\n12345678 x\r\n");
    auto files = MakeSystemFileSystem();
    auto file = files->OpenForReading(folder.Path("translit.txt"));
    ASSERT_TRUE(file);
    const auto reading = ReadFallbackFile(*file);
    EXPECT_EQ(reading.EntryLines, 3u);
    const std::vector<std::u32string> nbsp = {U"\u00A0", U" "};
    EXPECT_EQ(reading.Fallbacks.Texts.at(0x202F), nbsp);
    EXPECT_EQ(reading.Fallbacks.Texts.at(0xAB), std::vector<std::u32string>{U"<<"});
    const std::vector<std::pair<std::uint64_t, std::string>> faults = {{4, "bad"}, {7, "12345678 x"}};
    EXPECT_EQ(reading.Faults, faults);
}

TEST(LoadFallbackTexts, UserLinesAddToAndReplaceTheShippedOnes) {
    test::TempFolder program;
    test::TempFolder user;
    program.Write("translit.txt", "00AB <<\r\n2014 --\r\n2014 -\r\n");
    // The user's one line for 2014 replaces both shipped texts, "--" and "-", and is not added to
    // them. 00AB is not mentioned here and keeps its shipped text.
    user.Write("translit.txt", "2014 \xE2\x80\x93\n20AC Euro\n");
    auto files = MakeSystemFileSystem();
    const auto texts = LoadFallbackTexts(*files, DataFolders{program.Path(), user.Path()});
    const std::map<char32_t, std::vector<std::u32string>> expected = {
        {0xAB, {U"<<"}}, {0x2014, {U"\u2013"}}, {0x20AC, {U"Euro"}}};
    EXPECT_EQ(texts.Texts, expected);
    // Folders without the file give an empty map and not an error.
    EXPECT_TRUE(LoadFallbackTexts(*files, DataFolders{user.Path("none/"), ""}).Texts.empty());
}

}  // namespace
}  // namespace vkt
