/*
 * Finds and rewrites line ends in text that arrives in pieces of 8-bit or UTF-16 units. The
 * rewriter and the survey each keep a pending CR between calls, because only the next unit tells a
 * lone CR from CR LF. Pieces of one text must therefore go through one object in order, and the
 * rewriter needs a last call with atEnd to release a CR still waiting.
 */
#include "conversion/LineEnds.h"

#include <algorithm>
#include <cctype>

namespace vkt {
namespace {

constexpr std::uint32_t kCr = '\r';
constexpr std::uint32_t kLf = '\n';

bool NamedAs(std::string_view name, std::string_view lower) {
    // Both ends are given, so the lengths must match too; lower must already be in lower case. The
    // cast keeps negative char values out of tolower.
    return std::equal(name.begin(), name.end(), lower.begin(), lower.end(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

std::uint32_t UnitOf(const std::uint8_t* text, std::size_t i, std::size_t unitSize, text::UnitOrder order) {
    return unitSize == 2 ? text::UnitAt(text, i, order) : text[i];
}

}  // namespace

std::optional<LineEnd> ParseLineEnd(std::string_view name) {
    if (NamedAs(name, "lf")) return LineEnd::Lf;
    if (NamedAs(name, "crlf")) return LineEnd::CrLf;
    if (NamedAs(name, "cr")) return LineEnd::Cr;
    return std::nullopt;
}

LineEndRewriter::LineEndRewriter(LineEnd target, TextForm form, text::UnitOrder order)
    : unitSize_(form == TextForm::Utf16 ? 2 : 1), order_(order) {
    std::vector<std::uint32_t> units;
    // CrLf passes both tests and gets CR, then LF; as UTF-16 low byte first that is 0D 00 0A 00.
    if (target != LineEnd::Lf) units.push_back(kCr);
    if (target != LineEnd::Cr) units.push_back(kLf);
    for (const std::uint32_t unit : units) {
        if (unitSize_ == 1) {
            lineEnd_.push_back(static_cast<std::uint8_t>(unit));
        } else {
            const auto low = static_cast<std::uint8_t>(unit);
            lineEnd_.insert(lineEnd_.end(), order == text::UnitOrder::LowByteFirst ? std::initializer_list<std::uint8_t>{low, 0}
                                                                               : std::initializer_list<std::uint8_t>{0, low});
        }
    }
}

std::uint32_t LineEndRewriter::CharacterAt(const std::uint8_t* text, std::size_t i) const {
    return UnitOf(text, i, unitSize_, order_);
}

void LineEndRewriter::AppendLineEnd(std::vector<std::uint8_t>& out) const {
    out.insert(out.end(), lineEnd_.begin(), lineEnd_.end());
}

void LineEndRewriter::Rewrite(const std::uint8_t* text, std::size_t length, bool atEnd, std::vector<std::uint8_t>& out) {
    const std::size_t count = length / unitSize_;
    std::size_t i = 0;
    // The CR held back from the last piece is written now as a line end, and an LF that opens this
    // piece is its second half and is skipped. An empty piece that is not the last leaves it
    // waiting.
    if (pendingCr_ && (count > 0 || atEnd)) {
        if (count > 0 && CharacterAt(text, 0) == kLf) i = 1;
        AppendLineEnd(out);
        pendingCr_ = false;
    }
    std::size_t copied = i;
    const auto copyUpTo = [&](std::size_t unit) {
        out.insert(out.end(), text + copied * unitSize_, text + unit * unitSize_);
    };
    for (; i < count; ++i) {
        const std::uint32_t unit = CharacterAt(text, i);
        if (unit != kCr && unit != kLf) continue;
        copyUpTo(i);
        copied = i + 1;
        // copied is already past this CR, so nothing is written for it until the next call.
        if (unit == kCr && i + 1 == count && !atEnd) {
            pendingCr_ = true;
            continue;
        }
        // Takes CR LF as one line end: in "a\r\nb" the CR at 1 moves i to 2 and copied to 3, where
        // "b" starts.
        if (unit == kCr && i + 1 < count && CharacterAt(text, i + 1) == kLf) copied = ++i + 1;
        AppendLineEnd(out);
    }
    copyUpTo(count);
    // An odd last byte of a UTF-16 piece passes unchanged. It is not joined to the next piece, so
    // pieces must be cut between units.
    out.insert(out.end(), text + count * unitSize_, text + length);
}

void LineEndSurvey::Saw(LineEndKind kind) {
    if (seen_ == LineEndKind::None) {
        seen_ = kind;
    } else if (seen_ != kind) {
        seen_ = LineEndKind::Mixed;
    }
}

void LineEndSurvey::Add(const std::uint8_t* text, std::size_t length) {
    const std::size_t count = length / unitSize_;
    // Mixed is final, so the rest of the text need not be looked at.
    for (std::size_t i = 0; i < count && seen_ != LineEndKind::Mixed; ++i) {
        const std::uint32_t unit = UnitOf(text, i, unitSize_, order_);
        // The unit after a CR decides its kind. In "\r\r\n" the second CR makes the first a lone
        // one and waits itself; the LF then gives CR LF, and the result is Mixed.
        if (pendingCr_) {
            pendingCr_ = false;
            Saw(unit == kLf ? LineEndKind::CrLf : LineEndKind::Cr);
            if (unit == kLf) continue;
        }
        if (unit == kCr) pendingCr_ = true;
        if (unit == kLf) Saw(LineEndKind::Lf);
    }
}

LineEndKind LineEndSurvey::Kind() const {
    // A CR still waiting counts as a lone CR, without changing the state, so Add may go on
    // afterwards.
    if (!pendingCr_) return seen_;
    if (seen_ == LineEndKind::None || seen_ == LineEndKind::Cr) return LineEndKind::Cr;
    return LineEndKind::Mixed;
}

std::string_view LineEndName(LineEndKind kind) {
    switch (kind) {
    case LineEndKind::Lf: return "LF";
    case LineEndKind::CrLf: return "CR LF";
    case LineEndKind::Cr: return "CR";
    case LineEndKind::Mixed: return "mixed";
    case LineEndKind::None: break;
    }
    return {};
}

}  // namespace vkt
