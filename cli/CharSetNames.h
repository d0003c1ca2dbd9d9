// Character sets as the command line names them: a built-in set, or a code table of the
// tables folder by its file name with or without ".tab", or by one of its aliases; letter
// case does not count.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/Catalogue.h"
#include "charsets/DataFolders.h"
#include "io/FileSystem.h"

namespace vkt {

// The catalogue entry that the window would show for the named set; nullopt when the
// tables folder has no such set. Names come before aliases, exact names before those that
// differ in letter case.
std::optional<std::string> CatalogueEntryForName(const std::string& name, const Catalogue& catalogue,
                                                 FileSystem& files, const DataFolders& folders);

// The entry of a set named the plainest way, found without listing the tables folder: a
// built-in set by its own name, or a code table by its file name in lower case, with or
// without ".tab" (cp1251, koi8-r.tab). Such a name is the one entry that the catalogue would
// find first for it; nullopt for every other name, which the catalogue then resolves.
std::optional<std::string> EntryForPlainName(const std::string& name, FileSystem& files, const DataFolders& folders);

// The file name without an extension ".tab" in any letter case: the name -f and -t take.
std::string WithoutTableExtension(const std::string& fileName);

struct CharSetListing {
    std::string Name;                  // the name to give to -f and -t
    std::vector<std::string> Aliases;
    std::string Family;                // the tables that pair with each other share it
    std::string Description;
};

// One listing per character set, in the catalogue's order. Tables that name no family share
// one by their number of entry lines ("223 entry lines"), since that is what pairs them.
std::vector<CharSetListing> ListCharSets(FileSystem& files, const DataFolders& folders,
                                         const Catalogue& catalogue);

// Name, aliases (separated by blanks), family and description, separated by tabs.
std::string ListingLine(const CharSetListing& listing);

}  // namespace vkt
