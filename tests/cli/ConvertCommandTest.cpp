#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "Process.h"
#include "TempFolder.h"

namespace vkt {
namespace {

const std::string kOriginal = "\xC0\xC1 ok\xFF";
const std::string kInB = "\xE1\xE2 ok?";  // 0xFF is unmapped: the default character
const std::string kAsUnicode = std::string("\xFF\xFE\x10\x04\x11\x04 \0o\0k\0?\0", 14);

struct CommandCase {
    const char* Name;
    std::vector<std::string> Args;                // {T}: the tables folder, {D}: the data folder
    std::map<std::string, std::string> Before;    // files of the data folder before the run
    int ExitCode;
    std::string Out;
    std::string Err;                              // {D} stands for the data folder
    std::map<std::string, std::string> After;     // every file of the data folder afterwards
};

void PrintTo(const CommandCase& c, std::ostream* out) { *out << c.Name; }

std::string Expand(std::string text, const test::TempFolder& tables, const test::TempFolder& data) {
    for (const auto& [mark, value] : {std::pair{std::string("{T}"), tables.Path()}, std::pair{std::string("{D}"), data.Path()}}) {
        for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size())) {
            text.replace(at, mark.size(), value);
        }
    }
    return text;
}

std::map<std::string, std::string> FilesOf(const test::TempFolder& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        const std::string name = entry.path().filename().string();
        files[name] = folder.Read(name).value_or("<unreadable>");
    }
    return files;
}

class ConvertCommand : public ::testing::TestWithParam<CommandCase> {};

TEST_P(ConvertCommand, RunsAsDocumented) {
    const CommandCase& c = GetParam();
    test::TempFolder tables, data;
    tables.Write("a.tab", "#Test A\r\n0410 C0\r\n0411 C1\r\n");
    tables.Write("b.tab", "#Test B\r\n0410 E1\r\n0411 E2\r\n");
    tables.Write("c.tab", "0410 E1\r\n");
    for (const auto& [name, bytes] : c.Before) data.Write(name, bytes);
    std::vector<std::string> argv = {VKT_CONVERT_PATH};
    for (const auto& arg : c.Args) argv.push_back(Expand(arg, tables, data));

    const auto result = test::RunProcess(argv, data.Path());
    EXPECT_EQ(result.ExitCode, c.ExitCode);
    EXPECT_EQ(result.Out, c.Out);
    EXPECT_EQ(result.Err, Expand(c.Err, tables, data));
    EXPECT_TRUE(FilesOf(data) == c.After) << "files differ";
}

const std::map<std::string, std::string> kSource = {{"letter.txt", kOriginal}};

INSTANTIATE_TEST_SUITE_P(
    Cases, ConvertCommand,
    ::testing::Values(
        CommandCase{"SeparateFile", {"--tables", "{T}", "-f", "a", "-t", "b.tab", "letter.txt", "out.txt"}, kSource, 0,
                    "", "", {{"letter.txt", kOriginal}, {"out.txt", kInB}}},
        CommandCase{"ProposedDestination", {"--tables", "{T}", "-f", "a", "-t", "b", "letter.txt"}, kSource, 0, "", "",
                    {{"letter.txt", kOriginal}, {"letter.b.txt", kInB}}},
        CommandCase{"ToUnicode", {"--tables", "{T}", "-f", "a", "-t", "UNICODE", "letter.txt"}, kSource, 0, "", "",
                    {{"letter.txt", kOriginal}, {"letter.UNICODE.txt", kAsUnicode}}},
        CommandCase{"FromUnicode", {"--tables", "{T}", "-f", "UNICODE", "-t", "b", "u.txt", "o.txt"},
                    {{"u.txt", kAsUnicode}}, 0, "", "", {{"u.txt", kAsUnicode}, {"o.txt", kInB}}},
        CommandCase{"Backup", {"--tables", "{T}", "-f", "a", "-t", "b", "-b", "letter.txt"},
                    {{"letter.txt", kOriginal}, {"letter.txt.bak", "old"}}, 0, "", "",
                    {{"letter.txt", kInB}, {"letter.txt.bak", kOriginal}}},
        CommandCase{"InPlace", {"--tables", "{T}", "-f", "a", "-t", "b", "--in-place", "letter.txt"}, kSource, 0, "", "",
                    {{"letter.txt", kInB}}},
        CommandCase{"DefaultChar", {"--tables", "{T}", "-f", "a", "-t", "b", "-c", "*", "letter.txt", "o"}, kSource, 0,
                    "", "", {{"letter.txt", kOriginal}, {"o", "\xE1\xE2 ok*"}}},
        CommandCase{"KeepUnmapped", {"--tables", "{T}", "-f", "a", "-t", "b", "--keep-unmapped", "letter.txt", "o"},
                    kSource, 0, "", "", {{"letter.txt", kOriginal}, {"o", "\xE1\xE2 ok\xFF"}}},
        CommandCase{"Verbose", {"--tables", "{T}", "-v", "-f", "a", "-t", "b", "letter.txt", "o"}, kSource, 0,
                    "Converting complete.\n", "", {{"letter.txt", kOriginal}, {"o", kInB}}},
        CommandCase{"ExistingDestinationIsKept", {"--tables", "{T}", "-f", "a", "-t", "b", "letter.txt", "o"},
                    {{"letter.txt", kOriginal}, {"o", "mine"}}, 1, "",
                    "Destination file already exists. Overvrite?\n", {{"letter.txt", kOriginal}, {"o", "mine"}}},
        CommandCase{"Overwrite", {"--tables", "{T}", "--overwrite", "-q", "-f", "a", "-t", "b", "letter.txt", "o"},
                    {{"letter.txt", kOriginal}, {"o", "mine"}}, 0, "", "", {{"letter.txt", kOriginal}, {"o", kInB}}},
        CommandCase{"MissingSource", {"--tables", "{T}", "-f", "a", "-t", "b", "none.txt", "o"}, {}, 1, "",
                    "Source file not exist.\n", {}},
        CommandCase{"EqualSets", {"--tables", "{T}", "-f", "a", "-t", "a.tab", "letter.txt", "o"}, kSource, 1, "",
                    "Source and destination character sets are same.\nConverting not required.\n", kSource},
        CommandCase{"IncompatibleTables", {"--tables", "{T}", "-f", "a", "-t", "c", "letter.txt", "o"}, kSource, 1, "",
                    "Code tables are not compatible\n", kSource},
        CommandCase{"UnknownSet", {"--tables", "{T}", "-f", "a", "-t", "cp999", "letter.txt"}, kSource, 2, "",
                    "vkt-convert: unknown character set \"cp999\" (see --list)\n", kSource},
        CommandCase{"UnknownOption", {"--tables", "{T}", "--fast", "-f", "a", "-t", "b", "letter.txt"}, kSource, 2, "",
                    "vkt-convert: The following argument was not expected: --fast\n", kSource},
        CommandCase{"MissingSet", {"--tables", "{T}", "-f", "a", "letter.txt"}, kSource, 2, "",
                    "vkt-convert: both --from and --to are required\n", kSource},
        CommandCase{"MissingArgumentValue", {"--tables", "{T}", "-f", "a", "letter.txt", "-t"}, kSource, 2, "",
                    "vkt-convert: --to: 1 required TEXT missing\n", kSource},
        CommandCase{"ModeWithDestination", {"--tables", "{T}", "-f", "a", "-t", "b", "-i", "letter.txt", "o"}, kSource,
                    2, "", "vkt-convert: DESTINATION cannot be given with --backup or --in-place\n", kSource},
        CommandCase{"TwoByteDefaultChar", {"--tables", "{T}", "-f", "a", "-t", "b", "-c", "ab", "letter.txt"}, kSource,
                    2, "", "vkt-convert: --default-char takes exactly one byte\n", kSource},
        CommandCase{"LeadingDashName", {"--tables", "{T}", "-f", "a", "-t", "b", "--", "-letter.txt", "o"},
                    {{"-letter.txt", kOriginal}}, 0, "", "", {{"-letter.txt", kOriginal}, {"o", kInB}}},
        CommandCase{"List", {"--list", "--tables", "{T}"}, {}, 0, "c\t\na\tTest A\nb\tTest B\nUNICODE\t\n", "", {}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(ConvertCommand, HelpNamesBothForms) {
    const auto result = test::RunProcess({VKT_CONVERT_PATH, "--help"});
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_NE(result.Out.find("vkt-convert -f SET -t SET [options] SOURCE [DESTINATION]"), std::string::npos);
    EXPECT_NE(result.Out.find("vkt-convert --list [--tables DIR]"), std::string::npos);
}

TEST(ConvertCommand, TablesDefaultToTheProgramFolder) {
    const auto result = test::RunProcess({VKT_CONVERT_PATH, "--list"});
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_NE(result.Out.find("cp1251\tCyrillic (Windows-1251)\n"), std::string::npos) << result.Out;
}

}  // namespace
}  // namespace vkt
