// The guard before converting: does the source read as text in the set named for it? It reads
// the sample that detection reads, once, and ranks the installed sets for it; the model's
// verdict (detection/ReadingCheck.h) trips only on near-certain mistakes, such as UTF-8 text
// named as a DOS page, a file converted a second time, or a file that is no text at all. The
// command line refuses or warns, the window asks.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "charsets/CharSet.h"
#include "charsets/DataFolders.h"
#include "conversion/MessageTexts.h"
#include "detection/Detection.h"
#include "io/FileSystem.h"

namespace vkt {

enum class GuardTrip {
    OtherSet,          // the source reads as text in ReadsAs, not in the set named
    AlreadyConverted,  // it reads at least as well in the destination set (ReadsAs), and differently
    NotText,           // no set reads it as text: NUL bytes or controls that no text holds
};

struct GuardFinding {
    std::string Named;    // catalogue entries: the set named for the source
    std::string ReadsAs;  // and the set it reads as (empty for NotText)
    GuardTrip Trip = GuardTrip::OtherSet;
};

// The window's question: the set the source reads as, the set chosen, and whether to convert
// anyway; the sets by their descriptions, each between double quotes on a line of its own. A
// source that is not text is said to be so.
std::string GuardQuestion(const GuardTexts& texts, const GuardFinding& finding);

class SourceGuard {
public:
    // The sets are the catalogue's entries, resolved in the folders; their tables are read
    // at the first check that needs them.
    SourceGuard(FileSystem& files, DataFolders folders, std::vector<std::string> entries);
    // The entries are asked for at the first check that needs them (say, by listing the
    // tables folder): a source of ASCII alone needs no set at all.
    SourceGuard(FileSystem& files, DataFolders folders, std::function<std::vector<std::string>()> listEntries);
    // The sets are loaded at the first check that needs them, however the caller reads them.
    SourceGuard(FileSystem& files, std::function<std::vector<DetectableSet>()> loadSets);

    // nullopt when the source reads plausibly in its set, or cannot be read (the conversion
    // then reports that itself).
    std::optional<GuardFinding> Check(const std::string& sourceName, const CharSet& sourceSet);
    // The same, and whether the source reads as already converted into the destination set.
    std::optional<GuardFinding> Check(const std::string& sourceName, const CharSet& sourceSet,
                                      const CharSet& destinationSet);

private:
    // Sets and the detector that ranks them.
    struct Judges {
        explicit Judges(std::vector<DetectableSet> sets) : Sets(sets), Detector(std::move(sets)) {}
        std::vector<DetectableSet> Sets;
        CharSetDetector Detector;
    };
    const Judges& AllSets();
    // The named set, the destination's and the Unicode forms, enough for most correctly named
    // sources (see NoTableCouldReadBetter); null when a table of the two cannot be read.
    const Judges* FewSets(const CharSet& source, const CharSet& destination);
    std::optional<GuardFinding> OtherReading(std::string_view sample, const std::string& named, const CharSet& source,
                                             const CharSet& destination);
    std::optional<GuardFinding> AlreadyConverted(const Judges& judges, std::string_view sample, const std::string& named,
                                                 const std::string& destination);

    FileSystem& files_;
    std::function<std::vector<DetectableSet>()> loadSets_;
    std::optional<Judges> all_;
    std::optional<Judges> few_;
    std::string fewFor_;  // the source's and the destination's entries the few sets are of
};

}  // namespace vkt
