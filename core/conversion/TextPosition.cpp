#include "conversion/TextPosition.h"

#include <algorithm>
#include <cstring>

#include "text/Unicode.h"

namespace vkt {
namespace {

bool StartsCharacter(std::uint8_t byte, TextForm form) { return form != TextForm::Utf8 || !text::IsUtf8Continuation(byte); }

kernels::ByteTable NewlineFlag() {
    kernels::ByteTable flags{};
    flags['\n'] = 1;
    return flags;
}

}  // namespace

TextPosition::TextPosition(TextForm form, kernels::UnitOrder order)
    : form_(form), order_(order), kernels_(&kernels::BestKernelSet()), newlines_(kernels::MakeByteLookup(NewlineFlag())) {}

// Newlines are counted a vector at a time; only the characters after the last one are counted
// one by one.
void TextPosition::Advance(const std::uint8_t* text, std::size_t length) {
    if (form_ == TextForm::Utf16) {
        AdvanceUnits(text, length / 2);
        return;
    }
    const std::uint8_t* const end = text + length;
    const auto lines = static_cast<std::uint64_t>(kernels_->CountFlagged(newlines_, text, length).Count);
    const std::uint8_t* lineStart = text;
    if (lines > 0) {
        line_ += lines;
        column_ = 1;
        lineStart = std::find(std::make_reverse_iterator(end), std::make_reverse_iterator(text), std::uint8_t{'\n'}).base();
    }
    column_ += static_cast<std::uint64_t>(
        std::count_if(lineStart, end, [this](std::uint8_t byte) { return StartsCharacter(byte, form_); }));
}

// Newline units are found with memchr (which the C library runs a vector at a time): a newline
// unit has its 0A byte first when units are read low byte first, else second.
void TextPosition::AdvanceUnits(const std::uint8_t* text, std::size_t count) {
    const std::size_t newlineByte = order_ == kernels::UnitOrder::LowByteFirst ? 0 : 1;
    std::size_t lineStart = 0, from = 0;
    while (const void* found = std::memchr(text + from, '\n', 2 * count - from)) {
        const auto at = static_cast<std::size_t>(static_cast<const std::uint8_t*>(found) - text);
        from = at + 1;
        if (at % 2 != newlineByte || text::UnitAt(text, at / 2, order_) != '\n') continue;
        ++line_;
        column_ = 1;
        afterHighSurrogate_ = false;
        lineStart = at / 2 + 1;
    }
    for (std::size_t i = lineStart; i < count; ++i) {
        const std::uint16_t unit = text::UnitAt(text, i, order_);
        if (!(afterHighSurrogate_ && text::IsLowSurrogate(unit))) ++column_;  // a pair is one character
        afterHighSurrogate_ = text::IsHighSurrogate(unit);
    }
}

}  // namespace vkt
