// Unicode's canonical decompositions and combining classes, as tools/make-canonical writes
// them into CanonicalData.cpp; read through CanonicalComposition.h.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vkt::text {

// One step of a canonical decomposition: Composite is First followed by Second (0 when the
// composite stands for one other character). Sorted by Composite.
struct CanonicalDecomposition {
    char32_t Composite;
    char32_t First;
    char32_t Second;
};

// A pair that canonical composition makes into Composite. Sorted by First, then Second.
struct CanonicalComposition {
    char32_t First;
    char32_t Second;
    char32_t Composite;
};

// Code points First to Last share the combining class Class (never 0). Sorted.
struct CombiningClassRun {
    char32_t First;
    char32_t Last;
    std::uint8_t Class;
};

extern const CanonicalDecomposition kCanonicalDecompositions[];
extern const std::size_t kCanonicalDecompositionCount;
extern const CanonicalComposition kCanonicalCompositions[];
extern const std::size_t kCanonicalCompositionCount;
extern const CombiningClassRun kCombiningClassRuns[];
extern const std::size_t kCombiningClassRunCount;

}  // namespace vkt::text
