// The public kernels: what a kernel set does a vector at a time, the rest by the scalar versions.
#include "kernels/UnicodeKernels.h"

#include <algorithm>

#include "text/Unicode.h"

namespace vkt::kernels {

using namespace text;
namespace {

// What a set leaves is converted by the scalar kernel a stretch at a time, after which the set
// tries again; a stretch after which the set could not start doubles the next one, so that a
// text the set does not take costs few tries.
constexpr std::size_t kFirstStretch = 64;
constexpr std::size_t kLongestStretch = 4096;

void AddReplacements(KernelResult& into, const KernelResult& part, std::size_t offset) {
    if (part.Replaced == 0) return;
    if (into.Replaced == 0) {
        into.First = offset + part.First;
        into.FirstKind = part.FirstKind;
        into.FirstValue = part.FirstValue;
    }
    into.Replaced += part.Replaced;
}

// vector(read, written) and scalar(read, written, length, atEnd) convert from the given
// places; both give a KernelResult with its own offsets.
template <class Vector, class Scalar>
KernelResult Alternate(std::size_t length, bool atEnd, Vector vector, Scalar scalar) {
    KernelResult result;
    std::size_t stretch = kFirstStretch;
    while (result.Read < length) {
        const KernelResult fast = vector(result.Read, result.Written);
        AddReplacements(result, fast, result.Read);
        result.Read += fast.Read;
        result.Written += fast.Written;
        stretch = fast.Read > 0 ? kFirstStretch : std::min(2 * stretch, kLongestStretch);
        const std::size_t rest = length - result.Read;
        if (rest == 0) break;
        const std::size_t part = std::min(stretch, rest);
        const KernelResult slow = scalar(result.Read, result.Written, part, part == rest && atEnd);
        AddReplacements(result, slow, result.Read);
        result.Read += slow.Read;
        result.Written += slow.Written;
        if (part == rest && slow.Read < part) break;  // a cut sequence waits for the next buffer
    }
    return result;
}

KernelResult Done(Progress progress) {
    KernelResult result;
    result.Read = progress.Read;
    result.Written = progress.Written;
    return result;
}

}  // namespace

Utf8Lookup MakeUtf8Lookup(const Utf8Table& table) {
    ByteTable leads{}, trails{};
    for (std::size_t code = 0; code < 256; ++code) {
        leads[code] = table.Bytes[code][0];
        trails[code] = table.Bytes[code][1];
    }
    return {MakeByteLookup(leads), MakeByteLookup(trails)};
}

Utf8ByteLookups MakeUtf8ByteLookups(const UnitIndex& index, const std::array<std::uint16_t, 256>& tableUnits) {
    std::array<std::uint8_t, 512> units{};
    for (std::size_t code = 0; code < 256; ++code) PutUnit(units.data() + 2 * code, tableUnits[code]);
    return {MakeReverseLookup(index.Byte, units.data(), 256, false), MakeByteLookup(ReplacementBytes(index))};
}

std::size_t TranslateToUtf8(const KernelSet& set, const Utf8Lookup& lookup, const std::uint8_t* in, std::size_t length,
                            std::uint8_t* out, const Utf8Table& table) {
    const auto vector = [&](std::size_t read, std::size_t written) {
        return Done(set.BytesToUtf8(lookup, in + read, length - read, out + written));
    };
    const auto scalar = [&](std::size_t read, std::size_t written, std::size_t part, bool) {
        return Done({part, scalar::TranslateToUtf8(in + read, part, out + written, table)});
    };
    return Alternate(length, true, vector, scalar).Written;
}

KernelResult ScanFlaggedBytes(const KernelSet& set, const ByteLookup& flags, const std::uint8_t* in, std::size_t length) {
    KernelResult result;
    const auto none = [](const ByteLookup::Half& half) { return half.Shape == ByteLookup::Form::Constant && half.Value == 0; };
    if (none(flags.Lower) && none(flags.Upper)) return result;
    const FlagCount found = set.CountFlagged(flags, in, length);
    if (found.Count == 0) return result;
    result.Replaced = found.Count;
    result.First = found.First;
    result.FirstKind = ReplacedKind::Unmapped;
    result.FirstValue = in[found.First];
    return result;
}

// A replaced unit always becomes one of the suspect bytes, so a piece whose translation has
// none of them has no replaced unit; the few pieces that do are read unit by unit.
KernelResult ScanReplacedUnits(const KernelSet& set, const ByteLookup& suspects, const std::uint8_t* in,
                               std::size_t length, const std::uint8_t* translated, const UnitIndex& index,
                               UnitOrder order) {
    constexpr std::size_t kPiece = 2048;
    const std::size_t count = length / 2;
    KernelResult result;
    for (std::size_t k = 0; k < count; k += kPiece) {
        const std::size_t units = std::min(kPiece, count - k);
        if (set.CountFlagged(suspects, translated + k, units).Count == 0) continue;
        const KernelResult piece = scalar::ScanReplacedUnits(in + 2 * k, 2 * units, index, order);
        if (piece.Replaced == 0) continue;
        if (result.Replaced == 0) {
            result.First = 2 * k + piece.First;
            result.FirstKind = piece.FirstKind;
            result.FirstValue = piece.FirstValue;
        }
        result.Replaced += piece.Replaced;
    }
    return result;
}

ByteTable ReplacementBytes(const UnitIndex& index) {
    ByteTable bytes{};
    for (std::uint32_t unit = 0; unit < 65536; ++unit) {
        if (index.IsReplaced(unit)) bytes[index.Byte[unit]] = 1;
    }
    return bytes;
}

ByteTable FlagBytes(const CodeFlags& flags) {
    ByteTable bytes{};
    for (std::size_t code = 0; code < 256; ++code) bytes[code] = flags[code] ? 1 : 0;
    return bytes;
}

// Plain UTF-8 goes a piece at a time to units and through the reverse lookup; a piece whose
// bytes include one that a replaced character becomes is done again by the scalar kernel,
// which tells the replacements apart from characters that the table maps to the same byte.
KernelResult Utf8ToBytes(const KernelSet& set, const Utf8ByteLookups& lookups, const std::uint8_t* in,
                         std::size_t length, bool atEnd, std::uint8_t* out, const UnitIndex& index,
                         std::uint8_t defaultChar) {
    constexpr std::size_t kPiece = 4096;
    constexpr std::size_t kWidest = 65;  // a set stops this close to a piece's end at most
    std::array<std::uint8_t, 2 * kPiece> units;
    const auto vector = [&](std::size_t read, std::size_t written) {
        KernelResult done;
        for (;;) {
            const std::size_t piece = std::min(kPiece, length - read - done.Read);
            const std::uint8_t* const from = in + read + done.Read;
            std::uint8_t* const to = out + written + done.Written;
            const Progress plain = set.Utf8ToUnits(from, piece, units.data());
            const std::size_t count = plain.Written / 2;
            set.TranslateFromUnits(lookups.Reverse, units.data(), count, to);
            if (set.CountFlagged(lookups.Suspects, to, count).Count > 0) {
                AddReplacements(done, scalar::Utf8ToBytes(from, plain.Read, false, to, index, defaultChar), done.Read);
            }
            done.Read += plain.Read;
            done.Written += count;
            if (piece < kPiece || plain.Read + kWidest <= piece) return done;
        }
    };
    const auto scalar = [&](std::size_t read, std::size_t written, std::size_t part, bool partAtEnd) {
        return scalar::Utf8ToBytes(in + read, part, partAtEnd, out + written, index, defaultChar);
    };
    return Alternate(length, atEnd, vector, scalar);
}

KernelResult Utf8ToUnits(const KernelSet& set, const std::uint8_t* in, std::size_t length, bool atEnd, std::uint8_t* out) {
    const auto vector = [&](std::size_t read, std::size_t written) {
        return Done(set.Utf8ToUnits(in + read, length - read, out + written));
    };
    const auto scalar = [&](std::size_t read, std::size_t written, std::size_t part, bool partAtEnd) {
        return scalar::Utf8ToUnits(in + read, part, partAtEnd, out + written);
    };
    return Alternate(length, atEnd, vector, scalar);
}

KernelResult UnitsToUtf8(const KernelSet& set, const std::uint8_t* in, std::size_t length, bool atEnd, std::uint8_t* out,
                         UnitOrder order) {
    const auto vector = [&](std::size_t read, std::size_t written) {
        return Done(set.UnitsToUtf8(in + read, (length - read) / 2, order == UnitOrder::HighByteFirst, out + written));
    };
    const auto scalar = [&](std::size_t read, std::size_t written, std::size_t part, bool partAtEnd) {
        return scalar::UnitsToUtf8(in + read, part, partAtEnd, out + written, order);
    };
    return Alternate(length, atEnd, vector, scalar);
}

}  // namespace vkt::kernels
