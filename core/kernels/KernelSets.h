// The translation kernels of the three table directions, one set per processor level, and the
// choice among them. Every set gives exactly the bytes of the scalar set, its reference.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "TableLookups.h"

namespace vkt::kernels {

// The bytes of a text that a flag table marks (maps to anything but 0).
struct FlagCount {
    std::size_t Count = 0;
    std::size_t First = 0;  // the offset of the first, when Count > 0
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
};

// The portable reference: one table load per byte or unit.
const KernelSet& ScalarKernelSet();

// Every set this processor runs, the best first; the scalar set is always the last.
std::vector<const KernelSet*> AvailableKernelSets();

// The best set this processor runs.
const KernelSet& BestKernelSet();

}  // namespace vkt::kernels
