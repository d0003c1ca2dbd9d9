// The characters that can be the default character, in the window's field and after -c:
// printable ASCII, space to "~", the same byte in every code table.
#pragma once

namespace vkt {

constexpr bool IsPrintableAscii(char c) { return c >= 0x20 && c <= 0x7E; }

}  // namespace vkt
