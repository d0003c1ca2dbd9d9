// vkt-convert's command line read into the options of a run, or into what it answers
// instead (help, the version, the usage lines, a usage error), without printing anything.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/CommandOptions.h"
#include "cli/ExitStatus.h"

namespace vkt {

// What the parser reads from around the command line.
struct CommandEnvironment {
    const char* VersionControl = nullptr;      // VERSION_CONTROL; nullptr when it is not set
    const char* SimpleBackupSuffix = nullptr;  // SIMPLE_BACKUP_SUFFIX; nullptr when it is not set
    bool InputIsTerminal = false;              // a bare run at a terminal shows the usage lines
};

enum class AnswerKind {
    Help,     // the help text, for standard output
    Version,  // the version lines, for standard output
    Usage,    // the short usage lines, for standard error
    Problem,  // a usage error's message, for standard error
};

// A command line that runs nothing: what it says, and the exit status.
struct CommandAnswer {
    AnswerKind Kind = AnswerKind::Problem;
    std::string Text;
    int Status = kExitUsage;
};

// Either the options of a run, or the answer when there is none.
struct ParsedCommandLine {
    std::optional<CommandOptions> Options;
    CommandAnswer Answer;
};

// arguments: what follows the program's name.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& arguments, const CommandEnvironment& environment);

}  // namespace vkt
