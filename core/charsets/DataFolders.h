// Where the program's data files (code tables, language files) are found: the user's own
// folder first, when there is one, then the program folder, which holds what ships with
// the program. A user's file takes the place of a shipped file of the same name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "io/FileSystem.h"

namespace vkt {

struct DataFolders {
    std::string Program;  // ends in the separator
    std::string User;     // ends in the separator; empty when the program folder is the user's

    // The folders to search, the user's first.
    std::vector<std::string> SearchOrder() const;
};

// The path of the named file: in the user's folder when a file of that name is there,
// otherwise in the program folder (whether or not it exists there).
std::string LocateDataFile(FileSystem& files, const DataFolders& folders, std::string_view name);

}  // namespace vkt
