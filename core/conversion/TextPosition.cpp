#include "conversion/TextPosition.h"

#include <algorithm>
#include <cstring>

#include "text/Unicode.h"

namespace vkt {
namespace {

bool StartsCharacter(std::uint8_t byte, TextForm form) { return form != TextForm::Utf8 || !text::IsUtf8Continuation(byte); }

bool IsLineEndByte(std::uint8_t byte) { return byte == '\n' || byte == '\r'; }

kernels::ByteTable LineEndFlags() {
    kernels::ByteTable flags{};
    flags['\n'] = 1;
    flags['\r'] = 1;
    return flags;
}

// The CR LF pairs inside the text, each of which the flags count twice.
std::uint64_t CrLfPairs(const std::uint8_t* text, std::size_t length) {
    std::uint64_t pairs = 0;
    for (std::size_t from = 0; const void* found = std::memchr(text + from, '\r', length - from);) {
        const auto at = static_cast<std::size_t>(static_cast<const std::uint8_t*>(found) - text);
        if (at + 1 < length && text[at + 1] == '\n') ++pairs;
        from = at + 1;
        if (from >= length) break;
    }
    return pairs;
}

}  // namespace

TextPosition::TextPosition(TextForm form, kernels::UnitOrder order)
    : form_(form), order_(order), kernels_(&kernels::BestKernelSet()), lineEnds_(kernels::MakeByteLookup(LineEndFlags())) {}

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
    const std::uint8_t* const from = text + start;
    const std::uint8_t* const end = text + length;
    const auto flagged = static_cast<std::uint64_t>(kernels_->CountFlagged(lineEnds_, from, length - start).Count);
    const std::uint8_t* lineStart = from;
    if (flagged > 0) {
        line_ += flagged - CrLfPairs(from, length - start);
        column_ = 1;
        lineStart = std::find_if(std::make_reverse_iterator(end), std::make_reverse_iterator(from), IsLineEndByte).base();
    }
    column_ += static_cast<std::uint64_t>(
        std::count_if(lineStart, end, [this](std::uint8_t byte) { return StartsCharacter(byte, form_); }));
}

// Line-end units are found with memchr (which the C library runs a vector at a time): a unit
// 000A or 000D has its low byte first when units are read low byte first, else second.
void TextPosition::AdvanceUnits(const std::uint8_t* text, std::size_t count) {
    if (count == 0) return;
    const std::size_t lowByte = order_ == kernels::UnitOrder::LowByteFirst ? 0 : 1;
    const auto unit = [&](std::size_t i) { return text::UnitAt(text, i, order_); };
    std::size_t lineStart = 0;
    bool ended = false;
    // The LF of a CR LF whose CR ended the previous text.
    std::size_t first = afterCr_ && unit(0) == '\n' ? 1 : 0;
    for (const int endByte : {'\n', '\r'}) {
        for (std::size_t from = 2 * first; from < 2 * count;) {
            const void* found = std::memchr(text + from, endByte, 2 * count - from);
            if (!found) break;
            const auto at = static_cast<std::size_t>(static_cast<const std::uint8_t*>(found) - text);
            from = at + 1;
            const std::size_t i = at / 2;
            if (at % 2 != lowByte || unit(i) != endByte) continue;
            // A CR LF is one line end, counted at its LF.
            if (endByte == '\r' && i + 1 < count && unit(i + 1) == '\n') continue;
            ++line_;
            ended = true;
            lineStart = std::max(lineStart, i + 1);
        }
    }
    afterCr_ = unit(count - 1) == '\r';
    if (ended) {
        column_ = 1;
        afterHighSurrogate_ = false;
    }
    for (std::size_t i = std::max(lineStart, first); i < count; ++i) {
        const std::uint16_t u = unit(i);
        if (!(afterHighSurrogate_ && text::IsLowSurrogate(u))) ++column_;  // a pair is one character
        afterHighSurrogate_ = text::IsHighSurrogate(u);
    }
}

}  // namespace vkt
