// The Windows entry of vkt-convert: wmain receives the arguments as UTF-16, so that names
// with any characters arrive whole; inside the program they are UTF-8.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "io/WideText.h"

int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> arguments;
    for (int i = 0; i < argc; ++i) arguments.push_back(vkt::Utf8FromWide(argv[i]));
    std::vector<char*> pointers;
    for (auto& argument : arguments) pointers.push_back(argument.data());
    pointers.push_back(nullptr);

    // Messages are UTF-8 and their line ends LF, as on Linux: no CR is added to the output,
    // and a console shows the UTF-8 as text for the run of the program.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    const UINT consoleCodePage = ::GetConsoleOutputCP();
    ::SetConsoleOutputCP(CP_UTF8);
    const int status = vkt::RunCommandLine(argc, pointers.data());
    std::fflush(stdout);
    std::fflush(stderr);
    if (consoleCodePage != 0) ::SetConsoleOutputCP(consoleCodePage);
    return status;
}
