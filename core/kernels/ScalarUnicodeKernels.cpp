// The scalar kernels of the directions that read or write UTF-8, and of the scans for
// replaced characters in the table directions.
#include <cstring>

#include "text/Unicode.h"
#include "kernels/UnicodeKernels.h"

namespace vkt::kernels::scalar {

using namespace text;

// Packs the forms by moving on only by each one's length. Since four bytes are stored each time,
// out needs room for four bytes from the start of the last character, even if that character takes
// one.
std::size_t TranslateToUtf8(const std::uint8_t* in, std::size_t length, std::uint8_t* out, const Utf8Table& table) {
    std::uint8_t* const start = out;
    for (std::size_t k = 0; k < length; ++k) {
        // Four bytes are stored whatever the length; the next character overwrites the rest.
        std::memcpy(out, table.Bytes[in[k]].data(), 4);
        out += table.Length[in[k]];
    }
    return static_cast<std::size_t>(out - start);
}

KernelResult ScanFlaggedBytes(const std::uint8_t* in, std::size_t length, const CodeFlags& flags) {
    KernelResult result;
    bool any = false;
    // A table without a single flag can give no notes, so the text is then not read at all.
    for (const bool flag : flags) any = any || flag;
    if (!any) return result;
    for (std::size_t k = 0; k < length; ++k) {
        if (flags[in[k]]) result.Note(k, ReplacedKind::Unmapped, in[k]);
    }
    return result;
}

// Only looks, and writes no output. An odd last byte is ignored because the halved length rounds
// down, and the offsets noted are in bytes, hence 2 * i.
KernelResult ScanReplacedUnits(const std::uint8_t* in, std::size_t length, const UnitIndex& index, UnitOrder order) {
    KernelResult result;
    const std::size_t count = length / 2;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint16_t unit = UnitAt(in, i, order);
        if (index.IsReplaced(unit)) result.Note(2 * i, ReplacedKind::Unmapped, unit);
    }
    return result;
}


// Writes one byte per character or ill-formed step. Read and Written tell the caller how far it
// got, which may be short of length.
KernelResult Utf8ToBytes(const std::uint8_t* in, std::size_t length, bool atEnd, std::uint8_t* out,
                         const UnitIndex& index, std::uint8_t defaultChar) {
    KernelResult result;
    std::size_t k = 0, o = 0;
    while (k < length) {
        if (in[k] < 0x80) {
            out[o++] = index.Byte[in[k]];
            if (index.IsReplaced(in[k])) result.Note(k, ReplacedKind::Unmapped, in[k]);
            ++k;
            continue;
        }
        const Utf8Step step = ReadUtf8(in + k, length - k, atEnd);
        // A step of length 0 would never move k on, so the loop must end here; the bytes from k
        // stay unread.
        if (step.Length == 0) break;
        if (!step.WellFormed) {
            result.Note(k, ReplacedKind::IllFormed, in[k]);
            out[o++] = defaultChar;
        } else if (step.Scalar > 0xFFFF || index.IsReplaced(step.Scalar)) {
            result.Note(k, ReplacedKind::Unmapped, step.Scalar);
            // The index is asked only about scalars up to FFFF. One above that gets defaultChar,
            // while a replaced one still takes the byte the index holds for it.
            out[o++] = step.Scalar > 0xFFFF ? defaultChar : index.Byte[step.Scalar];
        } else {
            out[o++] = index.Byte[step.Scalar];
        }
        k += step.Length;
    }
    result.Read = k;
    result.Written = o;
    return result;
}

// An ASCII byte becomes two bytes and a four-byte character becomes two units, so out may need 2 *
// length bytes.
KernelResult Utf8ToUnits(const std::uint8_t* in, std::size_t length, bool atEnd, std::uint8_t* out) {
    KernelResult result;
    std::size_t k = 0, o = 0;
    while (k < length) {
        if (in[k] < 0x80) {
            PutUnit(out + o, in[k++]);
            o += 2;
            continue;
        }
        const Utf8Step step = ReadUtf8(in + k, length - k, atEnd);
        if (step.Length == 0) break;
        std::uint32_t scalar = step.Scalar;
        if (!step.WellFormed) {
            result.Note(k, ReplacedKind::IllFormed, in[k]);
            scalar = kReplacementCharacter;
        }
        if (scalar > 0xFFFF) {
            // Scalar 1F600 less 10000 is F600: its upper bits, 3D, give D83D and its lower ten
            // bits, 200, give DE00.
            PutUnit(out + o, 0xD800 + ((scalar - 0x10000) >> 10));
            PutUnit(out + o + 2, 0xDC00 + ((scalar - 0x10000) & 0x3FF));
            o += 4;
        } else {
            PutUnit(out + o, scalar);
            o += 2;
        }
        k += step.Length;
    }
    result.Read = k;
    result.Written = o;
    return result;
}

KernelResult UnitsToUtf8(const std::uint8_t* in, std::size_t length, bool atEnd, std::uint8_t* out, UnitOrder order) {
    KernelResult result;
    const std::size_t count = length / 2;
    std::size_t i = 0, o = 0;
    while (i < count) {
        const std::uint32_t unit = UnitAt(in, i, order);
        if (!IsSurrogate(unit)) {
            o += PutUtf8(out + o, unit);
            ++i;
            continue;
        }
        // Read then ends before this unit, so the caller can pass it again together with what
        // comes next.
        if (IsHighSurrogate(unit) && i + 1 == count && !atEnd) break;  // its partner may follow
        if (IsHighSurrogate(unit) && i + 1 < count && IsLowSurrogate(UnitAt(in, i + 1, order))) {
            o += PutUtf8(out + o, CombineSurrogates(unit, UnitAt(in, i + 1, order)));
            i += 2;
            continue;
        }
        // Reached by a low surrogate without a high one before it, or a high one without a low one
        // after it. Only this unit is consumed, so the next is judged on its own: D800 0041 gives
        // a replacement character and then A.
        result.Note(2 * i, ReplacedKind::IllFormed, unit);
        o += PutUtf8(out + o, kReplacementCharacter);
        ++i;
    }
    result.Read = 2 * i;
    // Half a unit is left over. For length 5, two units are read and the byte at offset 4 is noted
    // and replaced, making Read 5. Without atEnd the odd byte stays unread.
    if (atEnd && i == count && length % 2 == 1) {
        result.Note(length - 1, ReplacedKind::IllFormed, in[length - 1]);
        o += PutUtf8(out + o, kReplacementCharacter);
        result.Read = length;
    }
    result.Written = o;
    return result;
}

}  // namespace vkt::kernels::scalar
