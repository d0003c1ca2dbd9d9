/*
 * Looks characters up in three sorted constant tables, to take them apart and to join pairs.
 * Decompose expands a character by recursive table steps, then has PutInCanonicalOrder sort the
 * marks by the classes that CombiningClass finds. ComposePair goes the other way, one pair per
 * call. The binary searches rely on the tables' sort order.
 */
#include "text/CanonicalComposition.h"

#include <algorithm>

#include "text/CanonicalData.h"

namespace vkt::text {

std::uint8_t CombiningClass(char32_t c) {
    const CombiningClassRun* end = kCombiningClassRuns + kCombiningClassRunCount;
    const CombiningClassRun* run =
        std::upper_bound(kCombiningClassRuns, end, c, [](char32_t value, const CombiningClassRun& r) { return value < r.First; });
    // The search finds the first run that starts after c, so only the run before it can hold c.
    // U+0041 precedes the first run, and stepping back from there would leave the table.
    if (run == kCombiningClassRuns) return 0;
    --run;
    // c may still lie in the gap after that run.
    return c <= run->Last ? run->Class : 0;
}

std::optional<char32_t> ComposePair(char32_t first, char32_t second) {
    const CanonicalComposition* end = kCanonicalCompositions + kCanonicalCompositionCount;
    const CanonicalComposition* found =
        std::lower_bound(kCanonicalCompositions, end, std::pair{first, second}, [](const CanonicalComposition& c, const auto& key) {
            return std::pair{c.First, c.Second} < key;
        });
    if (found == end || found->First != first || found->Second != second) return std::nullopt;
    return found->Composite;
}

bool ComposesWithLetters(char32_t mark) {
    // Some second characters of pairs are starters, such as U+09BE, and do not count as marks.
    if (CombiningClass(mark) == 0) return false;
    return std::any_of(kCanonicalCompositions, kCanonicalCompositions + kCanonicalCompositionCount,
                       [mark](const CanonicalComposition& c) { return c.Second == mark; });
}

namespace {

// One step after another, the marks in the order the steps give them.
std::u32string DecomposeSteps(char32_t c) {
    const CanonicalDecomposition* end = kCanonicalDecompositions + kCanonicalDecompositionCount;
    const CanonicalDecomposition* found = std::lower_bound(
        kCanonicalDecompositions, end, c, [](const CanonicalDecomposition& d, char32_t value) { return d.Composite < value; });
    if (found == end || found->Composite != c) return std::u32string(1, c);
    // First may be composite itself: U+1EA4 gives U+00C2 U+0301, then U+0041 U+0302 U+0301.
    std::u32string parts = DecomposeSteps(found->First);
    if (found->Second != 0) parts += DecomposeSteps(found->Second);
    return parts;
}

}  // namespace

void PutInCanonicalOrder(std::u32string& text) {
    // Marks are sorted by class within each run of marks; a starter (class 0) ends a run.
    auto runStart = text.begin();
    while (runStart != text.end()) {
        runStart = std::find_if(runStart, text.end(), [](char32_t c) { return CombiningClass(c) != 0; });
        const auto runEnd = std::find_if(runStart, text.end(), [](char32_t c) { return CombiningClass(c) == 0; });
        // Stable, because marks of equal class must keep their order; U+0301 (230) before U+0323
        // (220) is swapped.
        std::stable_sort(runStart, runEnd, [](char32_t a, char32_t b) { return CombiningClass(a) < CombiningClass(b); });
        runStart = runEnd;
    }
}

std::u32string Decompose(char32_t c) {
    std::u32string parts = DecomposeSteps(c);
    PutInCanonicalOrder(parts);
    return parts;
}

}  // namespace vkt::text
