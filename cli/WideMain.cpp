// The Windows entry of vkt-convert: wmain receives the arguments as UTF-16, so that names
// with any characters arrive whole; inside the program they are UTF-8.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "cli/Wildcards.h"
#include "io/WideText.h"

namespace {

// The names of the files and folders that a pattern matches, without the pattern's folder.
std::vector<std::string> MatchingNames(const std::string& pattern) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW found;
    HANDLE search = ::FindFirstFileExW(vkt::WideFromUtf8(pattern).c_str(), FindExInfoBasic, &found,
                                       FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..") names.push_back(vkt::Utf8FromWide(name));
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    return names;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> typed;
    for (int i = 0; i < argc; ++i) typed.push_back(vkt::Utf8FromWide(argv[i]));
    auto [arguments, unmatched] = vkt::ExpandWildcards(typed, MatchingNames);
    std::vector<char*> pointers;
    for (auto& argument : arguments) pointers.push_back(argument.data());
    pointers.push_back(nullptr);

    // Messages are UTF-8 and their line ends LF, as on Linux: no CR is added to the output,
    // and a console shows the UTF-8 as text for the run of the program.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    const UINT consoleCodePage = ::GetConsoleOutputCP();
    ::SetConsoleOutputCP(CP_UTF8);
    const int status = unmatched ? vkt::RefuseUnmatchedPattern(*unmatched)
                                 : vkt::RunCommandLine(static_cast<int>(arguments.size()), pointers.data());
    std::fflush(stdout);
    std::fflush(stderr);
    if (consoleCodePage != 0) ::SetConsoleOutputCP(consoleCodePage);
    return status;
}
