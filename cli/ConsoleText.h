// Text for the standard streams: UTF-8 bytes, as on Linux, except on a Windows console, which
// is given the same characters as UTF-16 (WriteConsoleW) and so shows them whatever its code
// page.
#pragma once

#include <cstdio>
#include <string_view>

namespace vkt {

void WriteText(std::FILE* stream, std::string_view text);

}  // namespace vkt
