// Runs a program and collects what it wrote and how it ended.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vkt::test {

struct ProcessResult {
    int ExitCode = -1;  // -1 when it did not exit normally
    std::string Out;
    std::string Err;
};

// Where the standard streams of a program lead.
struct ProcessStreams {
    // Given: standard input and output are pipes, and this is written into the input; else
    // standard input is empty and standard output a file.
    std::optional<std::string> Input;
    // Given: standard output goes to this file (/dev/full), and Out stays empty.
    std::string OutputFile;
    // Standard input is a terminal (a pseudo-terminal nobody types at); not on Windows.
    bool TerminalInput = false;
};

// argv[0] is the program's path; the program runs in workingDirectory when it is given.
ProcessResult RunProcess(const std::vector<std::string>& argv, const std::string& workingDirectory = {},
                         const ProcessStreams& streams = {});

// The same, run as another user (and that user's group); needs the right to change user.
ProcessResult RunProcessAs(unsigned userId, unsigned groupId, const std::vector<std::string>& argv);

}  // namespace vkt::test
