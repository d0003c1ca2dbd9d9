// vkt-convert --check translit.txt: the report on a fallback file of --translit.
#pragma once

#include <optional>
#include <string>

#include "charsets/DataFolders.h"
#include "io/FileSystem.h"

namespace vkt {

// A name whose file name is the fallback file's ("translit.txt", any letter case).
bool IsFallbackFileName(const std::string& name);

// Checks the fallback file (the path given, or else the one a conversion reads first: the
// user's, then the program folder's) and prints its report; kExitFailed when a line is faulty
// or the file cannot be read.
int CheckFallbackFile(const std::string& name, FileSystem& files, const DataFolders& folders);

}  // namespace vkt
