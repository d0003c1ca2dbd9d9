/*
 * Checks reading and writing of dovo.ini, the settings file. LoadSettingsFile returns a status
 * with the values, where a missing or unusable key takes its default; SaveSettingsFile updates the
 * file in place and returns whether that worked. Several tests save and then load again, so the
 * two are also held to each other. The last ones cover the helpers that turn stored names back
 * into list positions and shorten the default character. The fixture gives each test its own
 * folder and file system object.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include <filesystem>

#include "tests/support/IniLines.h"
#include "data/SettingsFile.h"
#include "tests/support/TempFolder.h"

namespace vkt {
namespace {

using test::IniLines;

class SettingsFileTest : public ::testing::Test {
protected:
    LoadedSettings Load() { return LoadSettingsFile(*files, folder.Path()); }
    // Replaces the settings file with `content` and loads it, so a test can state the exact bytes
    // to be read.
    LoadedSettings LoadFrom(const std::string& content) {
        folder.Write("dovo.ini", content);
        return Load();
    }
    test::TempFolder folder;
    std::unique_ptr<FileSystem> files = MakeSystemFileSystem();
};

TEST_F(SettingsFileTest, MissingFileIsNoError) {
    const auto loaded = Load();
    EXPECT_EQ(loaded.Status, SettingsLoad::NoFile);
    // Loading must not create the file; that is left to the first save.
    EXPECT_FALSE(folder.Exists("dovo.ini"));
}

TEST_F(SettingsFileTest, MissingKeysTakeTheirDefaults) {
    const auto loaded = LoadFrom("[vkt]\r\n");
    EXPECT_EQ(loaded.Status, SettingsLoad::Loaded);
    const Settings& s = loaded.Values;
    EXPECT_TRUE(s.SaveBak);
    EXPECT_FALSE(s.DefFileName);
    EXPECT_TRUE(s.NonUnicode);
    EXPECT_TRUE(s.Prompt);  // on when the file exists without the key
    EXPECT_EQ(s.SrcCharSet, 0);
    EXPECT_EQ(s.DefChar, "?");
    EXPECT_EQ(s.DefDest, "");
    EXPECT_EQ(s.LangFile, "");
}

TEST_F(SettingsFileTest, ReadsNumbersTextsAndKeysWithoutRegardToCase) {
    // Section and key names match in either case, and hexadecimal numbers are accepted with 0x or
    // 0X: 0X0a is 10. A flag is on for a stored 1, written here as 0x1.
    const auto loaded = LoadFrom(
        "; comment\r\n[other]\r\nSaveBak=0\r\n[VKT]\r\nsavebak=0\r\nDefSrcCharset=0x1\r\nSrcCharSet=0X0a\r\n"
        "DestCharSet=-1\r\nPrompt=yes\r\nNonUnicode=12abc\r\nDefChar=\r\nDefDest=C:\\out.txt\r\nLangFile=de.lng\r\n");
    const Settings& s = loaded.Values;
    EXPECT_FALSE(s.SaveBak);
    EXPECT_TRUE(s.DefSrcCharset);
    EXPECT_EQ(s.SrcCharSet, 10);
    EXPECT_EQ(s.DestCharSet, -1);
    EXPECT_TRUE(s.Prompt);      // a word: the default
    EXPECT_TRUE(s.NonUnicode);  // not a whole number: the default
    EXPECT_EQ(s.DefChar, "");   // present and empty
    EXPECT_EQ(s.DefDest, "C:\\out.txt");
    EXPECT_EQ(s.LangFile, "de.lng");
}

// An older installation saved its settings in the ANSI code page (Windows-1252 here); they
// are read as that and saved again as UTF-8. On Linux that code page is UTF-8 itself.
TEST_F(SettingsFileTest, TextsOfAnOlderInstallationAreReadAndSavedAsUtf8) {
#ifdef _WIN32
    if (::GetACP() != 1252) GTEST_SKIP() << "the ANSI code page is " << ::GetACP() << ", not 1252";
    // The literal is split before "e" because a hexadecimal escape takes in every hex digit that
    // follows, and e is one.
    const std::string read = "Gr\xC3\xBC\xC3\x9F" "e";
#else
    // Here the bytes are expected back unchanged.
    const std::string read = "Gr\xFC\xDF" "e";
#endif
    // The same bytes stand in a comment and in a value, to show that saving treats lines it does
    // not own like the settings themselves.
    const auto loaded = LoadFrom("; Gr\xFC\xDF" "e\r\n[vkt]\r\nDefDest=Gr\xFC\xDF" "e.txt\r\n");
    EXPECT_EQ(loaded.Values.DefDest, read + ".txt");
    ASSERT_TRUE(SaveSettingsFile(*files, folder.Path(), loaded.Values));
    const std::string saved = folder.Read("dovo.ini").value();
    // rfind from position 0 can match at the start alone, so this asks whether the file begins
    // with the comment.
    EXPECT_EQ(saved.rfind("; " + read, 0), 0u) << saved;
    EXPECT_NE(saved.find("DefDest=" + read + ".txt"), std::string::npos) << saved;
}

// The whole text has to be a number: decimal with an optional minus, or hexadecimal after 0x in
// either case. An empty text, a lone "0x" or "-", trailing characters and a number too large for
// long give no value, which lets the caller fall back to a default.
TEST_F(SettingsFileTest, ProfileIntegers) {
    const struct {
        std::string text;
        std::optional<long> value;
    } cases[] = {{"0", 0},   {"17", 17},          {"-3", -3},           {"0x1F", 31}, {"0XfF", 255},
                 {"", {}},   {"abc", {}},          {"1.5", {}},          {"0x", {}},   {"-", {}},
                 {"0xG", {}}, {"99999999999999999999", {}}};
    for (const auto& c : cases) EXPECT_EQ(ParseProfileInteger(c.text), c.value) << c.text;
}

TEST_F(SettingsFileTest, NewFileHoldsTheTwelveKeysInOrderThenTheSetNames) {
    Settings s;
    // Set first here, yet expected after the twelve keys: the file's order is fixed and does not
    // follow the assignments.
    s.SrcCharSetName = "cp866.tab";
    s.SaveBak = false;
    s.SrcCharSet = 3;
    s.DestCharSet = -1;
    s.DefChar = "*";
    s.DefDest = "out.txt";
    s.LangFile = "English (default";
    ASSERT_TRUE(SaveSettingsFile(*files, folder.Path(), s));
    EXPECT_EQ(folder.Read("dovo.ini"),
              IniLines("[vkt]\nversion=1.5.8\nSaveBak=0\nDefFileName=0\nDefSrcCharset=0\nDefDestCharSet=0\nNonUnicode=1\n"
                       "Prompt=1\nSrcCharSet=3\nDestCharSet=-1\nDefChar=*\nDefDest=out.txt\nLangFile=English (default\n"
                       "SrcCharSetName=cp866.tab\nDestCharSetName=\n"));
    // Reading the file back shows that -1, an empty name and a text with a blank and a parenthesis
    // survive the round trip.
    const auto loaded = Load();
    EXPECT_EQ(loaded.Values.SrcCharSetName, "cp866.tab");
    EXPECT_EQ(loaded.Values.DestCharSetName, "");
    EXPECT_FALSE(loaded.Values.SaveBak);
    EXPECT_EQ(loaded.Values.DestCharSet, -1);
    EXPECT_EQ(loaded.Values.LangFile, "English (default");
}

// Keys already in the section keep their place and spelling and get new values; the missing ones
// follow after them in the usual order. So LangFile and prompt stay in front, then come version
// and SaveBak.
TEST_F(SettingsFileTest, SaveKeepsOtherSectionsCommentsAndKeyOrder) {
    folder.Write("dovo.ini", "; my notes\n[other]\nkeep=this\n\n[vkt]\nLangFile=de.lng\nprompt=0\n");
    Settings s;
    s.LangFile = "ru.lng";
    ASSERT_TRUE(SaveSettingsFile(*files, folder.Path(), s));
    const std::string saved = folder.Read("dovo.ini").value();
    EXPECT_LT(saved.find("; my notes"), saved.find(IniLines("[other]\nkeep=this\n"))) << saved;
    EXPECT_NE(saved.find(IniLines("[vkt]\nLangFile=ru.lng\nprompt=1\nversion=1.5.8\nSaveBak=1\n")), std::string::npos) << saved;
    EXPECT_EQ(saved.find("Prompt="), std::string::npos) << saved;  // found again without regard to case
    ASSERT_TRUE(SaveSettingsFile(*files, folder.Path(), s));
    EXPECT_EQ(folder.Read("dovo.ini"), saved);  // a second save changes nothing
}

TEST_F(SettingsFileTest, ReadOnlyFileKeepsItsContent) {
    folder.Write("dovo.ini", "[vkt]\nSaveBak=1\n");
    ::chmod(folder.Path("dovo.ini").c_str(), 0444);
    // A refused save must report failure and leave the old content whole, not emptied or half
    // written.
    EXPECT_FALSE(SaveSettingsFile(*files, folder.Path(), Settings{}));
    EXPECT_EQ(folder.Read("dovo.ini"), "[vkt]\nSaveBak=1\n");
}

TEST_F(SettingsFileTest, UnwritableFolderFailsQuietly) {
    // A plain file stands where the path needs a folder, so the settings folder cannot be created
    // below it.
    folder.Write("plain", "a file, not a folder");
    EXPECT_FALSE(SaveSettingsFile(*files, folder.Path("plain/vkt/"), Settings{}));
}

TEST_F(SettingsFileTest, FirstSaveMakesAMissingSettingsFolder) {
    // Neither config nor vkt exists yet, so the save has to create both levels.
    const std::string settingsFolder = folder.Path("config/vkt/");
    Settings changed;
    changed.DefDest = "out.txt";
    ASSERT_TRUE(SaveSettingsFile(*files, settingsFolder, changed));
    const LoadedSettings loaded = LoadSettingsFile(*files, settingsFolder);
    EXPECT_EQ(loaded.Status, SettingsLoad::Loaded);
    EXPECT_EQ(loaded.Values.DefDest, "out.txt");
}

TEST_F(SettingsFileTest, SettingsFileThatIsAFolderCannotBeRead) {
    ASSERT_TRUE(std::filesystem::create_directory(test::FsPath(folder.Path("dovo.ini"))));
    // Any status but Loaded will do; the test leaves open which one a folder gives.
    EXPECT_NE(Load().Status, SettingsLoad::Loaded);
    EXPECT_FALSE(SaveSettingsFile(*files, folder.Path(), Settings{}));
}

// The name in angle brackets is compared exactly, and the first match wins, so de.lng gives 1 and
// not 2. An unknown or empty name, or one in another case, gives 0, the built-in English.
TEST_F(SettingsFileTest, LanguageIsFoundByItsFileName) {
    const std::vector<std::string> languages = {"English (default)", "Deutsch <de.lng>", "Other <de.lng>"};
    EXPECT_EQ(LanguageIndexFor("de.lng", languages), 1u);
    EXPECT_EQ(LanguageIndexFor("English (default", languages), 0u);
    EXPECT_EQ(LanguageIndexFor("DE.lng", languages), 0u);
    EXPECT_EQ(LanguageIndexFor("", languages), 0u);
    EXPECT_EQ(LanguageIndexFor("gone.lng", languages), 0u);
}

// Unlike languages, a name that is not found gives no index, since position 0 is an ordinary
// character set here. The comparison is exact, uses the bracketed name and not the description,
// and takes the first of two equal names.
TEST_F(SettingsFileTest, CharacterSetsAreFoundByTheirName) {
    const std::vector<std::string> charSets = {"Baltic <cp775.tab>", "Cyrillic <cp866.tab>", "UNICODE",
                                               "Again <cp866.tab>"};
    const struct {
        std::string name;
        std::optional<long> index;
    } cases[] = {{"cp866.tab", 1}, {"UNICODE", 2}, {"cp775.tab", 0}, {"CP866.TAB", {}},
                 {"gone.tab", {}}, {"", {}},       {"Baltic", {}}};
    for (const auto& c : cases) EXPECT_EQ(CharSetIndexFor(c.name, charSets), c.index) << c.name;
    // An entry without brackets is its own name, which is how the built-in sets are stored.
    EXPECT_EQ(CharSetName("Cyrillic <cp866.tab>"), "cp866.tab");
    EXPECT_EQ(CharSetName("UNICODE"), "UNICODE");
}

TEST_F(SettingsFileTest, StoredDefaultCharIsTheFirstCharacterOrAQuestionMark) {
    EXPECT_EQ(StoredDefaultChar(""), "?");
    EXPECT_EQ(StoredDefaultChar("abc"), "a");
    EXPECT_EQ(StoredDefaultChar("*"), "*");
    // Split after the second byte because b and c would be read as further digits of the escape.
    EXPECT_EQ(StoredDefaultChar("\xC3\xA4" "bc"), "\xC3\xA4");  // one character of two bytes
}

}  // namespace
}  // namespace vkt
