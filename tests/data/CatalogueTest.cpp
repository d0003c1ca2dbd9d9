/*
 * Checks how a folder's *.tab and *.lng files become the lists of character sets and languages.
 * The entry texts and the sort order are tested on bare strings; the other tests write real files
 * into a temporary folder and hand it to BuildCatalogue through the system file system. An entry
 * joins a description from the file's first line with the file name in angle brackets, within 255
 * bytes. Character sets come out in CharSetEntryLess order, languages with the built-in English
 * first and then by file name. The last test also loads odd files through LoadCodeTable and
 * ReadLanguageFile.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "data/Catalogue.h"
#include "charsets/CodeTable.h"
#include "data/LanguageFile.h"
#include "tests/support/TempFolder.h"

namespace vkt {
namespace {

// The padding between a description and the file name. The blank before "<" is not part of it, so
// 39 blanks stand between the two in a full entry.
const std::string kBlanks(38, ' ');

// The description is whatever follows "#" in the first line, a leading blank included. A line that
// does not start with "#" gives neither description nor padding, so "0410 C0" yields " <t.tab>",
// while a lone "#" has an empty description and still gets the 38 blanks.
TEST(Catalogue, CodeTableEntriesFollowTheDescriptionRule) {
    const struct {
        std::string firstLine, entry;
    } cases[] = {
        {"# Cyrillic (DOS)", " Cyrillic (DOS)" + kBlanks + " <t.tab>"},
        {"#Cyrillic", "Cyrillic" + kBlanks + " <t.tab>"},
        {"#", kBlanks + " <t.tab>"},
        {"0410 C0", " <t.tab>"},
        {"", " <t.tab>"},
        {"a <b", " <t.tab>"},
        {"#a <b", "a <b" + kBlanks + " <t.tab>"},
    };
    for (const auto& c : cases) EXPECT_EQ(CodeTableEntryText(c.firstLine, "t.tab"), c.entry) << c.firstLine;
}

TEST(Catalogue, EntriesAreCutAt255Characters) {
    // 210 characters of description and 38 blanks make 248, which leaves 7 of the 255 for "
    // <cut.t". The cut applies to the finished entry, so the file name can lose its end.
    const std::string entry = CodeTableEntryText("#" + std::string(210, 'd'), "cut.tab");
    EXPECT_EQ(entry, std::string(210, 'd') + kBlanks + " <cut.t");
    EXPECT_EQ(LanguageEntryText(std::string(300, 'L'), "x.lng"), std::string(255, 'L'));
}

// The limit counts bytes, but a character that would cross it is dropped whole. After 254 letters
// a two-byte character would end at byte 256, so the entry stops at 254; after 253 letters it ends
// at 255 and stays. The same holds for three bytes after 252 letters and four bytes after 251.
TEST(Catalogue, EntriesAreNeverCutInsideAUtf8Character) {
    const std::string e2 = "\xC3\xA9", ya = "\xD1\x8F", euro = "\xE2\x82\xAC", emoji = "\xF0\x9F\x98\x80";
    const struct {
        std::string firstLine, entry;
    } cases[] = {
        {std::string(254, 'L') + e2 + "x", std::string(254, 'L')},
        {std::string(253, 'L') + e2 + "x", std::string(253, 'L') + e2},
        {std::string(253, 'L') + euro, std::string(253, 'L')},
        {std::string(252, 'L') + euro + ya, std::string(252, 'L') + euro},
        {std::string(252, 'L') + emoji, std::string(252, 'L')},
        {std::string(251, 'L') + emoji + "x", std::string(251, 'L') + emoji},
        // Bytes that are not UTF-8 are cut where they stand.
        {std::string(254, 'L') + std::string(5, '\xA0'), std::string(254, 'L') + "\xA0"},
        {std::string(252, 'L') + std::string(5, '\xC0'), std::string(252, 'L') + std::string(3, '\xC0')},
    };
    for (const auto& c : cases) EXPECT_EQ(LanguageEntryText(c.firstLine, "x.lng"), c.entry) << c.entry.size();
    // The cut falls inside the two-byte character that ends the description. It is dropped, and
    // neither padding nor file name moves up into the one free byte.
    EXPECT_EQ(CodeTableEntryText("#" + std::string(254, 'd') + ya, "t.tab"), std::string(254, 'd'));
}

// Extensions match without regard to case, as CP866.TAB shows, and the entry keeps the file name's
// own spelling. The file with a leading dot, the folder named like a table and the .txt file must
// not appear.
TEST(Catalogue, ListsTablesAndLanguagesOfTheFolder) {
    test::TempFolder folder;
    folder.Write("koi8-r.tab", "# Cyrillic (KOI8-R)\r\n0410 E1\r\n");
    folder.Write("CP866.TAB", "#Cyrillic (DOS)\r\n");
    folder.Write("plain.tab", "0410 C0\r\n");
    folder.Write(".hidden.tab", "# Hidden\r\n");
    std::filesystem::create_directory(folder.Path("folder.tab"));
    folder.Write("de.lng", "Deutsch\r\nQuelldatei:\r\n");
    folder.Write("ru.lng", "Russian");
    folder.Write("notes.txt", "");
    auto files = MakeSystemFileSystem();
    const Catalogue catalogue = BuildCatalogue(*files, folder.Path());
    const std::vector<std::string> charSets = {
        " <plain.tab>",
        "Cyrillic (DOS)" + kBlanks + " <CP866.TAB>",
        " Cyrillic (KOI8-R)" + kBlanks + " <koi8-r.tab>",
        "UNICODE",
        "UTF-16BE",
        "UTF-8",
    };
    // " Cyrillic (KOI8-R)..." starts with a blank, so it sorts before "Cyrillic (DOS)" too.
    const std::vector<std::string> sorted = {charSets[0], charSets[2], charSets[1], charSets[3], charSets[4],
                                             charSets[5]};
    EXPECT_EQ(catalogue.CharSets, sorted);
    EXPECT_EQ(catalogue.Languages,
              (std::vector<std::string>{"English (default)", "Deutsch <de.lng>", "Russian <ru.lng>"}));
    // The built-in sets alone would not show that tables were found; this flag does.
    EXPECT_FALSE(catalogue.NoCodeTables());
}

TEST(Catalogue, UnreadableFilesAreStillListed) {
    test::TempFolder folder;
    folder.Write("x.tab", "# X\r\n");
    folder.Write("y.lng", "Y\r\n");
    // The files stay visible in the folder but cannot be opened, so their descriptions are lost
    // and the names remain.
    std::filesystem::permissions(folder.Path("x.tab"), std::filesystem::perms::none);
    std::filesystem::permissions(folder.Path("y.lng"), std::filesystem::perms::none);
    // Some accounts can read a file whatever its permissions. There the descriptions would be
    // found and the expectations below would not hold, so the test is skipped.
    if (test::ReadWholeFile(folder.Path("x.tab"))) GTEST_SKIP() << "running with rights that read any file";
    auto files = MakeSystemFileSystem();
    const Catalogue catalogue = BuildCatalogue(*files, folder.Path());
    EXPECT_EQ(catalogue.CharSets, (std::vector<std::string>{" <x.tab>", "UNICODE", "UTF-8"}));
    EXPECT_EQ(catalogue.Languages, (std::vector<std::string>{"English (default)", " <y.lng>"}));
}

// Without a single table the built-in sets are left out too, so the list is empty. Languages do
// not depend on tables: English and Deutsch make 2.
TEST(Catalogue, FolderWithoutTablesHasNoCharSetsAndSaysWhere) {
    test::TempFolder folder;
    folder.Write("de.lng", "Deutsch\r\n");
    auto files = MakeSystemFileSystem();
    const Catalogue catalogue = BuildCatalogue(*files, folder.Path());
    EXPECT_TRUE(catalogue.NoCodeTables());
    EXPECT_TRUE(catalogue.CharSets.empty());
    EXPECT_EQ(catalogue.Languages.size(), 2u);
    EXPECT_EQ(NoCodeTablesMessage(MessageTexts{}, "/opt/vkt/"), "No *.tab files found in /opt/vkt/");
}

TEST(Catalogue, ListsAtMost1000FilesOfEachKind) {
    test::TempFolder folder;
    // 1001 files of each kind, one more than the limit. Counting from 10000 gives the numbers
    // equal length, so name order is number order and the one left out is t11000.
    for (int i = 0; i < 1001; ++i) {
        const std::string name = std::string("t").append(std::to_string(10000 + i));
        folder.Write(name + ".tab", "");
        folder.Write(name + ".lng", "L");
    }
    auto files = MakeSystemFileSystem();
    const Catalogue catalogue = BuildCatalogue(*files, folder.Path());
    EXPECT_EQ(catalogue.CharSets.size(), 1003u);  // 1000 tables, "UNICODE", "UTF-8" and "UTF-16BE"
    EXPECT_EQ(catalogue.Languages.size(), 1001u);  // "English (default)" and 1000 files
    EXPECT_EQ(catalogue.Languages.back(), "L <t10999.lng>");
}

// Letters compare without case first; texts that differ in case alone are then ordered by their
// bytes, so "ABC" comes before "abc" and not the reverse. A text is not less than itself, which
// std::sort needs from its comparison. A blank sorts before letters, which puts entries without a
// description at the top.
TEST(Catalogue, SortOrderIgnoresCaseAndIsTotal) {
    EXPECT_TRUE(CharSetEntryLess("apple", "Banana"));
    EXPECT_TRUE(CharSetEntryLess("Cyr", "UNICODE"));
    EXPECT_TRUE(CharSetEntryLess("UNICODE", "UTF-8"));
    EXPECT_TRUE(CharSetEntryLess("UTF-8", "Western"));
    EXPECT_TRUE(CharSetEntryLess("ABC", "abc"));
    EXPECT_FALSE(CharSetEntryLess("abc", "ABC"));
    EXPECT_FALSE(CharSetEntryLess("abc", "abc"));
    EXPECT_TRUE(CharSetEntryLess(" <z.tab>", "A"));
}

}  // namespace
}  // namespace vkt

namespace vkt {
namespace {

// Files that are binary, empty, one 10 MB line, or folders: listed by the rules, read safely.
TEST(Catalogue, UnusualFilesAreListedAndReadSafely) {
    test::TempFolder folder;
    std::string binary;
    // 37 is odd, so 256 steps run through the 256 byte values once, and 4096 steps do so 16 times.
    // The content thus holds NUL bytes, line breaks and invalid UTF-8, and starts with a NUL.
    for (int i = 0; i < 4096; ++i) binary.push_back(static_cast<char>(i * 37 % 256));
    // "#" and 10,485,760 letters without a line break, so a reader that looks for the end of the
    // first line meets the end of the file instead.
    const std::string hugeLine = std::string("#").append(10 << 20, 'x');
    for (const char* extension : {".tab", ".lng"}) {
        folder.Write(std::string("binary") + extension, binary);
        folder.Write(std::string("empty") + extension, "");
        folder.Write(std::string("huge") + extension, hugeLine);
        std::filesystem::create_directory(folder.Path(std::string("folder") + extension));
    }
    auto files = MakeSystemFileSystem();
    const Catalogue catalogue = BuildCatalogue(*files, folder.Path());
    ASSERT_EQ(catalogue.CharSets.size(), 6u);  // three files and the three built-in sets; the folder is not listed
    // English and the three files; the folder with the .lng extension is left out here as well.
    ASSERT_EQ(catalogue.Languages.size(), 4u);
    for (const auto& entry : catalogue.CharSets) EXPECT_LE(entry.size(), 255u);
    EXPECT_NE(std::find(catalogue.CharSets.begin(), catalogue.CharSets.end(), " <empty.tab>"), catalogue.CharSets.end());
    EXPECT_NE(std::find(catalogue.CharSets.begin(), catalogue.CharSets.end(), std::string(254, 'x') + " "),
              catalogue.CharSets.end());  // the line's 254 characters after "#", then the cut

    const auto huge = LoadCodeTable(*files, folder.Path("huge.tab"));
    ASSERT_TRUE(huge);
    // A single comment line is a valid table without mappings: loading succeeds with a count of 0.
    EXPECT_EQ(huge->Count, 0);
    EXPECT_TRUE(LoadCodeTable(*files, folder.Path("binary.tab")));
    EXPECT_FALSE(LoadCodeTable(*files, folder.Path("folder.tab")));

    const auto hugeTexts = ReadLanguageFile(*files, folder.Path("huge.lng"));
    ASSERT_TRUE(hugeTexts);
    // The file has one line, its name line, and that line fills the 40 texts.
    EXPECT_EQ(hugeTexts->size(), 40u);
    EXPECT_TRUE(ReadLanguageFile(*files, folder.Path("binary.lng")));
    EXPECT_FALSE(ReadLanguageFile(*files, folder.Path("folder.lng")));
}

}  // namespace
}  // namespace vkt
