/*
 * Checks the reading of code tables at two levels: ParseCodeTableLine decides whether a single
 * line is an entry, and LoadCodeTable collects the entries of a whole file. Lines that are no
 * entries are skipped without failing the load; a path that cannot be read as a file gives no
 * table. The load tests write their tables into a temporary folder and read them through the
 * system's file system.
 */
#include <gtest/gtest.h>

#include "charsets/CodeTable.h"
#include "tests/support/TempFolder.h"

namespace vkt {
namespace {

// CodeTableEntry takes the byte code first and the Unicode value second, the reverse of the text:
// "0410 C0" is {0xC0, 0x0410}. No entry means that the line is skipped.
struct LineCase {
    std::string line;
    std::optional<CodeTableEntry> entry;
};

TEST(ParseCodeTableLine, AcceptsOnlyValidEntryLines) {
    // The fields go by position: four hex digits, one separator, then the code in the sixth and
    // seventh characters. A one-digit code is therefore valid only where the line ends right after
    // it.
    const std::vector<LineCase> cases = {
        {"0410 C0", CodeTableEntry{0xC0, 0x0410}},
        {"0410 C0 CYRILLIC CAPITAL LETTER A", CodeTableEntry{0xC0, 0x0410}},
        {"0410\tc0", CodeTableEntry{0xC0, 0x0410}},
        {"abcd-ef", CodeTableEntry{0xEF, 0xABCD}},
        {"0041 9", CodeTableEntry{0x09, 0x0041}},    // one-digit code at the end of the line
        {"0041 9 ", std::nullopt},                    // seventh character not a digit
        {"0041 9x", std::nullopt},
        {"0041 C0Z", CodeTableEntry{0xC0, 0x0041}},  // after the seventh character: free text
        {"0041 ", std::nullopt},                      // no code field
        {"0041", std::nullopt},
        {"041 C0", std::nullopt},                     // first four not all digits
        {" 0410 C0", std::nullopt},
        {"+410 C0", std::nullopt},
        {";0410 C0", std::nullopt},
        {"#0410 C0", std::nullopt},
        {"//0410 C0", std::nullopt},
        {"/0410 C0", std::nullopt},
        {"", std::nullopt},
        {"FFFF FF", CodeTableEntry{0xFF, 0xFFFF}},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseCodeTableLine(c.line), c.entry) << c.line;
}

TEST(LoadCodeTable, ReadsEntryLinesInFileOrder) {
    test::TempFolder folder;
    // C0 stands on two lines and both must be kept, since tables are paired line by line. The last
    // line has no line end and still counts.
    folder.Write("t.tab", "# Test table\r\n; comment\r\n0410 C0\r\nbad line\r\n\r\n0411 C1\r\n0412 C0\r\n0041 41");
    auto files = MakeSystemFileSystem();
    const auto table = LoadCodeTable(*files, folder.Path("t.tab"));
    ASSERT_TRUE(table);
    EXPECT_EQ(table->Count, 4);
    const std::vector<CodeTableEntry> expected = {{0xC0, 0x0410}, {0xC1, 0x0411}, {0xC0, 0x0412}, {0x41, 0x0041}};
    EXPECT_EQ(table->Entries, expected);
}

TEST(LoadCodeTable, LfLineEndsReadLikeCrLf) {
    test::TempFolder folder;
    folder.Write("lf.tab", "# LF\n; comment\n0410 C0\n\n0411 C1\n0412 C2");
    folder.Write("crlf.tab", "# CR LF\r\n; comment\r\n0410 C0\r\n\r\n0411 C1\r\n0412 C2");
    auto files = MakeSystemFileSystem();
    const auto lf = LoadCodeTable(*files, folder.Path("lf.tab"));
    const auto crlf = LoadCodeTable(*files, folder.Path("crlf.tab"));
    ASSERT_TRUE(lf && crlf);
    const std::vector<CodeTableEntry> expected = {{0xC0, 0x0410}, {0xC1, 0x0411}, {0xC2, 0x0412}};
    EXPECT_EQ(lf->Entries, expected);
    EXPECT_EQ(crlf->Entries, expected);
}

TEST(LoadCodeTable, MissingFileOrFolderCannotBeLoaded) {
    test::TempFolder folder;
    auto files = MakeSystemFileSystem();
    EXPECT_FALSE(LoadCodeTable(*files, folder.Path("none.tab")));
    EXPECT_FALSE(LoadCodeTable(*files, folder.Path()));
}

TEST(LoadCodeTable, CountStopsAt255AndNeverWraps) {
    test::TempFolder folder;
    std::string text;
    // Writes 256 valid lines, 0400 00 to 04FF FF, one more than a table holds; a count kept in one
    // byte would wrap to 0 here.
    for (int code = 0; code < 256; ++code) {
        char line[16];
        std::snprintf(line, sizeof line, "%04X %02X\r\n", 0x400 + code, code);
        text += line;
    }
    folder.Write("all.tab", text);
    auto files = MakeSystemFileSystem();
    const auto table = LoadCodeTable(*files, folder.Path("all.tab"));
    ASSERT_TRUE(table);
    EXPECT_EQ(table->Count, 255);
    EXPECT_EQ(table->Entries.size(), 255u);
    // The line past the limit is dropped from Entries but still counted here, which lets tables of
    // 256 and 257 lines be told apart although both hold 255 entries.
    EXPECT_EQ(table->EntryLines, 256u);
}

}  // namespace
}  // namespace vkt
