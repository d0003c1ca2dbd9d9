#include <gtest/gtest.h>

#include "data/LanguageFile.h"
#include "tests/support/TempFolder.h"

namespace vkt {
namespace {

// CR LF, CR and LF each end a line, but LF CR counts as two breaks and leaves an empty line
// between. A break at the very end adds no line. A NUL ends the content, so what follows it is
// lost; those cases pass a length because a plain literal would stop at the NUL.
TEST(LanguageFile, LineBreaks) {
    const struct {
        std::string content;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {}},
        {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
        {"a\r\n", {"a"}},
        {"a\n\rb", {"a", "", "b"}},
        {"a\r\n\r\nb\r\n", {"a", "", "b"}},
        {std::string("a\r\nb\0c\r\nd", 9), {"a", "b"}},
        {std::string("\0a", 2), {}},
    };
    for (const auto& c : cases) EXPECT_EQ(SplitLanguageLines(c.content), c.lines) << c.content;
}

TEST(LanguageFile, DoubleBarsBecomeLfCr) {
    EXPECT_EQ(ExpandLineBreaks("one||two||"), "one\n\rtwo\n\r");
    // Bars pair up from the left, so the third one stays as it is.
    EXPECT_EQ(ExpandLineBreaks("a|||b"), "a\n\r|b");
    EXPECT_EQ(ExpandLineBreaks("|"), "|");
}

TEST(LanguageFile, FortyOneLinesGiveEachTextItsOwnLine) {
    std::vector<std::string> lines = {"Name||"};
    for (int k = 1; k <= 40; ++k) lines.push_back("text " + std::to_string(k));
    // Index 41, one past the basic texts; the result must still have 40 entries.
    lines.push_back("ignored");
    const auto texts = LanguageTexts(lines);
    ASSERT_EQ(texts.size(), 40u);
    // Line k of the file is text k, stored at index k - 1 because the name line is not a text.
    for (int k = 1; k <= 40; ++k) EXPECT_EQ(texts[static_cast<std::size_t>(k - 1)], "text " + std::to_string(k));
}

TEST(LanguageFile, ShortFilesFillFromTheirLastLine) {
    const auto three = LanguageTexts({"Name", "Source:", "Rest||x"});
    EXPECT_EQ(three[0], "Source:");
    // The file's last line, index 2, serves texts 2 to 40, with its bars expanded.
    for (std::size_t k = 1; k < 40; ++k) EXPECT_EQ(three[k], "Rest\n\rx");
    const auto one = LanguageTexts({"Only||name"});
    for (const auto& text : one) EXPECT_EQ(text, "Only||name");  // line 0 keeps its bars
    // With no line to repeat there is nothing to fill from, so the result is empty instead of 40
    // blanks.
    EXPECT_TRUE(LanguageTexts({}).empty());
}

// Texts 1 to 19 are the captions and 20 to 40 the messages, so a line inserted or moved in a file
// shifts the texts after it.
TEST(LanguageFile, AppliesCaptionsAndMessagesInOrder) {
    std::vector<std::string> texts;
    for (int k = 1; k <= 40; ++k) texts.push_back(std::string("T").append(std::to_string(k)));
    InterfaceTexts target = BuiltInInterfaceTexts();
    ApplyLanguageTexts(texts, target);
    EXPECT_EQ(target.Captions[0], "T1");
    EXPECT_EQ(target.Captions[18], "T19");
    EXPECT_EQ(target.Messages.OverwriteQuestion, "T20");
    EXPECT_EQ(target.Messages.ErrorCaption, "T37");
    EXPECT_EQ(target.Messages.NoTablesFound, "T40");
}

// InterfaceText counts from 1, like the lines of a language file, and runs across captions and
// messages.
TEST(LanguageFile, BuiltInTextsMatchTheirTable) {
    InterfaceTexts texts = BuiltInInterfaceTexts();
    EXPECT_EQ(InterfaceText(texts, 3), "Destination file name:");
    EXPECT_EQ(InterfaceText(texts, 11), "&Convert");
    EXPECT_EQ(InterfaceText(texts, 20), "Destination file already exists. Overvrite?");
    EXPECT_EQ(InterfaceText(texts, 32), "Source and destination character sets are same.\n\rConverting not required.");
    EXPECT_EQ(InterfaceText(texts, 40), "No *.tab files found in");
}

// A language file of `count` lines, its name and texts, then the lines `added`.
std::vector<std::string> FileOf(std::size_t count, const std::vector<std::string>& added) {
    std::vector<std::string> lines(count, "text");
    // Writing element 0 requires a `count` of at least 1.
    lines[0] = "Language";
    lines.insert(lines.end(), added.begin(), added.end());
    return lines;
}

TEST(LanguageFile, DetectionTextsFollowTheFortyAndKeepEnglishWhereALineIsMissing) {
    const DetectionTexts english;
    const struct {
        std::vector<std::string> added;
        DetectionTexts expected;
    } cases[] = {
        {{}, english},  // a file made before detection: not its last line, English
        {{"Erkennen"}, {"Erkennen", english.NotText, english.Unreadable}},
        {{"A", "", "C||D"}, {"A", english.NotText, "C\n\rD"}},
    };
    for (const auto& [added, expected] : cases) {
        // 41 lines are the name and the 40 texts, so the first added line lands at index 41. An
        // empty line counts as missing but still holds its place, as the third case shows.
        const auto texts = LanguageAddedTexts(FileOf(41, added)).Detection;
        EXPECT_EQ(texts.Action, expected.Action) << added.size();
        EXPECT_EQ(texts.NotText, expected.NotText) << added.size();
        EXPECT_EQ(texts.Unreadable, expected.Unreadable) << added.size();
    }
}

// Each group of added lines follows the one before it; a file that ends before a group keeps
// that group's English.
TEST(LanguageFile, AddedTextsFollowEachOtherInTheirLines) {
    const AddedTexts english;
    const auto texts = LanguageAddedTexts(FileOf(41, {"A", "B", "C", "Q1", "Q2", "Q3", "Q4", "", "Hilfe:||%1", "R1"}));
    EXPECT_EQ(texts.Detection.Unreadable, "C");
    EXPECT_EQ(texts.Guard.ReadsAs, "Q1");
    EXPECT_EQ(texts.Guard.Caption, "Q4");
    EXPECT_EQ(texts.Guard.NotText, "B");  // the guard's question says what detection says
    EXPECT_EQ(texts.Report.ReplacedCharacters, english.Report.ReplacedCharacters);
    EXPECT_EQ(texts.Report.HelpPageNotOpened, "Hilfe:\n\r%1");
    EXPECT_EQ(texts.Repair.Action, "R1");
    EXPECT_EQ(texts.Repair.Found, english.Repair.Found);
    const auto older = LanguageAddedTexts(FileOf(48, {}));
    EXPECT_EQ(older.Report.ReplacedCharacters, english.Report.ReplacedCharacters);
    EXPECT_EQ(older.Guard.Caption, "text");  // line 47 is the file's, not English
}

TEST(LanguageFile, AddedTextsOfAFileOrEnglish) {
    const AddedTexts english;
    test::TempFolder folder;
    folder.Write("de.lng", std::string(48, '\n') + "Ersetzte Zeichen: %1\n");
    auto files = MakeSystemFileSystem();
    EXPECT_EQ(ReadAddedTexts(*files, folder.Path("de.lng")).Report.ReplacedCharacters, "Ersetzte Zeichen: %1");
    // No language file chosen and a file that cannot be read both give English rather than an
    // error.
    EXPECT_EQ(ReadAddedTexts(*files, std::nullopt).Report.HelpPageNotOpened, english.Report.HelpPageNotOpened);
    EXPECT_EQ(ReadAddedTexts(*files, "/nonexistent/de.lng").Detection.Unreadable, english.Detection.Unreadable);
}

TEST(LanguageFile, UnreadableAndEmptyFiles) {
    test::TempFolder folder;
    folder.Write("empty.lng", "");
    auto files = MakeSystemFileSystem();
    EXPECT_FALSE(ReadLanguageFile(*files, folder.Path("missing.lng")));
    EXPECT_FALSE(ReadLanguageFile(*files, folder.Path()));
    // An empty file is read successfully and gives no texts, unlike a missing file or a folder,
    // where there is no result.
    const auto empty = ReadLanguageFile(*files, folder.Path("empty.lng"));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
}

}  // namespace
}  // namespace vkt
