/*
 * Translates bytes and 16-bit units with one table load each, and counts flagged bytes and line
 * ends, in plain loops without processor-specific instructions. The loops have the signatures of
 * KernelSet's function pointers, and one constant set lists them in the order of that struct's
 * members. Nothing is kept between calls. The three UTF-8 entries report no bytes read or written,
 * which leaves the whole text to the caller.
 */
#include "kernels/KernelSets.h"

namespace vkt::kernels {
namespace {

void TranslateBytes(const ByteLookup& lookup, const std::uint8_t* input, std::size_t count, std::uint8_t* output) {
    // Each byte is read before its own slot is written, so output may equal input, but an output
    // that begins further inside the input would overwrite bytes not read yet.
    for (std::size_t k = 0; k < count; ++k) output[k] = lookup.Table[input[k]];
}

// Units are written low byte first.
void TranslateToUnits(const UnitLookup& lookup, const std::uint8_t* input, std::size_t count, std::uint8_t* output) {
    for (std::size_t k = 0; k < count; ++k) {
        const std::uint16_t unit = lookup.Units[input[k]];
        output[2 * k] = static_cast<std::uint8_t>(unit & 0xFF);
        output[2 * k + 1] = static_cast<std::uint8_t>(unit >> 8);
    }
}

template <bool highByteFirst>
void TranslateFromUnitsIn(const ReverseIndex& index, const std::uint8_t* input, std::size_t count,
                          std::uint8_t* output) {
    for (std::size_t k = 0; k < count; ++k) {
        const unsigned first = input[2 * k], second = input[2 * k + 1];
        // The bytes 41 00 make unit 0041 with the low byte first and 4100 with the high byte
        // first.
        const unsigned unit = highByteFirst ? (first << 8 | second) : (second << 8 | first);
        output[k] = index[unit];
    }
}

void TranslateFromUnits(const ReverseLookup& lookup, const std::uint8_t* input, std::size_t count,
                        std::uint8_t* output) {
    if (lookup.HighByteFirst) {
        TranslateFromUnitsIn<true>(*lookup.Index, input, count, output);
    } else {
        TranslateFromUnitsIn<false>(*lookup.Index, input, count, output);
    }
}

FlagCount CountFlagged(const ByteLookup& flags, const std::uint8_t* input, std::size_t count) {
    FlagCount found;
    for (std::size_t k = 0; k < count; ++k) {
        if (flags.Table[input[k]] == 0) continue;
        // The count is 0 only before the first marked byte, so First is set once and keeps that
        // offset.
        if (found.Count++ == 0) found.First = k;
    }
    return found;
}

// codeAt(i) gives the i-th code of the text, a byte or a unit.
template <class CodeAt>
LineEnds CountLineEndsOf(std::size_t count, CodeAt codeAt) {
    LineEnds found;
    for (std::size_t k = 0; k < count; ++k) {
        const unsigned code = codeAt(k);
        if (code != '\n' && code != '\r') continue;
        found.After = k + 1;
        // For CR LF LF the CR is passed over and both LFs count, giving Count 2 and After 3. A CR
        // as the last code counts, and testing for the end first keeps codeAt inside the text.
        if (code == '\n' || k + 1 == count || codeAt(k + 1) != '\n') ++found.Count;
    }
    return found;
}

LineEnds CountLineEnds(const std::uint8_t* input, std::size_t count) {
    return CountLineEndsOf(count, [input](std::size_t k) { return unsigned{input[k]}; });
}

LineEnds CountUnitLineEnds(const std::uint8_t* input, std::size_t count, bool highByteFirst) {
    const std::size_t high = highByteFirst ? 0 : 1;
    return CountLineEndsOf(count, [input, high](std::size_t k) {
        // high is 0 or 1, so 1 - high is the offset of the low byte. Whole units are compared, so
        // 010A is no line end.
        return unsigned{input[2 * k + high]} << 8 | input[2 * k + 1 - high];
    });
}

// The scalar UTF-8 kernels are in ScalarUnicodeKernels.cpp, called by the caller for
// whatever a set leaves: here nothing is done a vector at a time.
Progress BytesToUtf8(const Utf8Lookup&, const std::uint8_t*, std::size_t, std::uint8_t*) { return {}; }
Progress Utf8ToUnits(const std::uint8_t*, std::size_t, std::uint8_t*) { return {}; }
Progress UnitsToUtf8(const std::uint8_t*, std::size_t, bool, std::uint8_t*) { return {}; }

constexpr KernelSet kScalar{"scalar",      TranslateBytes,    TranslateToUnits, TranslateFromUnits, CountFlagged,
                            CountLineEnds, CountUnitLineEnds, BytesToUtf8,      Utf8ToUnits,        UnitsToUtf8};

}  // namespace

const KernelSet& ScalarKernelSet() { return kScalar; }

}  // namespace vkt::kernels
