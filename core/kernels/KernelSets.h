// The room kernels/ holds the loops that touch every byte of a conversion: the translation
// kernels of the three table directions and the UTF-8 and UTF-16 kernels, one set per
// processor level behind one choice, each with a scalar reference that tests and the fuzz
// targets compare it with. It imports only text/ (the single Unicode steps).
//
// This header: the translation kernels, one set per processor level, and the choice among
// them. Every set gives exactly the bytes of the scalar set, its reference.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "kernels/TableLookups.h"

namespace vkt::kernels {

// The bytes of a text that a flag table marks (maps to anything but 0).
struct FlagCount {
    std::size_t Count = 0;
    std::size_t First = 0;  // the offset of the first, when Count > 0
};

// The line ends of a text: each LF, each CR not followed by an LF (a CR LF counts once, at its
// LF), and where the text after the last one begins (0 when there is none).
struct LineEnds {
    std::size_t Count = 0;
    std::size_t After = 0;
};

// How far a kernel got: the bytes it read from the input and wrote to the output.
struct Progress {
    std::size_t Read = 0;
    std::size_t Written = 0;
};

// The UTF-8 form of each code of an 8-bit table: its first byte (below 80 exactly for a form
// of one byte, C0 to DF for one of two) and its second byte.
struct Utf8Lookup {
    ByteLookup Leads, Trails;
};

struct KernelSet {
    std::string_view Name;
    // count bytes to count bytes; output may be input.
    void (*TranslateBytes)(const ByteLookup& lookup, const std::uint8_t* input, std::size_t count,
                           std::uint8_t* output);
    // count bytes to count UTF-16LE units (2 * count bytes).
    void (*TranslateToUnits)(const UnitLookup& lookup, const std::uint8_t* input, std::size_t count,
                             std::uint8_t* output);
    // count units (2 * count bytes, in the lookup's order) to count bytes.
    void (*TranslateFromUnits)(const ReverseLookup& lookup, const std::uint8_t* input, std::size_t count,
                               std::uint8_t* output);
    // The count bytes that flags marks.
    FlagCount (*CountFlagged)(const ByteLookup& flags, const std::uint8_t* input, std::size_t count);
    // The line ends of count bytes (an 8-bit or UTF-8 text), offsets in bytes.
    LineEnds (*CountLineEnds)(const std::uint8_t* input, std::size_t count);
    // The line ends of count units (2 * count bytes; the units 000A and 000D), offsets in units.
    LineEnds (*CountUnitLineEnds)(const std::uint8_t* input, std::size_t count, bool highByteFirst);

    // The UTF-8 kernels convert the text a vector at a time from its start for as long as it is
    // plain (ASCII; in some sets two-byte forms too) and stop before the first vector that is
    // not, or at once (the scalar set): the caller converts the rest. They may store whole
    // vectors past what they report as written, but never more than 2 * count bytes in all.
    // count codes to UTF-8.
    Progress (*BytesToUtf8)(const Utf8Lookup& lookup, const std::uint8_t* input, std::size_t count,
                            std::uint8_t* output);
    // count bytes of UTF-8 to UTF-16LE; stops after a whole character.
    Progress (*Utf8ToUnits)(const std::uint8_t* input, std::size_t count, std::uint8_t* output);
    // count units (2 * count bytes) to UTF-8.
    Progress (*UnitsToUtf8)(const std::uint8_t* input, std::size_t count, bool highByteFirst, std::uint8_t* output);
};

// The portable reference: one table load per byte or unit.
const KernelSet& ScalarKernelSet();

// Every set this processor runs, the best first; the scalar set is always the last.
std::vector<const KernelSet*> AvailableKernelSets();

// The best set this processor runs.
const KernelSet& BestKernelSet();

}  // namespace vkt::kernels
