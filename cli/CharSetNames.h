// Character sets as the command line names them: "UNICODE", or a code table file of the
// tables folder with or without its ".tab".
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Catalogue.h"
#include "FileSystem.h"

namespace vkt {

// The catalogue entry that the window would show for the named set; nullopt when the
// tables folder has no such set.
std::optional<std::string> CatalogueEntryForName(const std::string& name, const Catalogue& catalogue);

// One line per character set, in the catalogue's order: the name to give, a tab, the
// description.
std::vector<std::string> CharSetListing(FileSystem& files, const std::string& tablesDir, const Catalogue& catalogue);

}  // namespace vkt
