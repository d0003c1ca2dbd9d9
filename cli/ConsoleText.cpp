#include "cli/ConsoleText.h"

#ifdef _WIN32
#include <io.h>
#include <windows.h>

#include <string>

#include "io/WideText.h"
#endif

namespace vkt {

#ifdef _WIN32
namespace {

// The console behind the stream; nullptr when it leads to a file or a pipe.
HANDLE ConsoleOf(std::FILE* stream) {
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) ? handle : nullptr;
}

}  // namespace
#endif

void WriteText(std::FILE* stream, std::string_view text) {
#ifdef _WIN32
    if (HANDLE console = ConsoleOf(stream)) {
        std::fflush(stream);
        const std::wstring wide = WideFromUtf8(text);
        DWORD written = 0;
        if (WriteConsoleW(console, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr)) return;
    }
#endif
    std::fwrite(text.data(), 1, text.size(), stream);
}

}  // namespace vkt
