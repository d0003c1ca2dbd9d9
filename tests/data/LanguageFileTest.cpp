#include <gtest/gtest.h>

#include "LanguageFile.h"
#include "TempFolder.h"

namespace vkt {
namespace {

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
    EXPECT_EQ(ExpandLineBreaks("a|||b"), "a\n\r|b");
    EXPECT_EQ(ExpandLineBreaks("|"), "|");
}

TEST(LanguageFile, FortyOneLinesGiveEachTextItsOwnLine) {
    std::vector<std::string> lines = {"Name||"};
    for (int k = 1; k <= 40; ++k) lines.push_back("text " + std::to_string(k));
    lines.push_back("ignored");
    const auto texts = LanguageTexts(lines);
    ASSERT_EQ(texts.size(), 40u);
    for (int k = 1; k <= 40; ++k) EXPECT_EQ(texts[static_cast<std::size_t>(k - 1)], "text " + std::to_string(k));
}

TEST(LanguageFile, ShortFilesFillFromTheirLastLine) {
    const auto three = LanguageTexts({"Name", "Source:", "Rest||x"});
    EXPECT_EQ(three[0], "Source:");
    for (std::size_t k = 1; k < 40; ++k) EXPECT_EQ(three[k], "Rest\n\rx");
    const auto one = LanguageTexts({"Only||name"});
    for (const auto& text : one) EXPECT_EQ(text, "Only||name");  // line 0 keeps its bars
    EXPECT_TRUE(LanguageTexts({}).empty());
}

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

TEST(LanguageFile, BuiltInTextsMatchTheirTable) {
    InterfaceTexts texts = BuiltInInterfaceTexts();
    EXPECT_EQ(InterfaceText(texts, 3), "Destination file name:");
    EXPECT_EQ(InterfaceText(texts, 11), "&Convert");
    EXPECT_EQ(InterfaceText(texts, 20), "Destination file already exists. Overvrite?");
    EXPECT_EQ(InterfaceText(texts, 32), "Source and destination character sets are same.\n\rConverting not required.");
    EXPECT_EQ(InterfaceText(texts, 40), "No *.tab files found in");
}

TEST(LanguageFile, DetectionTextsFollowTheFortyAndKeepEnglishWhereALineIsMissing) {
    const DetectionTexts english;
    std::vector<std::string> lines(41, "text");
    lines[0] = "Language";
    struct Case {
        std::vector<std::string> extra;
        DetectionTexts expected;
    };
    const std::vector<Case> cases = {
        {{}, english},  // a file made before detection: not its last line, English
        {{"Erkennen"}, {"Erkennen", english.NotText, english.Unreadable}},
        {{"A", "", "C||D"}, {"A", english.NotText, "C\n\rD"}},
        {{"A", "B", "C", "ignored"}, {"A", "B", "C"}},
    };
    for (const auto& [extra, expected] : cases) {
        auto file = lines;
        file.insert(file.end(), extra.begin(), extra.end());
        const auto texts = LanguageDetectionTexts(file);
        EXPECT_EQ(texts.Action, expected.Action) << extra.size();
        EXPECT_EQ(texts.NotText, expected.NotText) << extra.size();
        EXPECT_EQ(texts.Unreadable, expected.Unreadable) << extra.size();
    }
    auto files = MakeSystemFileSystem();
    EXPECT_EQ(ReadDetectionTexts(*files, std::nullopt).Action, english.Action);
    EXPECT_EQ(ReadDetectionTexts(*files, "/nonexistent/de.lng").Unreadable, english.Unreadable);
}

// Lines 48 and 49 follow the guard's; a file without them keeps English.
TEST(LanguageFile, WindowReportTextsFollowTheGuardsAndKeepEnglishWhereALineIsMissing) {
    const WindowReportTexts english;
    std::vector<std::string> lines(48, "text");
    lines[0] = "Language";
    const struct {
        std::vector<std::string> extra;
        WindowReportTexts expected;
    } cases[] = {
        {{}, english},
        {{"Ersetzt: %1"}, {"Ersetzt: %1", english.HelpPageNotOpened}},
        {{"", "Hilfe:||%1"}, {english.ReplacedCharacters, "Hilfe:\n\r%1"}},
    };
    for (const auto& [extra, expected] : cases) {
        auto file = lines;
        file.insert(file.end(), extra.begin(), extra.end());
        const auto texts = LanguageWindowReportTexts(file);
        EXPECT_EQ(texts.ReplacedCharacters, expected.ReplacedCharacters) << extra.size();
        EXPECT_EQ(texts.HelpPageNotOpened, expected.HelpPageNotOpened) << extra.size();
    }
    EXPECT_EQ(LanguageWindowReportTexts(std::vector<std::string>(41, "x")).ReplacedCharacters, english.ReplacedCharacters);
    test::TempFolder folder;
    folder.Write("de.lng", std::string(48, '\n') + "Ersetzte Zeichen: %1\n");
    auto files = MakeSystemFileSystem();
    EXPECT_EQ(ReadWindowReportTexts(*files, folder.Path("de.lng")).ReplacedCharacters, "Ersetzte Zeichen: %1");
    EXPECT_EQ(ReadWindowReportTexts(*files, std::nullopt).HelpPageNotOpened, english.HelpPageNotOpened);
}

TEST(LanguageFile, UnreadableAndEmptyFiles) {
    test::TempFolder folder;
    folder.Write("empty.lng", "");
    auto files = MakeSystemFileSystem();
    EXPECT_FALSE(ReadLanguageFile(*files, folder.Path("missing.lng")));
    EXPECT_FALSE(ReadLanguageFile(*files, folder.Path()));
    const auto empty = ReadLanguageFile(*files, folder.Path("empty.lng"));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
}

}  // namespace
}  // namespace vkt
