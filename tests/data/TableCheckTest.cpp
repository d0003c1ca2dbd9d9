// The check of a code table: each kind of fault found by the conversion's own reading rules.
#include <gtest/gtest.h>

#include "io/FileSystem.h"
#include "data/TableCheck.h"
#include "tests/support/TempFolder.h"

namespace vkt {
namespace {

// Writes `count` entry lines with units counting up from `firstUnit` and codes counting up from
// 00. The code starts again after 256 lines, so a longer run repeats codes: EntryLines(258, 0x100)
// begins with "0100 00" and ends with "0200 00" and "0201 01". A unit of four hex digits makes a
// line of 9 characters, which fits the buffer with its end mark.
std::string EntryLines(unsigned count, unsigned firstUnit) {
    std::string lines;
    for (unsigned i = 0; i < count; ++i) {
        char line[16];
        std::snprintf(line, sizeof line, "%04X %02X\r\n", firstUnit + i, i % 256);
        lines += line;
    }
    return lines;
}

// One row holds a table's bytes and the whole report expected of it. An empty list is an
// expectation too: a fault reported under the wrong kind fails the row twice, once in each list.
struct BrokenTable {
    // Becomes the end of the test's name, so it must be unique in the list and made of letters and
    // digits.
    const char* Name;
    std::string Bytes;
    // Counts entries beyond the 255th as well: 258 lines give 258, though the last three are not
    // used.
    std::uint64_t EntryLines;
    std::vector<NumberedLine> NotEntries;
    std::vector<RepeatedValue> RepeatedCodes;
    std::vector<RepeatedValue> RepeatedUnits;
    std::uint64_t FirstUnusedLine;
    // A line that is no entry counts one, a repeated value counts one however many lines hold it,
    // and all unused lines together count one. A table without entries has one fault although its
    // lists are empty.
    std::size_t Faults;
};

class TableCheckCases : public ::testing::TestWithParam<BrokenTable> {};

TEST_P(TableCheckCases, FindsEachFault) {
    const BrokenTable& c = GetParam();
    test::TempFolder folder;
    folder.Write("t.tab", c.Bytes);
    auto files = MakeSystemFileSystem();
    const auto check = CheckCodeTable(*files, folder.Path("t.tab"));
    // Must stop the test here, since the lines below read through `check`.
    ASSERT_TRUE(check);
    EXPECT_EQ(check->EntryLines, c.EntryLines);
    EXPECT_EQ(check->NotEntries, c.NotEntries);
    EXPECT_EQ(check->RepeatedCodes, c.RepeatedCodes);
    EXPECT_EQ(check->RepeatedUnits, c.RepeatedUnits);
    EXPECT_EQ(check->FirstUnusedLine, c.FirstUnusedLine);
    EXPECT_EQ(check->FaultCount(), c.Faults);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, TableCheckCases,
    ::testing::Values(
        BrokenTable{"Sound", "#Mine\r\n; family: x\r\n// note\r\n\r\n  \t\r\n0410 C0\r\n0411 C1\r\n", 2, {}, {}, {}, 0, 0},
        BrokenTable{"LfLineEnds", "#Mine\n0410 C0\n0411 C1\n", 2, {}, {}, {}, 0, 0},
        BrokenTable{"NoEntries", "#Empty\r\n; nothing yet\r\n", 0, {}, {}, {}, 0, 1},
        BrokenTable{"ThreeDigitUnit", "#T\r\n410 C0\r\n0411 C1\r\n", 1, {{2, "410 C0"}}, {}, {}, 0, 1},
        BrokenTable{"PrefixedFields", "#T\r\n0x0410 0xC0\r\nU+0411 C1\r\n0412 C2\r\n", 1,
                    {{2, "0x0410 0xC0"}, {3, "U+0411 C1"}}, {}, {}, 0, 2},
        BrokenTable{"BlankInsideCode", "#T\r\n0410 C 0\r\n0411 C1\r\n", 1, {{2, "0410 C 0"}}, {}, {}, 0, 1},
        BrokenTable{"CommentWithoutMark", "#T\r\nCyrillic letters\r\n0410 C0\r\n", 1, {{2, "Cyrillic letters"}},
                    {}, {}, 0, 1},
        BrokenTable{"CodeTwice", "#T\r\n0410 C0\r\n0411 C1\r\n0412 C0\r\n0413 C0\r\n", 4, {},
                    {{0xC0, {2, 4, 5}}}, {}, 0, 1},
        BrokenTable{"UnitTwice", "#T\r\n0410 C0\r\n0410 C1\r\n", 2, {}, {}, {{0x0410, {2, 3}}}, 0, 1},
        BrokenTable{"LackingCharacterCodeRepeats", "#T\r\n0410 3F\r\n0411 3F\r\n003F 3F\r\n", 3, {}, {}, {}, 0, 0},
        BrokenTable{"EntriesPastThe255th", "#T\r\n" + EntryLines(258, 0x100), 258, {}, {}, {}, 257, 1},
        BrokenTable{"RepeatsPastThe255thTakeNoPart", EntryLines(256, 0x100) + "0100 FF\r\n", 257, {},
                    {}, {}, 256, 1}),
    [](const auto& info) { return std::string(info.param.Name); });

// A "#" line further down is no description, and a table without one still gives a report, with an
// empty text. A file that is absent gives no report at all.
TEST(TableCheck, DescriptionIsTheFirstLineAfterTheMark) {
    test::TempFolder folder;
    folder.Write("a.tab", "#My Cyrillic\r\n0410 C0\r\n");
    folder.Write("b.tab", "0410 C0\r\n#Not a description\r\n");
    auto files = MakeSystemFileSystem();
    EXPECT_EQ(CheckCodeTable(*files, folder.Path("a.tab"))->Description, "My Cyrillic");
    EXPECT_EQ(CheckCodeTable(*files, folder.Path("b.tab"))->Description, "");
    EXPECT_FALSE(CheckCodeTable(*files, folder.Path("missing.tab")));
}

TEST(TableCheck, PairsWithTheCatalogueTablesOfTheSameNumberOfEntryLines) {
    test::TempFolder installed;
    installed.Write("a.tab", "#A\r\n0410 C0\r\n0411 C1\r\n");
    // The comment between the entries does not count, so this table has two entry lines like a.tab
    // and pairs with it.
    installed.Write("b.tab", "#B\r\n0410 E1\r\n; comment\r\n0411 E2\r\n");
    installed.Write("c.tab", "#C\r\n0410 C0\r\n");
    auto files = MakeSystemFileSystem();
    const Catalogue catalogue = BuildCatalogue(*files, DataFolders{installed.Path(), ""});
    EXPECT_EQ(PairingTables(*files, catalogue, 2, "elsewhere.tab"), (std::vector<std::string>{"a.tab", "b.tab"}));
    // The checked table is itself in the catalogue here and is left out by its full path, so it is
    // not offered as its own partner.
    EXPECT_EQ(PairingTables(*files, catalogue, 2, installed.Path("a.tab")), (std::vector<std::string>{"b.tab"}));
    EXPECT_EQ(PairingTables(*files, catalogue, 3, "elsewhere.tab"), std::vector<std::string>{});
}

// Pairing by position against the way through Unicode, for the codes the checked table lists.
TEST(TableCheck, PairingThatDisagreesWithUnicodeNamesTheCodes) {
    test::TempFolder installed;
    installed.Write("a.tab", "#A\r\n0410 C0\r\n0411 C1\r\n0412 C2\r\n003F 3F\r\n");
    installed.Write("b.tab", "#B\r\n0410 E1\r\n0411 E2\r\n0412 F7\r\n003F 3F\r\n");
    test::TempFolder mine;
    mine.Write("same.tab", "0410 80\r\n0411 81\r\n0412 3F\r\n003F 3F\r\n");  // lacks 0412: "?" both ways
    // The first two lines have changed places. By position 81 meets C0 of a.tab, but through
    // Unicode 81 is 0411 and gives C1; 80 differs the same way, while 82 gives C2 both ways.
    mine.Write("swapped.tab", "0411 81\r\n0410 80\r\n0412 82\r\n003F 3F\r\n");
    auto files = MakeSystemFileSystem();
    const Catalogue catalogue = BuildCatalogue(*files, DataFolders{installed.Path(), ""});
    const std::vector<std::string> both = {"a.tab", "b.tab"};
    EXPECT_EQ(PairingDisagreements(*files, catalogue, mine.Path("same.tab"), both), std::vector<PairingDisagreement>{});
    // The codes come in rising order, though the file lists 81 before 80.
    EXPECT_EQ(PairingDisagreements(*files, catalogue, mine.Path("swapped.tab"), both),
              (std::vector<PairingDisagreement>{{"a.tab", {0x80, 0x81}}, {"b.tab", {0x80, 0x81}}}));
    TableCheck check;
    // Without entry lines the check would count one more fault, for an empty table.
    check.EntryLines = 4;
    check.Disagreements = PairingDisagreements(*files, catalogue, mine.Path("swapped.tab"), {"a.tab"});
    // Two codes that disagree with one table are one fault.
    EXPECT_EQ(check.FaultCount(), 1u);
}

}  // namespace
}  // namespace vkt
