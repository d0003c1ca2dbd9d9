#include "detection/ReadingCheck.h"

#include <algorithm>

#include "charsets/CharSet.h"

namespace vkt {

std::optional<std::string> BetterReadingThan(const Detection& detection, const std::string& namedSet) {
    if (detection.Kind != SampleKind::Text || detection.Ranked.empty()) return std::nullopt;
    const auto named = std::find_if(detection.Ranked.begin(), detection.Ranked.end(),
                                    [&](const RankedSet& ranked) { return ranked.Name == namedSet; });
    if (named == detection.Ranked.end() || named->Reading == 0) return std::nullopt;
    const RankedSet& best = detection.Ranked.front();
    if (best.Certain) return best.Name;
    // UTF-16 without a mark, or UTF-8 without a character beyond ASCII, proves nothing.
    if (IsBuiltInSet(best.Name)) return std::nullopt;
    const double gap = best.Score - named->Score;
    if (gap < kGuardMargin || gap < kGuardMarginPerByte * static_cast<double>(detection.BeyondAscii)) return std::nullopt;
    if (FormOf(namedSet) == TextForm::Utf8 && named->Faults < kGuardFaults) return std::nullopt;
    return best.Name;
}

}  // namespace vkt
