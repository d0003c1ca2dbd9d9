// Windows only: texts and file names are UTF-8 inside the program and UTF-16 at the Win32
// boundary, where only the W functions are called. These are the two crossings.
#pragma once

#include <string>
#include <string_view>

namespace vkt {

// Invalid UTF-8 becomes U+FFFD, as MultiByteToWideChar does.
std::wstring WideFromUtf8(std::string_view text);
// A lone surrogate becomes U+FFFD.
std::string Utf8FromWide(std::wstring_view text);

}  // namespace vkt
