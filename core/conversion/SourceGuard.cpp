#include "conversion/SourceGuard.h"

#include "detection/ReadingCheck.h"

namespace vkt {

std::string GuardQuestion(const GuardTexts& texts, const GuardFinding& finding) {
    const std::string lineBreak = kMessageLineBreak;
    return texts.ReadsAs + lineBreak + "\"" + EntryDescription(finding.ReadsAs) + "\"" + lineBreak + texts.NotAs +
           lineBreak + "\"" + EntryDescription(finding.Named) + "\"." + lineBreak + texts.ConvertAnyway;
}

SourceGuard::SourceGuard(FileSystem& files, DataFolders folders, std::vector<std::string> entries)
    : SourceGuard(files, std::move(folders), [entries = std::move(entries)] { return entries; }) {}

SourceGuard::SourceGuard(FileSystem& files, DataFolders folders, std::function<std::vector<std::string>()> listEntries)
    : SourceGuard(files, [&files, folders = std::move(folders), listEntries = std::move(listEntries)] {
          return LoadDetectableSets(files, folders, listEntries());
      }) {}

SourceGuard::SourceGuard(FileSystem& files, std::function<std::vector<DetectableSet>()> loadSets)
    : files_(files), loadSets_(std::move(loadSets)) {}

std::optional<GuardFinding> SourceGuard::Check(const std::string& sourceName, const CharSet& sourceSet) {
    const auto sample = ReadDetectionSample(files_, sourceName);
    if (!sample || PlausibleWithoutRanking(*sample, sourceSet.Entry)) return std::nullopt;
    if (!detector_) detector_.emplace(loadSets_());
    if (NoBetterReadingPossible(*detector_, *sample, sourceSet.Entry)) return std::nullopt;
    const auto readsAs = BetterReadingThan(detector_->Detect(*sample), sourceSet.Entry);
    if (!readsAs) return std::nullopt;
    return GuardFinding{sourceSet.Entry, *readsAs};
}

}  // namespace vkt
