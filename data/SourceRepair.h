// Repair of mis-read text, as the command line and the window ask for it: the catalogue's sets
// that the search takes, and what it finds in a source read in the set of a catalogue entry.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/Catalogue.h"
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

}  // namespace vkt
