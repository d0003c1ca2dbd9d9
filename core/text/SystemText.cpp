#include "text/SystemText.h"

#include <cstdint>

#include "text/Unicode.h"

namespace vkt {

// Read by the conversion's own UTF-8 step, which refuses overlong forms, surrogates, values
// above U+10FFFF and a sequence cut by the end.
bool IsValidUtf8(std::string_view text) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    for (std::size_t i = 0; i < text.size();) {
        const text::Utf8Step step = text::ReadUtf8(bytes + i, text.size() - i, true);
        if (!step.WellFormed) return false;
        i += step.Length;
    }
    return true;
}

std::string SavedTextAsUtf8(std::string text) {
    if (IsValidUtf8(text)) return text;
    return AnsiCodePageToUtf8(text);
}

}  // namespace vkt
