// The characters that can be the default character, in the window's field and after -c:
// printable ASCII, space to "~", the same byte in every code table.
#pragma once

namespace vkt {

// For a byte or a character of any width (char, a toolkit's UTF-16 unit, wchar_t).
template <typename Unit>
constexpr bool IsPrintableAscii(Unit c) {
    return c >= static_cast<Unit>(0x20) && c <= static_cast<Unit>(0x7E);
}

}  // namespace vkt
