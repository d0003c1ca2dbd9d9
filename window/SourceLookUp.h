// What the source field's tooltip shows of a source file read in a set: its first lines, or,
// when it is text read in the wrong set, what a repair finds and the lines repaired. Worked
// out from inputs of its own, so that it may run off the window's thread.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "data/Catalogue.h"
#include "charsets/DataFolders.h"
#include "io/FileSystem.h"
#include "data/LanguageFile.h"
#include "data/SourceRepair.h"

namespace vkt {

// The source a look-up is for: the name as Convert takes it and the source list's entry.
struct SourceKey {
    std::string Path;
    std::string SetEntry;
    bool operator==(const SourceKey&) const = default;
};

struct SourceLookUpInput {
    SourceKey Source;
    DataFolders Folders;
    Catalogue Sets;
    RepairTexts Texts;
    // Loading every table takes long: a catalogue built before is given again. It is never
    // changed once built, so threads may share it.
    std::shared_ptr<const RepairCatalogue> Repairs;
};

struct FoundRepair {
    SourceRepair Repair;
    std::shared_ptr<const RepairCatalogue> Catalogue;  // that Repair.Set lies in
    std::string Finding;  // "Mis-read text (written in → read as): ..."
};

struct SourceLookUp {
    std::string Preview;  // lines joined by LF; empty for a name that cannot be read
    std::optional<FoundRepair> Repair;
    std::shared_ptr<const RepairCatalogue> Repairs;  // as given, or as the look-up built it
};

SourceLookUp LookUpSource(FileSystem& files, const SourceLookUpInput& input);

}  // namespace vkt
