/*
 * Checks how a code table's names are gathered from its comments, first line by line and then over
 * a whole file. The line reader fills a TableNames that the caller hands in, while the file reader
 * returns one built from all the lines.
 */
#include <gtest/gtest.h>

#include "io/FileSystem.h"
#include "data/TableNames.h"
#include "tests/support/TempFolder.h"

namespace vkt {
namespace {

TEST(TableNames, LinesThatNameTheTable) {
    // The key may be in any letter case and may follow the ";" directly. Aliases are split at
    // blanks, tabs and commas; a family keeps its inner blanks and loses the outer ones.
    const struct {
        std::string line;
        std::vector<std::string> aliases;
        std::string family;
    } cases[] = {
        {"; aliases: windows-1251 cp-1251", {"windows-1251", "cp-1251"}, ""},
        {";Aliases:latin1,l1 ,  iso8859-1\t", {"latin1", "l1", "iso8859-1"}, ""},
        {"; ALIASES:", {}, ""},
        {"; family: Western European ", {}, "Western European"},
        {";family:Greek", {}, "Greek"},
        {"# aliases: koi8r", {}, ""},               // only ";" comments name a table
        {"// aliases: koi8r", {}, ""},
        {"; aliases koi8r", {}, ""},                // the colon belongs to the key
        {"; alias: koi8r", {}, ""},
        {"; the aliases: koi8r", {}, ""},
        {"0410 C0 aliases: koi8r", {}, ""},
    };
    for (const auto& c : cases) {
        // New for each case, because names left from the line before would mix with the next.
        TableNames names;
        ReadTableNamesLine(c.line, names);
        EXPECT_EQ(names.Aliases, c.aliases) << c.line;
        EXPECT_EQ(names.Family, c.family) << c.line;
    }
}

TEST(TableNames, EveryAliasesLineOfAFileCountsAndTheLastFamilyHolds) {
    test::TempFolder folder;
    // Names also count below the first entry, so reading cannot stop at "0410 C0".
    folder.Write("t.tab", "#Test\r\n; aliases: one two\r\n; family: First\r\n0410 C0\r\n"
                          "; aliases: three\r\n; family: Second\r\n");
    auto files = MakeSystemFileSystem();
    const TableNames names = ReadTableNames(*files, folder.Path("t.tab"));
    EXPECT_EQ(names.Aliases, (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(names.Family, "Second");
    // A missing file gives empty names, not an error.
    const TableNames none = ReadTableNames(*files, folder.Path("missing.tab"));
    EXPECT_TRUE(none.Aliases.empty() && none.Family.empty());
}

}  // namespace
}  // namespace vkt
