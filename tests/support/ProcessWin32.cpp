/*
 * Runs a program with CreateProcessW and collects its output and exit code. With input given,
 * standard input and output are pipes served by two threads while the calling thread waits for the
 * program; otherwise input comes from NUL and output goes to a file that is read afterwards. Error
 * output always goes to a file. Our copies of the program's handles have to be closed after the
 * start and before the threads are joined, or the reader never meets the end of the output.
 */
#include "tests/support/Process.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <chrono>
#include <functional>
#include <thread>

#include "tests/support/TempFolder.h"
#include "io/WideText.h"

namespace vkt::test {
namespace {

// One argument as the C runtime's command-line parser reads it back: quoted, with the
// backslashes before a quote doubled.
std::wstring QuotedArgument(const std::wstring& argument) {
    // Every argument is quoted, so an empty one or one with spaces still arrives as a single
    // argument.
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // The added backslash escapes the quote itself: one backslash before a quote becomes 1 * 2
        // + 1 = 3. Backslashes before any other character stay as they are.
        quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, L'\\');
    return quoted + L"\"";
}

HANDLE InheritableFile(const std::string& path, DWORD access, DWORD disposition) {
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    return ::CreateFileW(WideFromUtf8(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                         disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// A pipe of which only the program's end is inherited.
struct Pipe {
    HANDLE ProgramEnd = INVALID_HANDLE_VALUE;
    HANDLE OurEnd = INVALID_HANDLE_VALUE;
};

// Both ends are created inheritable, then ours is taken back. If the program inherited our write
// end of its own input, it would hold that pipe open itself and never see the input end.
Pipe InheritablePipe(bool programReads) {
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE readEnd = INVALID_HANDLE_VALUE, writeEnd = INVALID_HANDLE_VALUE;
    if (!::CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return {};
    Pipe pipe = programReads ? Pipe{readEnd, writeEnd} : Pipe{writeEnd, readEnd};
    ::SetHandleInformation(pipe.OurEnd, HANDLE_FLAG_INHERIT, 0);
    return pipe;
}

// Takes its own copy of the bytes, as it runs on another thread. A program that stops reading
// makes WriteFile fail, which ends the loop; closing the handle is what tells the program that its
// input is over.
void WriteAllAndClose(HANDLE handle, std::string bytes) {
    std::size_t done = 0;
    DWORD put = 0;
    while (done < bytes.size() &&
           ::WriteFile(handle, bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &put, nullptr)) {
        done += put;
    }
    ::CloseHandle(handle);
}

// Ends when ReadFile fails because the last write end is closed. It fills the caller's string from
// another thread, so the caller must join before using it.
void ReadAllAndClose(HANDLE handle, std::string& bytes) {
    char buffer[1 << 16];
    DWORD got = 0;
    while (::ReadFile(handle, buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
    ::CloseHandle(handle);
}

}  // namespace

ProcessResult RunProcess(const std::vector<std::string>& argv, const std::string& workingDirectory,
                         const ProcessStreams& streams) {
    TempFolder capture;
    const std::string outPath = streams.OutputFile.empty() ? capture.Path("out") : streams.OutputFile;
    const std::string errPath = capture.Path("err");
    std::wstring commandLine;
    for (const auto& argument : argv) commandLine += (commandLine.empty() ? L"" : L" ") + QuotedArgument(WideFromUtf8(argument));

    Pipe input, output;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    if (streams.Input) {
        input = InheritablePipe(true);
        output = InheritablePipe(false);
        startup.hStdInput = input.ProgramEnd;
        startup.hStdOutput = output.ProgramEnd;
    } else {
        startup.hStdInput = InheritableFile("NUL", GENERIC_READ, OPEN_EXISTING);
        startup.hStdOutput = InheritableFile(outPath, GENERIC_WRITE, CREATE_ALWAYS);
    }
    startup.hStdError = InheritableFile(errPath, GENERIC_WRITE, CREATE_ALWAYS);
    const std::wstring folder = WideFromUtf8(workingDirectory);
    PROCESS_INFORMATION process{};
    ProcessResult result;
    // Under Wine on a busy machine a start fails now and then for no reason of the program's
    // (a run of the tests met it once): it is tried again before the test is told it never ran.
    bool started = false;
    // Up to three tries, with a pause before the second and the third. The stream handles stay
    // open until the loop is over, since each try passes the same ones. If none succeeds, the exit
    // code stays -1.
    for (int attempt = 0; attempt < 3 && !started; ++attempt) {
        if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(200));
        // Without a separate program name, the first quoted word of the command line is the
        // program. The line is passed as a writable buffer because CreateProcessW may change it.
        started = ::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                   folder.empty() ? nullptr : folder.c_str(), &startup, &process);
    }
    // Only the program holds its ends now, so that our reader sees the end of its output.
    for (const HANDLE handle : {startup.hStdInput, startup.hStdOutput, startup.hStdError}) {
        if (handle != INVALID_HANDLE_VALUE) ::CloseHandle(handle);
    }
    std::thread writer, reader;
    if (streams.Input) {
        // When nothing was started the writer gets no bytes and just closes its end, and the
        // reader finds the pipe already closed, so both joins still return.
        writer = std::thread(WriteAllAndClose, input.OurEnd, started ? *streams.Input : std::string{});
        reader = std::thread(ReadAllAndClose, output.OurEnd, std::ref(result.Out));
    }
    if (started) {
        DWORD code = 0;
        // The code is asked for only after the wait, as a running process has none yet. Codes
        // above the int range turn negative: 0xC0000005 becomes -1073741819.
        if (::WaitForSingleObject(process.hProcess, INFINITE) == WAIT_OBJECT_0 &&
            ::GetExitCodeProcess(process.hProcess, &code)) {
            result.ExitCode = static_cast<int>(code);
        }
        ::CloseHandle(process.hThread);
        ::CloseHandle(process.hProcess);
    }
    if (streams.Input) {
        // The reader has to be joined before the result is returned, as it appends to result.Out.
        writer.join();
        reader.join();
    } else if (streams.OutputFile.empty()) {
        result.Out = ReadWholeFile(outPath).value_or("");
    }
    result.Err = ReadWholeFile(errPath).value_or("");
    return result;
}

}  // namespace vkt::test
