// Repair of mis-read text in a conversion: the search finds on the file's sample which
// mis-readings made it (the whole text, or line by line where clean lines stand beside broken
// ones), and the source is then read through a file that gives its text with them undone, block
// by block, so that the conversion run converts the repaired text in every mode without
// knowing of it. The repaired text is handed on as UTF-8, or as UNICODE when the destination
// is UTF-8 itself, so that the run has two different sets to convert between.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "charsets/CharSet.h"
#include "detection/DetectableSet.h"
#include "detection/MojibakeSearch.h"
#include "io/ForwardingFileSystem.h"

namespace vkt {

// What a repair undoes: one chain on the whole text, or, by line, a few chains that each line
// tries in turn (a line takes the first that gives clearly better text, as the search decided).
struct RepairPlan {
    bool ByLine = false;
    std::vector<MisreadingChain> Chains;  // one when the whole text is repaired
    std::size_t SampleLines = 0;          // by line: the lines of the sample it repairs
};

// The sample's text as a repair reads it: in the source set (a Windows code page reads its
// undefined codes 80-9F as C1 controls, see MojibakeSearch.h), cut after its last line end when
// the sample is cut from a longer file, so that no character is cut in two.
std::u32string RepairSampleText(std::string_view sample, const DetectableSet& source);

// The repair the sample's text needs; nullopt when it has nothing to repair.
std::optional<RepairPlan> PlanRepair(const MojibakeSearch& search, std::u32string_view sampleText);

// What was found, in words: "UTF-8 text that had been read as cp1251 (2 steps undone)", the
// sets named by name(position in the search's sets).
std::string DescribeRepair(const RepairPlan& plan, const std::function<std::string(std::size_t)>& name);

// The set a repair hands the repaired text on in: UTF-8, or UNICODE for a UTF-8 destination.
CharSet RepairedTextSet(const CharSet& destination);

// Lines repaired while the text was read, for the message after a conversion by line.
struct RepairCount {
    std::size_t Lines = 0;
};

// A file system that opens one file (the source) as its repaired text in the set that
// RepairedTextSet names (read in its set as RepairSampleText reads it), and passes every other call to the file system below.
class RepairingFileSystem final : public ForwardingFileSystem {
public:
    RepairingFileSystem(FileSystem& files, std::string source, DetectableSet sourceSet, const MojibakeSearch& search,
                        RepairPlan plan, const CharSet& handedOnSet, RepairCount& count);

    FileHandlePtr OpenForReading(const std::string& path) override;

private:
    std::string source_;
    DetectableSet sourceSet_;
    const MojibakeSearch& search_;
    RepairPlan plan_;
    bool handedOnAsUnicode_ = false;
    RepairCount& count_;
};

}  // namespace vkt
