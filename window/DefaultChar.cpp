/*
 * Both functions test only the first character, so a stored "ab" is shown whole while the default
 * character is 'a'.
 */
#include "window/DefaultChar.h"

#include "data/PrintableAscii.h"

namespace vkt {

std::uint8_t DefaultCharOf(std::string_view fieldText) {
    if (fieldText.empty() || !IsPrintableAscii(fieldText[0])) return '?';
    return static_cast<std::uint8_t>(fieldText[0]);
}

std::string ShownDefaultChar(const std::string& stored) {
    return stored.empty() || IsPrintableAscii(stored[0]) ? stored : std::string("?");
}

}  // namespace vkt
