/*
 * Keeps a running line and column as blocks of text are fed in order: UTF-16 unit by unit, other
 * forms by counting newlines and then the characters after the last one.
 */
#include "TextPosition.h"

#include <algorithm>

#include "kernels/Unicode.h"

namespace vkt {
namespace {

bool StartsCharacter(std::uint8_t byte, TextForm form) { return form != TextForm::Utf8 || (byte & 0xC0) != 0x80; }

}  // namespace

void TextPosition::Advance(const std::uint8_t* text, std::size_t length) {
    if (form_ == TextForm::Utf16) {
        for (std::size_t i = 0; i < length / 2; ++i) {
            const std::uint16_t unit = kernels::UnitAt(text, i, order_);
            if (unit == '\n') {
                ++line_;
                column_ = 1;
            } else if (!(afterHighSurrogate_ && kernels::IsLowSurrogate(unit))) {  // a pair is one character
                ++column_;
            }
            // Kept between calls, so a surrogate pair split across two blocks still adds one
            // column.
            afterHighSurrogate_ = kernels::IsHighSurrogate(unit);
        }
        return;
    }
    const std::uint8_t* const end = text + length;
    const auto lines = static_cast<std::uint64_t>(std::count(text, end, std::uint8_t{'\n'}));
    const std::uint8_t* lineStart = text;
    if (lines > 0) {
        line_ += lines;
        column_ = 1;
        // base() points just past the last newline: in "ab\ncd" at "c", so the column becomes 1 +
        // 2 = 3.
        lineStart = std::find(std::make_reverse_iterator(end), std::make_reverse_iterator(text), std::uint8_t{'\n'}).base();
    }
    column_ += static_cast<std::uint64_t>(
        std::count_if(lineStart, end, [this](std::uint8_t byte) { return StartsCharacter(byte, form_); }));
}

}  // namespace vkt
