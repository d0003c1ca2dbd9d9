// vkt-convert --check: the report on a table a user makes, through the real program.
#include <gtest/gtest.h>

#include "tests/support/Process.h"
#include "tests/support/TempFolder.h"

namespace vkt {
namespace {

// Runs the real program's --check on tables written for each test and compares its exit code and
// printed report. Every test gets its own pair of temporary folders: one holds copies of three
// shipped tables and is passed with --tables, the other holds the files under test. Tests write
// into the second folder first, then start the program through the shared helpers. In the runs
// here the exit code is 0 without faults, 1 with faults or an unreadable table, and 2 when no
// table is named.
class CheckCommand : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* table : {"cp1251.tab", "koi8-r.tab", "cp1252.tab"}) {
            tables.Write(table, test::ReadWholeFile(std::string(VKT_APPDIR) + "/" + table).value());
        }
    }
    test::ProcessResult Run(std::vector<std::string> args) const {
        // Goes in front, so whatever a test passes follows the program's path and the table
        // folder.
        args.insert(args.begin(), {VKT_CONVERT_PATH, "--tables", tables.Path()});
        return test::RunProcess(args, mine.Path());
    }
    // Runs the check and compares its exit code and report; gives the result for more checks.
    test::ProcessResult ExpectReport(std::vector<std::string> args, int exitCode, const std::string& report) const {
        // The report is compared whole, so wording, order and spacing all count; the error output
        // is only shown on a wrong exit code, and tests that care check it on the returned result.
        auto result = Run(std::move(args));
        EXPECT_EQ(result.ExitCode, exitCode) << result.Err;
        EXPECT_EQ(result.Out, report);
        return result;
    }
    test::TempFolder tables, mine;
};

TEST_F(CheckCommand, ReportsEveryFaultWithItsLines) {
    mine.Write("mine.tab", "#My Cyrillic\n; family: mine\n0410 C0\n411 C1\n0412 C0\n0410 C2\n\nletters\n");
    const auto result = ExpectReport({"--check", "mine.tab"}, 1,
              "mine.tab: My Cyrillic\n"
              "  3 entry lines\n"
              "  line 4 is not an entry line (UUUU CC, as in 0410 C0): \"411 C1\"\n"
              "  line 8 is not an entry line (UUUU CC, as in 0410 C0): \"letters\"\n"
              "  code C0 is listed twice: lines 3 and 5\n"
              "  unit 0410 is listed twice: lines 3 and 6\n"
              "  pairs with no installed table (converts with the others through Unicode)\n"
              "  4 faults\n");
    EXPECT_EQ(result.Err, "");
}

TEST_F(CheckCommand, ASoundTableNamesTheInstalledTablesItPairsWith) {
    std::string table = test::ReadWholeFile(tables.Path("koi8-r.tab")).value();
    // 18 is the length of the text searched for; only the description changes, so the copy still
    // pairs with koi8-r itself.
    table.replace(table.find("#Cyrillic (KOI8-R)"), 18, "#My KOI8");
    mine.Write("my-koi8.tab", table);
    // cp1251 is not in the folder under test and is found among the installed tables; its own name
    // is then left out of its pairs.
    ExpectReport({"--check", "my-koi8.tab", "cp1251"}, 0,
              "my-koi8.tab: My KOI8\n"
              "  223 entry lines\n"
              "  pairs with: koi8-r cp1251\n"
              "  no faults\n"
              "cp1251: Cyrillic (Windows-1251)\n"
              "  223 entry lines\n"
              "  pairs with: koi8-r\n"
              "  no faults\n");
}

// Two entry lines of a copy of cp1251 change places: the table still pairs by position, but its
// codes C0 and C1 would become the other letter in a pairing table.
TEST_F(CheckCommand, SwappedEntriesPairOtherwiseThanThroughUnicode) {
    std::string table = test::ReadWholeFile(tables.Path("cp1251.tab")).value();
    const std::string first = "0410 C0 CYRILLIC CAPITAL LETTER A\r\n";
    const std::string second = "0411 C1 CYRILLIC CAPITAL LETTER BE\r\n";
    // Without this check a missing pair of lines would make replace() throw on npos.
    ASSERT_NE(table.find(first + second), std::string::npos);
    table.replace(table.find(first + second), first.size() + second.size(), second + first);
    mine.Write("swapped.tab", table);
    // One fault is counted for each paired table, not for each code.
    ExpectReport({"--check", "swapped.tab"}, 1,
              "swapped.tab: Cyrillic (Windows-1251)\n"
              "  223 entry lines\n"
              "  pairs with: koi8-r cp1251\n"
              "  pairs with koi8-r by position, but codes C0 C1 read differently through Unicode\n"
              "  pairs with cp1251 by position, but codes C0 C1 read differently through Unicode\n"
              "  2 faults\n");
}

// A surrogate is half of a pair: converted alone it would be written as a lone half.
TEST_F(CheckCommand, EntriesGivingASurrogateAreFaultsWithTheirLines) {
    // D7FF and E000 are the nearest units outside the surrogate range and must pass; dfff tests
    // its last unit, in lower case.
    mine.Write("halves.tab", "#Halves\r\n0410 C0\r\nD800 C1 HIGH\r\nD7FF C2\r\ndfff C3\r\nE000 C4\r\n");
    ExpectReport({"--check", "halves.tab"}, 1,
              "halves.tab: Halves\n"
              "  5 entry lines\n"
              "  line 3 gives a surrogate, half of a pair and no character (UUUU outside D800-DFFF): \"D800 C1 HIGH\"\n"
              "  line 5 gives a surrogate, half of a pair and no character (UUUU outside D800-DFFF): \"dfff C3\"\n"
              "  pairs with no installed table (converts with the others through Unicode)\n"
              "  2 faults\n");
}

TEST_F(CheckCommand, EntriesPastThe255thAndAMissingDescription) {
    std::string table;
    for (unsigned i = 0; i < 257; ++i) {
        char line[16];
        std::snprintf(line, sizeof line, "%04X %02X\r\n", 0x100 + i, i % 256);
        table += line;
    }
    mine.Write("long.tab", table);
    // The missing description is reported but not counted, and both surplus entries make one
    // fault.
    ExpectReport({"--check", "long.tab"}, 1,
              "long.tab: no description (the first line does not begin with #)\n"
              "  257 entry lines\n"
              "  2 entry lines past the 255th take no part, from line 256\n"
              "  pairs with no installed table (converts with the others through Unicode)\n"
              "  1 fault\n");
}

TEST_F(CheckCommand, UnreadableTableAndNoTableAtAll) {
    mine.Write("empty.tab", "#Nothing yet\r\n");
    // The unreadable table comes first to show that the next one is still checked; its message
    // goes to the error output, not the report.
    const auto result = ExpectReport({"--check", "missing.tab", "empty.tab"}, 1,
              "empty.tab: Nothing yet\n"
              "  0 entry lines: the table converts nothing\n"
              "  pairs with no installed table (converts with the others through Unicode)\n"
              "  1 fault\n");
    EXPECT_EQ(result.Err, "vkt-convert: missing.tab: cannot read this code table\n");
    const auto usage = Run({"--check"});
    EXPECT_EQ(usage.ExitCode, 2);
    EXPECT_EQ(usage.Err, "vkt-convert: --check needs at least one TABLE\n");
}

TEST_F(CheckCommand, AFallbackFileIsCheckedLineByLine) {
    mine.Write("translit.txt", "# mine\r\n00AB <<\r\n00AB \"\"\r\n00BB\r\n2014 \xE2\x80\r\nx2014 -\r\n");
    ExpectReport({"--check", "translit.txt"}, 1,
              "translit.txt: fallback texts of --translit\n"
              "  2 lines for 1 character\n"
              "  line 4 is not a fallback line (UUUU TEXT, as in 00AB <<): \"00BB\"\n"
              "  line 5 is not a fallback line (UUUU TEXT, as in 00AB <<): \"2014 \xE2\x80\"\n"
              "  line 6 is not a fallback line (UUUU TEXT, as in 00AB <<): \"x2014 -\"\n"
              "  3 faults\n");
}

TEST_F(CheckCommand, TheShippedFallbackFileHasNoFaults) {
    // Only the exit code and the closing line are checked, so the shipped file can gain or lose
    // lines without breaking this test.
    const auto result = Run({"--check", std::string(VKT_APPDIR) + "/translit.txt"});
    EXPECT_EQ(result.ExitCode, 0) << result.Out;
    EXPECT_NE(result.Out.find("  no faults\n"), std::string::npos) << result.Out;
}

}  // namespace
}  // namespace vkt
