// Which sets a user expects text of a language to be in. Many sets read a German text alike
// (every Latin set holds ä, ö, ü and ß at the same codes); the one to name is the set the text
// was most likely written in, not the first of the list.
#pragma once

#include <cstddef>
#include <string_view>

namespace vkt {

// The place of the set (its key: a table's file name without ".tab", in small letters)
// among the sets expected for the language, the most expected first; kNotExpected for a
// set the language does not expect.
inline constexpr std::size_t kNotExpected = static_cast<std::size_t>(-1);
std::size_t ExpectedPlace(std::string_view language, std::string_view setKey);

}  // namespace vkt
