/*
 * Judges a sample of a source before its conversion and returns a finding when the sample does not
 * fit the set chosen. Check takes its tests in order and stops at the first that settles the
 * matter: text or not, the byte order mark, a better reading in another set, then a text already
 * in the destination set. The tests share two caches, few_ for one pair of sets and all_ for the
 * whole catalogue, which is preferred once loaded. Both are filled while checking, so even a check
 * without a finding can change the guard.
 */
#include "conversion/SourceGuard.h"

#include <algorithm>

#include "detection/ReadingCheck.h"

namespace vkt {

std::string GuardQuestion(const GuardTexts& texts, const GuardFinding& finding) {
    const std::string lineBreak = kMessageLineBreak;
    // A NotText finding has an empty ReadsAs, so it must leave before the descriptions are looked
    // up. The other two trips share one wording.
    if (finding.Trip == GuardTrip::NotText) return texts.NotText + lineBreak + texts.ConvertAnyway;
    return texts.ReadsAs + lineBreak + "\"" + EntryDescription(finding.ReadsAs) + "\"" + lineBreak + texts.NotAs +
           lineBreak + "\"" + EntryDescription(finding.Named) + "\"." + lineBreak + texts.ConvertAnyway;
}

SourceGuard::SourceGuard(FileSystem& files, DataFolders folders, std::vector<std::string> entries)
    : SourceGuard(files, std::move(folders), [entries = std::move(entries)] { return entries; }) {}

// The loader keeps a reference to files but its own copy of folders, so the file system must
// outlive the guard.
SourceGuard::SourceGuard(FileSystem& files, DataFolders folders, std::function<std::vector<std::string>()> listEntries)
    : SourceGuard(files, [&files, folders = std::move(folders), listEntries = std::move(listEntries)] {
          return LoadDetectableSets(files, folders, listEntries());
      }) {}

SourceGuard::SourceGuard(FileSystem& files, std::function<std::vector<DetectableSet>()> loadSets)
    : files_(files), loadSets_(std::move(loadSets)) {}

const SourceGuard::Judges& SourceGuard::AllSets() {
    // The loader runs once for the guard's life; tables added afterwards are not seen by this
    // guard.
    if (!all_) all_.emplace(loadSets_());
    return *all_;
}

const SourceGuard::Judges* SourceGuard::FewSets(const CharSet& source, const CharSet& destination) {
    // The line break keeps pairs apart that would otherwise join to the same text, such as AB with
    // C and A with BC.
    const std::string key = source.Entry + '\n' + destination.Entry;
    if (few_ && fewFor_ == key) return &*few_;
    // Emptied before loading, so a failed load leaves no sets behind under the old key and the
    // next call tries again. A pointer returned for an earlier pair is invalid from here on.
    few_.reset();
    std::vector<DetectableSet> sets{BuiltInSet(std::string(kUtf8SetName), TextForm::Utf8),
                                    BuiltInSet(std::string(kUnicodeSetName), TextForm::Utf16)};
    for (const CharSet* set : {&source, &destination}) {
        if (set->IsBuiltIn()) continue;
        auto loaded = LoadDetectableSet(files_, *set);
        if (!loaded) return nullptr;
        const auto sameName = [&](const DetectableSet& held) { return held.Name == loaded->Name; };
        // Source and destination may be the same table, which must be held once: that gives three
        // sets, two different tables give four.
        if (std::none_of(sets.begin(), sets.end(), sameName)) sets.push_back(std::move(*loaded));
    }
    fewFor_ = key;
    return &few_.emplace(std::move(sets));
}

std::optional<GuardFinding> SourceGuard::Check(const std::string& sourceName, const CharSet& sourceSet) {
    return Check(sourceName, sourceSet, sourceSet);
}

std::optional<GuardFinding> SourceGuard::Check(const std::string& sourceName, const CharSet& sourceSet,
                                               const CharSet& destinationSet) {
    const auto sample = ReadDetectionSample(files_, sourceName);
    if (!sample) return std::nullopt;
    // The test on the left needs no sets, so the catalogue is loaded here only for a suspicious
    // sample.
    if (MayNotBeText(*sample) && AllSets().Detector.Detect(*sample).Kind == SampleKind::NotText) {
        return GuardFinding{sourceSet.Entry, {}, GuardTrip::NotText};
    }
    // UTF-16 big-endian is judged as UNICODE, which reads either order by its mark or its zero
    // bytes; a mark FF FE says little-endian.
    const bool bigEndian = sourceSet.Entry == kUtf16BeSetName;
    if (bigEndian && sample->starts_with("\xFF\xFE")) {
        return GuardFinding{sourceSet.Entry, std::string(kUnicodeSetName), GuardTrip::OtherSet};
    }
    const std::string named = bigEndian ? std::string(kUnicodeSetName) : sourceSet.Entry;
    if (PlausibleWithoutRanking(*sample, named)) return std::nullopt;
    if (auto other = OtherReading(*sample, named, sourceSet, destinationSet)) return other;
    // The two-argument Check passes the source set twice and so ends here, without the test for a
    // second conversion.
    if (destinationSet.Entry == sourceSet.Entry || bigEndian) return std::nullopt;
    // The few sets hold the two, unless every set was read already.
    const Judges* judges = all_ ? &*all_ : FewSets(sourceSet, destinationSet);
    return judges == nullptr ? std::nullopt : AlreadyConverted(*judges, *sample, named, destinationSet.Entry);
}

// Another set reads the sample far better than the named one. The catalogue's tables are read
// only when the few sets cannot rule that out.
std::optional<GuardFinding> SourceGuard::OtherReading(std::string_view sample, const std::string& named,
                                                      const CharSet& source, const CharSet& destination) {
    if (!all_) {
        const Judges* few = FewSets(source, destination);
        // When FewSets returns null, nothing is ruled out and the whole catalogue decides.
        if (few != nullptr && NoTableCouldReadBetter(few->Detector, sample, named)) return std::nullopt;
    }
    const CharSetDetector& detector = AllSets().Detector;
    if (NoBetterReadingPossible(detector, sample, named)) return std::nullopt;
    const auto readsAs = BetterReadingThan(detector.Detect(sample), named);
    if (!readsAs) return std::nullopt;
    // Between two code tables, the file converted before.
    const bool converted = *readsAs == destination.Entry && destination.Entry != source.Entry &&
                           !IsBuiltInSet(*readsAs) && !IsBuiltInSet(source.Entry);
    // For a conversion from table A to table B, a sample that reads as B is AlreadyConverted,
    // while one that reads as a third table C is OtherSet. A built-in set on either side also
    // gives OtherSet, even when it is the destination.
    return GuardFinding{source.Entry, *readsAs, converted ? GuardTrip::AlreadyConverted : GuardTrip::OtherSet};
}

std::optional<GuardFinding> SourceGuard::AlreadyConverted(const Judges& judges, std::string_view sample,
                                                          const std::string& named, const std::string& destination) {
    const auto setNamed = [&](const std::string& name) -> const DetectableSet* {
        const auto found = std::find_if(judges.Sets.begin(), judges.Sets.end(),
                                        [&](const DetectableSet& set) { return set.Name == name; });
        return found == judges.Sets.end() ? nullptr : &*found;
    };
    const DetectableSet* source = setNamed(named);
    const DetectableSet* target = setNamed(destination);
    // Either set can be absent from the judges, for example when the catalogue's list lacks it;
    // without both there is nothing to compare and no finding.
    if (source == nullptr || target == nullptr) return std::nullopt;
    if (!ReadsAsAlreadyConverted(judges.Detector, sample, *source, *target)) return std::nullopt;
    return GuardFinding{named, destination, GuardTrip::AlreadyConverted};
}

}  // namespace vkt
