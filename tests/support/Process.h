// Runs a program and collects what it wrote and how it ended.
#pragma once

#include <string>
#include <vector>

namespace vkt::test {

struct ProcessResult {
    int ExitCode = -1;  // -1 when it did not exit normally
    std::string Out;
    std::string Err;
};

// argv[0] is the program's path; the program runs in workingDirectory when it is given.
ProcessResult RunProcess(const std::vector<std::string>& argv, const std::string& workingDirectory = {});

// The same, run as another user (and that user's group); needs the right to change user.
ProcessResult RunProcessAs(unsigned userId, unsigned groupId, const std::vector<std::string>& argv);

}  // namespace vkt::test
