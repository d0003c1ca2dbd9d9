/*
 * Runs a program with fork and execv and collects its output and exit code. The parent opens the
 * streams before the fork, the child moves them onto its standard descriptors, and the parent then
 * closes its copies, feeds and reads any pipes and waits for the end. Error output always passes
 * through a file in a temporary folder, as does standard output when neither a pipe nor a named
 * file takes it. The descriptors are opened close-on-exec, so the program inherits only the copies
 * made by dup2.
 */
#include "tests/support/Process.h"

#include <fcntl.h>
#include <stdlib.h>
#include <grp.h>
#include <pthread.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <thread>

#include "tests/support/TempFolder.h"

namespace vkt::test {

namespace {

struct Identity {
    uid_t User;
    gid_t Group;
};

// The child's three streams, as the parent sets them up before the fork.
struct ChildStreams {
    // -1 means that there is no such descriptor, which is how Run tells whether there is a pipe to
    // feed, a pipe to read or a terminal to close.
    int In = -1, Out = -1, Err = -1;
    int InWriter = -1, OutReader = -1;  // the parent's ends of the pipes, when there are pipes
    int TerminalNear = -1;              // the parent's end of the terminal, when input is one
};

// A new pseudo-terminal: the child reads its far end; the near end stays open, unused,
// until the child has ended.
void OpenTerminal(ChildStreams& child) {
    // The far end can be opened only after grantpt and unlockpt. O_NOCTTY keeps the terminal from
    // becoming the controlling terminal of the tests.
    child.TerminalNear = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (child.TerminalNear < 0 || ::grantpt(child.TerminalNear) != 0 || ::unlockpt(child.TerminalNear) != 0) return;
    if (const char* far = ::ptsname(child.TerminalNear)) child.In = ::open(far, O_RDONLY | O_NOCTTY | O_CLOEXEC);
}

ChildStreams OpenStreams(const ProcessStreams& streams, const std::string& outPath, const std::string& errPath) {
    ChildStreams child;
    if (streams.Input) {
        std::array<int, 2> in{}, out{};
        if (::pipe2(in.data(), O_CLOEXEC) == 0) child.In = in[0], child.InWriter = in[1];
        // With an output file named, no output pipe is made; Out stays -1 and the file is opened
        // below.
        if (streams.OutputFile.empty() && ::pipe2(out.data(), O_CLOEXEC) == 0) child.OutReader = out[0], child.Out = out[1];
    } else if (streams.TerminalInput) {
        OpenTerminal(child);
    } else {
        child.In = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    }
    if (child.Out < 0) {
        const std::string& path = streams.OutputFile.empty() ? outPath : streams.OutputFile;
        child.Out = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    }
    child.Err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    return child;
}

// A program that ends without reading all its input must not end the test with SIGPIPE.
void WriteAll(int fd, const std::string& bytes) {
    // The signal is blocked for the calling thread only, and Run calls this on a thread of its
    // own, so the test's mask stays as it was. The write then fails instead, which ends the loop.
    sigset_t pipeSignal;
    ::sigemptyset(&pipeSignal);
    ::sigaddset(&pipeSignal, SIGPIPE);
    ::pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (put <= 0) break;
        done += static_cast<std::size_t>(put);
    }
    ::close(fd);
}

std::string ReadAll(int fd) {
    std::string bytes;
    std::array<char, 4096> buffer{};
    // The read gives 0 only when every write end of the pipe is closed, the parent's own copy
    // included.
    for (ssize_t got; (got = ::read(fd, buffer.data(), buffer.size())) > 0;) {
        bytes.append(buffer.data(), static_cast<std::size_t>(got));
    }
    ::close(fd);
    return bytes;
}

ProcessResult Run(const std::vector<std::string>& argv, const std::string& workingDirectory,
                  std::optional<Identity> identity, const ProcessStreams& streams) {
    TempFolder capture;
    const std::string outPath = capture.Path("out"), errPath = capture.Path("err");
    const ChildStreams fds = OpenStreams(streams, outPath, errPath);
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(fds.Out, STDOUT_FILENO);
        ::dup2(fds.Err, STDERR_FILENO);
        ::dup2(fds.In, STDIN_FILENO);
        // A test sees these as the exit code: 127 when the folder or the program could not be
        // used, 126 when the user could not be changed. _exit leaves out the exit handlers and
        // buffered output that the child copied from the test process.
        if (!workingDirectory.empty() && ::chdir(workingDirectory.c_str()) != 0) ::_exit(127);
        // The groups go first: once setuid has given up the rights, setgroups and setgid would be
        // refused.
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
    // Has to come before ReadAll, which would otherwise wait for ever on the parent's own copy of
    // the output's write end.
    for (const int fd : {fds.In, fds.Out, fds.Err}) ::close(fd);
    ProcessResult result;
    std::thread writer;
    // Input is written beside the reading, since a pipe holds only so much: with a large input,
    // the program could block on its output while the parent blocks on its input.
    if (fds.InWriter >= 0) writer = std::thread(WriteAll, fds.InWriter, *streams.Input);
    if (fds.OutReader >= 0) result.Out = ReadAll(fds.OutReader);
    if (writer.joinable()) writer.join();
    int status = 0;
    // A failed fork or a program ended by a signal leaves the exit code at -1.
    if (child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status)) result.ExitCode = WEXITSTATUS(status);
    // Closed only after the wait, because closing it hangs up the terminal the program reads from.
    if (fds.TerminalNear >= 0) ::close(fds.TerminalNear);
    if (fds.OutReader < 0 && streams.OutputFile.empty()) result.Out = ReadWholeFile(outPath).value_or("");
    result.Err = ReadWholeFile(errPath).value_or("");
    return result;
}

}  // namespace

ProcessResult RunProcess(const std::vector<std::string>& argv, const std::string& workingDirectory,
                         const ProcessStreams& streams) {
    return Run(argv, workingDirectory, std::nullopt, streams);
}

ProcessResult RunProcessAs(unsigned userId, unsigned groupId, const std::vector<std::string>& argv) {
    return Run(argv, {}, Identity{static_cast<uid_t>(userId), static_cast<gid_t>(groupId)}, {});
}

}  // namespace vkt::test
