// --repair on the command line: the catalogue's sets that the search for mis-read text takes,
// what it finds in a source, and the finding in the words of standard error and --detect.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Catalogue.h"
#include "charsets/DataFolders.h"
#include "conversion/RepairedSource.h"
#include "detection/MojibakeSearch.h"
#include "io/FileSystem.h"

namespace vkt {

class RepairCatalogue {
public:
    // The catalogue's 8-bit sets, UTF-8 and UNICODE; tables that cannot be read are left out.
    RepairCatalogue(FileSystem& files, const DataFolders& folders, const Catalogue& catalogue);

    const MojibakeSearch& Search() const { return search_; }
    // The set a catalogue entry names, as the sample and the source are read in it.
    const DetectableSet* SetOf(const std::string& entry) const;
    // "UTF-8 text that had been read as cp1251 (2 steps undone)", the sets named as -f takes them.
    std::string Describe(const RepairPlan& plan) const;

private:
    std::vector<DetectableSet> sets_;
    MojibakeSearch search_;
};

struct SourceRepair {
    RepairPlan Plan;
    const DetectableSet* Set = nullptr;  // the source's own set
};

// What a repair undoes in the file read in the set of sourceEntry; nullopt when it has nothing
// to repair or cannot be read.
std::optional<SourceRepair> FindSourceRepair(const RepairCatalogue& repair, FileSystem& files,
                                             const std::string& path, const std::string& sourceEntry);

// The finding as a message: "repaired: ..." for the whole text, "repaired N lines: ..." by line.
std::string RepairMessage(const RepairCatalogue& repair, const RepairPlan& plan, std::size_t linesRepaired);

// The finding as --detect gives it: "--repair would undo: ...", "--repair would undo in N lines: ...".
std::string RepairProposal(const RepairCatalogue& repair, const RepairPlan& plan);

}  // namespace vkt
