// vkt-convert's command line read in process: the options a run gets, or the answer and exit
// status a wrong command line gets instead.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/OptionParser.h"

namespace vkt {
namespace {

// The options that the cases look at, comparable as one value.
struct ParsedRun {
    std::string From;
    std::string To;
    std::vector<std::string> Names;
    std::string Output{};
    bool Transliterate = false;
    bool Drop = false;
    bool Backup = false;
    std::string BackupSuffix = ".bak";
    std::string DefaultChar = "?";
    bool operator==(const ParsedRun&) const = default;
};

ParsedRun RunOf(const CommandOptions& options) {
    return {options.From,   options.To,     options.Names,        options.Output,     options.Transliterate,
            options.Drop,   options.Backup, options.BackupSuffix, options.DefaultChar};
}

void PrintTo(const ParsedRun& run, std::ostream* out) {
    *out << "-f " << run.From << " -t " << run.To << " -o " << run.Output << " translit " << run.Transliterate
         << " drop " << run.Drop << " backup " << run.Backup << " suffix " << run.BackupSuffix << " -c "
         << run.DefaultChar << " names";
    for (const auto& name : run.Names) *out << " [" << name << "]";
}

struct RunCase {
    const char* Name;
    std::vector<std::string> Arguments;
    CommandEnvironment Environment;
    ParsedRun Expected;
};

void PrintTo(const RunCase& c, std::ostream* out) { *out << c.Name; }

class CommandLineRuns : public ::testing::TestWithParam<RunCase> {};

TEST_P(CommandLineRuns, GiveTheOptions) {
    const RunCase& c = GetParam();
    const ParsedCommandLine parsed = ParseCommandLine(c.Arguments, c.Environment);
    ASSERT_TRUE(parsed.Options) << parsed.Answer.Text;
    EXPECT_EQ(RunOf(*parsed.Options), c.Expected);
}

const CommandEnvironment kPipe{};  // no variables; standard input is a pipe

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineRuns,
    ::testing::Values(
        RunCase{"SourceAndDestination", {"-f", "cp1251", "-t", "UTF-8", "a.txt", "b.txt"}, kPipe,
                {"cp1251", "UTF-8", {"a.txt", "b.txt"}}},
        RunCase{"TranslitSuffix", {"-f", "UTF-8", "-t", "cp866//TRANSLIT", "a.txt"}, kPipe,
                {"UTF-8", "cp866", {"a.txt"}, "", true}},
        RunCase{"IgnoreSuffix", {"-f", "UTF-8", "-t", "cp1251//IGNORE", "a.txt"}, kPipe,
                {"UTF-8", "cp1251", {"a.txt"}, "", false, true}},
        RunCase{"BothSuffixesInAnyCase", {"-f", "UTF-8//", "-t", "koi8-r//translit//Ignore", "a.txt"}, kPipe,
                {"UTF-8", "koi8-r", {"a.txt"}, "", true, true}},
        RunCase{"OutputOption", {"-f", "cp866", "-t", "UTF-8", "-o", "out.txt", "a.txt"}, kPipe,
                {"cp866", "UTF-8", {"a.txt"}, "out.txt"}},
        RunCase{"StandardInputByDefault", {"-f", "cp866", "-t", "UTF-8"}, kPipe, {"cp866", "UTF-8", {"-"}}},
        RunCase{"StreamNamesAreNoFiles", {"-f", "cp866", "-t", "UTF-8", "(standard input)", "-"}, kPipe,
                {"cp866", "UTF-8", {"./(standard input)", "-"}}},
        RunCase{"OptionsEndAtDoubleDash", {"-f", "cp866", "-t", "UTF-8", "--", "-c.txt"}, kPipe,
                {"cp866", "UTF-8", {"-c.txt"}}},
        RunCase{"DefaultCharacter", {"-c", "*", "-f", "cp866", "-t", "UTF-8", "a.txt"}, kPipe,
                {"cp866", "UTF-8", {"a.txt"}, "", false, false, false, ".bak", "*"}},
        RunCase{"BackupSuffixFromTheVariable", {"-f", "cp866", "-t", "UTF-8", "-b", "a.txt"}, {nullptr, "~", false},
                {"cp866", "UTF-8", {"a.txt"}, "", false, false, true, "~"}},
        RunCase{"EmptyVariableKeepsBak", {"-f", "cp866", "-t", "UTF-8", "-b", "a.txt"}, {nullptr, "", false},
                {"cp866", "UTF-8", {"a.txt"}, "", false, false, true, ".bak"}},
        RunCase{"SuffixOptionBeforeTheVariable", {"-f", "cp866", "-t", "UTF-8", "-b", "-S", ".orig", "a.txt"},
                {nullptr, "~", false}, {"cp866", "UTF-8", {"a.txt"}, "", false, false, true, ".orig"}}),
    [](const auto& info) { return std::string(info.param.Name); });

struct AnswerCase {
    const char* Name;
    std::vector<std::string> Arguments;
    CommandEnvironment Environment;
    AnswerKind Kind;
    std::string Text;
};

void PrintTo(const AnswerCase& c, std::ostream* out) { *out << c.Name; }

class CommandLineAnswers : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(CommandLineAnswers, RunNothing) {
    const AnswerCase& c = GetParam();
    const ParsedCommandLine parsed = ParseCommandLine(c.Arguments, c.Environment);
    ASSERT_FALSE(parsed.Options);
    EXPECT_EQ(parsed.Answer.Kind, c.Kind);
    EXPECT_EQ(parsed.Answer.Text, c.Text);
    EXPECT_EQ(parsed.Answer.Status, kExitUsage);
}

const std::string kUsageLines =
    "Usage: vkt-convert -f SET -t SET [OPTION]... [SOURCE [DESTINATION]]\n"
    "Try 'vkt-convert --help' for more information.\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineAnswers,
    ::testing::Values(
        AnswerCase{"NoArguments", {}, kPipe, AnswerKind::Usage, kUsageLines},
        AnswerCase{"NoSourceAtATerminal", {"-f", "cp866", "-t", "UTF-8"}, {nullptr, nullptr, true}, AnswerKind::Usage,
                   kUsageLines},
        AnswerCase{"UnknownOption", {"-f", "cp866", "-t", "UTF-8", "--frobnicate", "a.txt"}, kPipe, AnswerKind::Problem,
                   "unknown option --frobnicate (vkt-convert --help lists them)"},
        AnswerCase{"DefaultCharacterBeforeAnOption", {"-c", "-f", "cp866", "-t", "UTF-8", "a.txt"}, kPipe,
                   AnswerKind::Problem,
                   "-c takes the default character, and \"-f\" is an option (vkt-convert -c ? ... writes ? for what "
                   "cannot be converted)"},
        AnswerCase{"SuffixWithoutBackup", {"-f", "cp866", "-t", "UTF-8", "--suffix=.orig", "a.txt"}, kPipe,
                   AnswerKind::Problem, "--suffix names the backup's suffix and goes with --backup"},
        AnswerCase{"EmptySuffix", {"-f", "cp866", "-t", "UTF-8", "-b", "--suffix=", "a.txt"}, kPipe, AnswerKind::Problem,
                   "--suffix=: the backup suffix is added to each SOURCE's name; it cannot be empty or hold a /"},
        AnswerCase{"SuffixVariableWithAFolder", {"-f", "cp866", "-t", "UTF-8", "-b", "a.txt"}, {nullptr, "old/", false},
                   AnswerKind::Problem,
                   "SIMPLE_BACKUP_SUFFIX=old/: the backup suffix is added to each SOURCE's name; it cannot be empty "
                   "or hold a /"},
        AnswerCase{"UnknownSetSuffix", {"-f", "cp866", "-t", "UTF-8//FAST", "a.txt"}, kPipe, AnswerKind::Problem,
                   "unknown suffix in \"UTF-8//FAST\" (//TRANSLIT and //IGNORE are known)"},
        AnswerCase{"OutputInABatch", {"-f", "cp866", "-t", "UTF-8", "-i", "-o", "out.txt", "a.txt"}, kPipe,
                   AnswerKind::Problem, "-o names the one DESTINATION: with -b, -i or -d each SOURCE has its own"},
        AnswerCase{"OutputAndDestination", {"-f", "cp866", "-t", "UTF-8", "-o", "out.txt", "a.txt", "b.txt"}, kPipe,
                   AnswerKind::Problem, "DESTINATION given twice: as a name and with -o"},
        AnswerCase{"StandardInputInPlace", {"-f", "cp866", "-t", "UTF-8", "-i"}, kPipe, AnswerKind::Problem,
                   "standard input (-) cannot be converted in place: -b and -i take files"},
        AnswerCase{"NoTargetSet", {"-f", "cp866", "a.txt"}, kPipe, AnswerKind::Problem,
                   "both --from and --to are required"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(CommandLineAnswers, HelpAndVersionGoToStandardOutputAndSucceed) {
    const ParsedCommandLine help = ParseCommandLine({"--help"}, kPipe);
    ASSERT_FALSE(help.Options);
    EXPECT_EQ(help.Answer.Kind, AnswerKind::Help);
    EXPECT_EQ(help.Answer.Status, kExitCompleted);
    EXPECT_NE(help.Answer.Text.find("--suffix SUFFIX"), std::string::npos) << help.Answer.Text;

    const ParsedCommandLine version = ParseCommandLine({"-f", "cp866", "--version"}, kPipe);
    ASSERT_FALSE(version.Options);
    EXPECT_EQ(version.Answer.Kind, AnswerKind::Version);
    EXPECT_EQ(version.Answer.Status, kExitCompleted);
    EXPECT_EQ(version.Answer.Text.substr(0, version.Answer.Text.find('\n')), std::string("vkt-convert ") + VKT_VERSION);
}

}  // namespace
}  // namespace vkt
