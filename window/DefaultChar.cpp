#include "DefaultChar.h"

namespace vkt {
namespace {
bool IsPrintableAscii(char c) { return c >= 0x20 && c <= 0x7E; }
}  // namespace

std::uint8_t DefaultCharOf(std::string_view fieldText) {
    if (fieldText.empty() || !IsPrintableAscii(fieldText[0])) return '?';
    return static_cast<std::uint8_t>(fieldText[0]);
}

std::string ShownDefaultChar(const std::string& stored) {
    return stored.empty() || IsPrintableAscii(stored[0]) ? stored : std::string("?");
}

}  // namespace vkt
