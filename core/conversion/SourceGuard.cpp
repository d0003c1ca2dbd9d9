#include "conversion/SourceGuard.h"

#include "detection/ReadingCheck.h"

namespace vkt {

std::string GuardQuestion(const GuardTexts& texts, const GuardFinding& finding) {
    const std::string lineBreak = kMessageLineBreak;
    return texts.ReadsAs + lineBreak + "\"" + finding.ReadsAs + "\"" + lineBreak + texts.NotAs + lineBreak + "\"" +
           finding.Named + "\"." + lineBreak + texts.ConvertAnyway;
}

SourceGuard::SourceGuard(FileSystem& files, DataFolders folders, std::vector<std::string> entries)
    : SourceGuard(files, std::move(folders), [entries = std::move(entries)] { return entries; }) {}

SourceGuard::SourceGuard(FileSystem& files, DataFolders folders, std::function<std::vector<std::string>()> listEntries)
    : files_(files), folders_(std::move(folders)), listEntries_(std::move(listEntries)) {}

std::optional<GuardFinding> SourceGuard::Check(const std::string& sourceName, const CharSet& sourceSet) {
    const auto sample = ReadDetectionSample(files_, sourceName);
    if (!sample || PlausibleWithoutRanking(*sample, sourceSet.Entry)) return std::nullopt;
    if (!detector_) detector_.emplace(LoadDetectableSets(files_, folders_, listEntries_()));
    const auto readsAs = BetterReadingThan(detector_->Detect(*sample), sourceSet.Entry);
    if (!readsAs) return std::nullopt;
    return GuardFinding{sourceSet.Entry, *readsAs};
}

}  // namespace vkt
