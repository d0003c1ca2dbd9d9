// The default-character field: the byte its text stands for and what it shows for a stored
// value. Only printable ASCII characters can be the default character: they are the same
// byte in every code table.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vkt {

// The field text's first character when that is printable ASCII; "?" for an empty field or
// any other character.
std::uint8_t DefaultCharOf(std::string_view fieldText);

// What the field shows for a stored value: the value whole when its first character can be
// the default character (or when it is empty), else "?", the character then in effect.
std::string ShownDefaultChar(const std::string& stored);

}  // namespace vkt
