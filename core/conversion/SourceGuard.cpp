#include "conversion/SourceGuard.h"

#include <algorithm>

#include "detection/ReadingCheck.h"

namespace vkt {

std::string GuardQuestion(const GuardTexts& texts, const GuardFinding& finding) {
    const std::string lineBreak = kMessageLineBreak;
    if (finding.Trip == GuardTrip::NotText) return texts.NotText + lineBreak + texts.ConvertAnyway;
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

void SourceGuard::LoadSets() {
    if (detector_) return;
    sets_ = loadSets_();
    detector_.emplace(sets_);
}

std::optional<GuardFinding> SourceGuard::Check(const std::string& sourceName, const CharSet& sourceSet) {
    return Check(sourceName, sourceSet, sourceSet);
}

std::optional<GuardFinding> SourceGuard::Check(const std::string& sourceName, const CharSet& sourceSet,
                                               const CharSet& destinationSet) {
    const auto sample = ReadDetectionSample(files_, sourceName);
    if (!sample) return std::nullopt;
    if (MayNotBeText(*sample)) {
        LoadSets();
        if (detector_->Detect(*sample).Kind == SampleKind::NotText) {
            return GuardFinding{sourceSet.Entry, {}, GuardTrip::NotText};
        }
    }
    // UTF-16 big-endian is judged as UNICODE, which reads either order by its mark or its zero
    // bytes; a mark FF FE says little-endian.
    const bool bigEndian = sourceSet.Entry == kUtf16BeSetName;
    if (bigEndian && sample->starts_with("\xFF\xFE")) {
        return GuardFinding{sourceSet.Entry, std::string(kUnicodeSetName), GuardTrip::OtherSet};
    }
    const std::string named = bigEndian ? std::string(kUnicodeSetName) : sourceSet.Entry;
    if (PlausibleWithoutRanking(*sample, named)) return std::nullopt;
    LoadSets();
    if (!NoBetterReadingPossible(*detector_, *sample, named)) {
        if (const auto readsAs = BetterReadingThan(detector_->Detect(*sample), named)) {
            // Between two code tables, the file converted before.
            const bool converted = *readsAs == destinationSet.Entry && destinationSet.Entry != sourceSet.Entry &&
                                   !IsBuiltInSet(*readsAs) && !IsBuiltInSet(sourceSet.Entry);
            return GuardFinding{sourceSet.Entry, *readsAs, converted ? GuardTrip::AlreadyConverted : GuardTrip::OtherSet};
        }
    }
    if (destinationSet.Entry == sourceSet.Entry || bigEndian) return std::nullopt;
    return AlreadyConverted(*sample, named, destinationSet.Entry);
}

std::optional<GuardFinding> SourceGuard::AlreadyConverted(std::string_view sample, const std::string& named,
                                                          const std::string& destination) {
    const auto setNamed = [&](const std::string& name) -> const DetectableSet* {
        const auto found = std::find_if(sets_.begin(), sets_.end(), [&](const DetectableSet& set) { return set.Name == name; });
        return found == sets_.end() ? nullptr : &*found;
    };
    const DetectableSet* source = setNamed(named);
    const DetectableSet* target = setNamed(destination);
    if (source == nullptr || target == nullptr) return std::nullopt;
    if (!ReadsAsAlreadyConverted(*detector_, sample, *source, *target)) return std::nullopt;
    return GuardFinding{named, destination, GuardTrip::AlreadyConverted};
}

}  // namespace vkt
