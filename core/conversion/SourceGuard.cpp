#include "conversion/SourceGuard.h"

#include "detection/ReadingCheck.h"

namespace vkt {

std::string GuardQuestion(const GuardTexts& texts, const GuardFinding& finding) {
    const std::string lineBreak = kMessageLineBreak;
    return texts.ReadsAs + lineBreak + "\"" + finding.ReadsAs + "\"" + lineBreak + texts.NotAs + lineBreak + "\"" +
           finding.Named + "\"." + lineBreak + texts.ConvertAnyway;
}

SourceGuard::SourceGuard(FileSystem& files, DataFolders folders, std::vector<std::string> entries)
    : files_(files), folders_(std::move(folders)), entries_(std::move(entries)) {}

std::optional<GuardFinding> SourceGuard::Check(const std::string& sourceName, const CharSet& sourceSet) {
    if (!detector_) {
        std::vector<DetectableSet> sets;
        for (const auto& entry : entries_) {
            if (auto set = LoadDetectableSet(files_, ResolveCharSet(files_, folders_, entry))) sets.push_back(std::move(*set));
        }
        detector_.emplace(std::move(sets));
    }
    const auto sample = ReadDetectionSample(files_, sourceName);
    if (!sample) return std::nullopt;
    const auto readsAs = BetterReadingThan(detector_->Detect(*sample), sourceSet.Entry);
    if (!readsAs) return std::nullopt;
    return GuardFinding{sourceSet.Entry, *readsAs};
}

}  // namespace vkt
