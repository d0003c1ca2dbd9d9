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

}  // namespace vkt::test
