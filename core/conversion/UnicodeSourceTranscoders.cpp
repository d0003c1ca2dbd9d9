#include "conversion/SourceTranscoders.h"

#include <algorithm>

#include "text/Unicode.h"

namespace vkt {
namespace {

using kernels::KernelResult;
using kernels::UnitOrder;

// The 8-bit destination's byte for each unit, and which units are replacements. From UTF-16:
// a unit held by entries 1 to 255 of UnicodeMap becomes the ByteMap entry of the lowest of
// them, any other unit DefaultChar. From UTF-8: the same over entries 0 to 255, leaving out
// the codes that the table leaves out, so that exactly the characters the table lists are
// found. Units found only through a left-out code, or not at all, are replacements.
std::unique_ptr<kernels::UnitIndex> UnitIndexOf(const ConversionMaps& maps, TextForm source) {
    auto index = std::make_unique<kernels::UnitIndex>();
    index->Byte.fill(maps.DefaultChar);
    index->Replaced.fill(~std::uint64_t{0});
    const bool fromUtf16 = source == TextForm::Utf16;
    const std::size_t lowest = fromUtf16 ? 1 : 0;
    for (std::size_t j = 256; j-- > lowest;) {
        const bool leftOut = maps.Replaced[j] != CodeReplacement::None;
        if (leftOut && !fromUtf16) continue;
        const std::uint16_t unit = maps.UnicodeMap[j];
        index->Byte[unit] = maps.ByteMap[j];
        const std::uint64_t bit = std::uint64_t{1} << (unit & 63);
        if (leftOut) index->Replaced[unit >> 6] |= bit;
        else index->Replaced[unit >> 6] &= ~bit;
    }
    return index;
}

// Every unit is translated by itself; a scan of the units then finds the replaced ones. An odd
// last byte is dropped.
class UnicodeToByte final : public Transcoder {
public:
    UnicodeToByte(const ConversionMaps& maps, UnitOrder order)
        : Transcoder({kUnicodeBlockSize, 1, kUnicodeBlockSize / 2, {}}), order_(order),
          reverse_(kernels::MakeReverseLookup(maps.UnicodeMap, maps.ByteMap, maps.DefaultChar,
                                              order == UnitOrder::HighByteFirst)),
          index_(UnitIndexOf(maps, TextForm::Utf16)),
          suspects_(kernels::MakeByteLookup(kernels::ReplacementBytes(*index_))) {}

    KernelResult Convert(const std::uint8_t* in, std::size_t length, bool atEnd, std::uint8_t* out) override {
        const std::size_t whole = length - length % 2;
        Kernels().TranslateFromUnits(reverse_, in, whole / 2, out);
        KernelResult result = kernels::ScanReplacedUnits(Kernels(), suspects_, in, whole, out, *index_, order_);
        result.Read = whole;
        result.Written = whole / 2;
        if (atEnd && whole < length) {
            result.Note(whole, ReplacedKind::IllFormed, in[whole]);
            result.Read = length;
        }
        return result;
    }

    // A surrogate pair is read as one character, written as two bytes.
    ReadCharacter ReadAt(const std::uint8_t* in, std::size_t length, bool atEnd) const override {
        if (length < 2) return {atEnd ? length : 0, 0, length, {ReplacedKind::IllFormed, length > 0 ? in[0] : 0u}};
        const std::uint16_t unit = text::UnitAt(in, 0, order_);
        const std::size_t replaced = index_->IsReplaced(unit) ? 1 : 0;
        if (text::IsHighSurrogate(unit) && length >= 4) {
            const std::uint16_t low = text::UnitAt(in, 1, order_);
            if (text::IsLowSurrogate(low)) {
                const std::size_t both = replaced + (index_->IsReplaced(low) ? 1 : 0);
                return {4, 2, both, {ReplacedKind::Unmapped, text::CombineSurrogates(unit, low)}};
            }
        }
        return {2, 1, replaced, {ReplacedKind::Unmapped, unit}};
    }

    std::size_t WrittenFor(const std::uint8_t*, std::size_t offset) const override { return offset / 2; }

private:
    UnitOrder order_;
    kernels::ReverseLookup reverse_;
    std::unique_ptr<kernels::UnitIndex> index_;
    kernels::ByteLookup suspects_;  // the bytes that replaced units may have become
};

class UnicodeToUtf8 final : public Transcoder {
public:
    explicit UnicodeToUtf8(UnitOrder order) : Transcoder({kUnicodeBlockSize, 2, 0, {}}), order_(order) {}

    KernelResult Convert(const std::uint8_t* in, std::size_t length, bool atEnd, std::uint8_t* out) override {
        return kernels::UnitsToUtf8(Kernels(), in, length, atEnd, out, order_);
    }

private:
    UnitOrder order_;
};

class Utf8ToByte final : public Transcoder {
public:
    explicit Utf8ToByte(const ConversionMaps& maps)
        : Transcoder({kByteBlockSize, 1, 0, {}}), defaultChar_(maps.DefaultChar),
          index_(UnitIndexOf(maps, TextForm::Utf8)),
          lookups_(std::make_unique<kernels::Utf8ByteLookups>(kernels::MakeUtf8ByteLookups(*index_, maps.UnicodeMap))) {}

    KernelResult Convert(const std::uint8_t* in, std::size_t length, bool atEnd, std::uint8_t* out) override {
        return kernels::Utf8ToBytes(Kernels(), *lookups_, in, length, atEnd, out, *index_, defaultChar_);
    }

    ReadCharacter ReadAt(const std::uint8_t* in, std::size_t length, bool atEnd) const override {
        const text::Utf8Step step = text::ReadUtf8(in, length, atEnd);
        if (step.Length == 0) return {};
        if (!step.WellFormed) return {step.Length, 1, 1, {ReplacedKind::IllFormed, in[0]}};
        const bool replaced = step.Scalar > 0xFFFF || index_->IsReplaced(step.Scalar);
        return {step.Length, 1, replaced ? 1u : 0u, {ReplacedKind::Unmapped, step.Scalar}};
    }

    // One byte for each character: for each byte that begins one.
    std::size_t WrittenFor(const std::uint8_t* in, std::size_t offset) const override {
        return static_cast<std::size_t>(
            std::count_if(in, in + offset, [](std::uint8_t byte) { return !text::IsUtf8Continuation(byte); }));
    }

private:
    std::uint8_t defaultChar_;
    std::unique_ptr<kernels::UnitIndex> index_;
    std::unique_ptr<kernels::Utf8ByteLookups> lookups_;
};

class Utf8ToUnicode final : public Transcoder {
public:
    Utf8ToUnicode() : Transcoder({kByteBlockSize, 2, 0, kUtf16Mark}) {}

    KernelResult Convert(const std::uint8_t* in, std::size_t length, bool atEnd, std::uint8_t* out) override {
        return kernels::Utf8ToUnits(Kernels(), in, length, atEnd, out);
    }
};

// UTF-16 to UTF-16: the units as they are, low byte first; an odd last byte is dropped.
class UnicodeToUnicode final : public Transcoder {
public:
    explicit UnicodeToUnicode(UnitOrder order) : Transcoder({kUnicodeBlockSize, 1, 0, kUtf16Mark}), order_(order) {}

    KernelResult Convert(const std::uint8_t* in, std::size_t length, bool atEnd, std::uint8_t* out) override {
        const std::size_t whole = length - length % 2;
        for (std::size_t i = 0; i < whole / 2; ++i) text::PutUnit(out + 2 * i, text::UnitAt(in, i, order_));
        KernelResult result;
        result.Read = whole;
        result.Written = whole;
        if (atEnd && whole < length) {
            result.Note(whole, ReplacedKind::IllFormed, in[whole]);
            result.Read = length;
        }
        return result;
    }

private:
    UnitOrder order_;
};

// UTF-8 to UTF-8: each well-formed sequence as it is, each ill-formed subpart as U+FFFD.
class Utf8ToUtf8 final : public Transcoder {
public:
    Utf8ToUtf8() : Transcoder({kByteBlockSize, 3, 0, {}}) {}

    KernelResult Convert(const std::uint8_t* in, std::size_t length, bool atEnd, std::uint8_t* out) override {
        KernelResult result;
        std::size_t at = 0, written = 0;
        while (at < length) {
            const text::Utf8Step step = text::ReadUtf8(in + at, length - at, atEnd);
            if (step.Length == 0) break;  // a cut sequence waits for the next buffer
            if (step.WellFormed) {
                std::copy(in + at, in + at + step.Length, out + written);
                written += step.Length;
            } else {
                result.Note(at, ReplacedKind::IllFormed, in[at]);
                written += text::PutUtf8(out + written, text::kReplacementCharacter);
            }
            at += step.Length;
        }
        result.Read = at;
        result.Written = written;
        return result;
    }
};

}  // namespace

std::unique_ptr<Transcoder> MakeUnicodeSourceTranscoder(const ConversionMaps& maps, UnitOrder order) {
    switch (maps.Direction) {
    case ConversionDirection::UnicodeToUtf8: return std::make_unique<UnicodeToUtf8>(order);
    case ConversionDirection::Utf8ToByte: return std::make_unique<Utf8ToByte>(maps);
    case ConversionDirection::Utf8ToUnicode: return std::make_unique<Utf8ToUnicode>();
    case ConversionDirection::UnicodeToUnicode: return std::make_unique<UnicodeToUnicode>(order);
    case ConversionDirection::Utf8ToUtf8: return std::make_unique<Utf8ToUtf8>();
    default: return std::make_unique<UnicodeToByte>(maps, order);
    }
}

}  // namespace vkt
