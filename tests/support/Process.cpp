#include "Process.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>

#include "TempFolder.h"

namespace vkt::test {

namespace {

struct Identity {
    uid_t User;
    gid_t Group;
};

ProcessResult Run(const std::vector<std::string>& argv, const std::string& workingDirectory,
                  std::optional<Identity> identity) {
    TempFolder capture;
    const std::string outPath = capture.Path("out"), errPath = capture.Path("err");
    const pid_t child = ::fork();
    if (child == 0) {
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int in = ::open("/dev/null", O_RDONLY);
        ::dup2(out, STDOUT_FILENO);
        ::dup2(err, STDERR_FILENO);
        ::dup2(in, STDIN_FILENO);
        if (!workingDirectory.empty() && ::chdir(workingDirectory.c_str()) != 0) ::_exit(127);
        if (identity && (::setgroups(0, nullptr) != 0 || ::setgid(identity->Group) != 0 ||
                         ::setuid(identity->User) != 0)) {
            ::_exit(126);
        }
        std::vector<char*> args;
        for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    ProcessResult result;
    int status = 0;
    if (child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status)) result.ExitCode = WEXITSTATUS(status);
    result.Out = ReadWholeFile(outPath).value_or("");
    result.Err = ReadWholeFile(errPath).value_or("");
    return result;
}

}  // namespace

ProcessResult RunProcess(const std::vector<std::string>& argv, const std::string& workingDirectory) {
    return Run(argv, workingDirectory, std::nullopt);
}

ProcessResult RunProcessAs(unsigned userId, unsigned groupId, const std::vector<std::string>& argv) {
    return Run(argv, {}, Identity{static_cast<uid_t>(userId), static_cast<gid_t>(groupId)});
}

}  // namespace vkt::test
