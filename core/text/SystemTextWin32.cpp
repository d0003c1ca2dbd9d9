/*
 * Converts ANSI code page text to UTF-8 by way of wide text.
 */
#include "text/SystemText.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <climits>

#include "io/WideText.h"

namespace vkt {

std::string AnsiCodePageToUtf8(std::string_view text) {
    if (text.empty() || text.size() > INT_MAX) return {};
    const int length = static_cast<int>(text.size());
    // Without an output buffer the call only returns the number of units needed, which sizes the
    // string.
    const int units = ::MultiByteToWideChar(CP_ACP, 0, text.data(), length, nullptr, 0);
    if (units <= 0) return {};
    std::wstring wide(static_cast<std::size_t>(units), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, text.data(), length, wide.data(), units);
    return Utf8FromWide(wide);
}

}  // namespace vkt
