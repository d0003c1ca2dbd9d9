/*
 * Asks the system whether standard input is interactive; on Windows the console mode query
 * succeeds only for a console handle.
 */
#include "cli/Terminal.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace vkt {

bool StandardInputIsTerminal() {
#ifdef _WIN32
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
#else
    return ::isatty(STDIN_FILENO) == 1;
#endif
}

}  // namespace vkt
