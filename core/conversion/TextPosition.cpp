#include "conversion/TextPosition.h"

#include <algorithm>

#include "text/Unicode.h"

namespace vkt {
namespace {

bool StartsCharacter(std::uint8_t byte, TextForm form) { return form != TextForm::Utf8 || !text::IsUtf8Continuation(byte); }

}  // namespace

TextPosition::TextPosition(TextForm form, kernels::UnitOrder order)
    : form_(form), order_(order), kernels_(&kernels::BestKernelSet()) {}

// A line ends at CR LF, at a lone CR or at a lone LF. Line ends are counted a vector at a time;
// only the characters after the last one are counted one by one.
void TextPosition::Advance(const std::uint8_t* text, std::size_t length) {
    if (form_ == TextForm::Utf16) {
        AdvanceUnits(text, length / 2);
        return;
    }
    if (length == 0) return;
    // The LF of a CR LF whose CR ended the previous text.
    const std::size_t start = afterCr_ && text[0] == '\n' ? 1 : 0;
    afterCr_ = text[length - 1] == '\r';
    const kernels::LineEnds ends = kernels_->CountLineEnds(text + start, length - start);
    std::size_t lineStart = start;
    if (ends.Count > 0) {
        line_ += ends.Count;
        column_ = 1;
        lineStart = start + ends.After;
    }
    column_ += static_cast<std::uint64_t>(
        std::count_if(text + lineStart, text + length, [this](std::uint8_t byte) { return StartsCharacter(byte, form_); }));
}

void TextPosition::AdvanceUnits(const std::uint8_t* text, std::size_t count) {
    if (count == 0) return;
    const auto unit = [&](std::size_t i) { return text::UnitAt(text, i, order_); };
    // The LF of a CR LF whose CR ended the previous text.
    const std::size_t first = afterCr_ && unit(0) == '\n' ? 1 : 0;
    afterCr_ = unit(count - 1) == '\r';
    const kernels::LineEnds ends =
        kernels_->CountUnitLineEnds(text + 2 * first, count - first, order_ == kernels::UnitOrder::HighByteFirst);
    std::size_t lineStart = first;
    if (ends.Count > 0) {
        line_ += ends.Count;
        column_ = 1;
        afterHighSurrogate_ = false;
        lineStart = first + ends.After;
    }
    for (std::size_t i = lineStart; i < count; ++i) {
        const std::uint16_t u = unit(i);
        if (!(afterHighSurrogate_ && text::IsLowSurrogate(u))) ++column_;  // a pair is one character
        afterHighSurrogate_ = text::IsHighSurrogate(u);
    }
}

}  // namespace vkt
