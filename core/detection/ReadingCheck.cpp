#include "detection/ReadingCheck.h"

#include <algorithm>

#include "charsets/CharSet.h"
#include "detection/DetectableSet.h"
#include "detection/TextCharacters.h"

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

namespace {

// No reading scoring at most othersAtMost is ahead of the named one by the guard's margins.
bool WithinMargins(const ScoreCeiling& ceiling, double othersAtMost) {
    // Sums in another order may differ in their last bits.
    constexpr double kRounding = 1.0;
    const double needed = std::max(kGuardMargin, kGuardMarginPerByte * static_cast<double>(ceiling.BeyondAscii));
    return othersAtMost - ceiling.Named + kRounding < needed;
}

}  // namespace

bool NoBetterReadingPossible(const CharSetDetector& detector, std::string_view sample, const std::string& namedSet) {
    const auto ceiling = detector.CeilingOfOthers(sample, namedSet);
    return ceiling && WithinMargins(*ceiling, ceiling->OthersAtMost);
}

bool NoTableCouldReadBetter(const CharSetDetector& detector, std::string_view sample, const std::string& namedSet) {
    const auto ceiling = detector.CeilingOfOthers(sample, namedSet);
    if (!ceiling) return false;
    const auto bytes = static_cast<double>(std::min(sample.size(), kDetectionSampleSize));
    return WithinMargins(*ceiling, std::max(ceiling->OthersAtMost, detector.MostPerByte() * bytes));
}

bool PlausibleWithoutRanking(std::string_view sample, const std::string& namedSet) {
    const bool ascii = std::all_of(sample.begin(), sample.end(),
                                   [](char c) { return c > 0 && static_cast<unsigned char>(c) < 0x80; });
    if (ascii) return true;
    if (FormOf(namedSet) != TextForm::Utf8) return false;
    // Well-formed UTF-8 begins with no UTF-16 mark, so no other set is proven; the named set's
    // faults are then all that could challenge it.
    std::size_t faults = 0;
    for (const char32_t c : ReadSampleAs(sample, BuiltInSet(namedSet, TextForm::Utf8))) {
        if (c == kNoCharacter) return false;
        const CharKind kind = ClassifyCharacter(c).Kind;
        if (kind == CharKind::Control || kind == CharKind::Undefined) ++faults;
    }
    return faults < kGuardFaults;
}

bool MayNotBeText(std::string_view sample) {
    return std::any_of(sample.begin(), sample.end(), [](char c) {
        const auto code = static_cast<unsigned char>(c);
        return code < 0x20 && code != '\t' && code != '\n' && code != '\f' && code != '\r' && code != 0x0B &&
               code != 0x1A && code != 0x1B;
    });
}

bool ReadsAsAlreadyConverted(const CharSetDetector& detector, std::string_view sample, const DetectableSet& named,
                             const DetectableSet& destination) {
    const auto source = detector.CeilingOfOthers(sample, named.Name);
    const auto target = detector.CeilingOfOthers(sample, destination.Name);
    // Text of a few letters beyond ASCII may read about as well in both ("verrà" and "verr…"
    // in DOS 850 and cp1252): the destination must read better by more than a close call.
    if (!source || !target || target->Named < source->Named + kAlreadyConvertedMargin) return false;
    const auto first = ReadSampleAs(sample, named);
    const auto second = ReadSampleAs(sample, destination);
    if (first.size() != second.size()) return first != second;
    std::size_t differing = 0;
    for (std::size_t i = 0; i < first.size(); ++i) differing += first[i] != second[i] ? 1u : 0u;
    return differing >= kAlreadyConvertedLeastDiffering;
}

}  // namespace vkt
