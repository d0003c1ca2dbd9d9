// The names a code table gives itself besides its file name, and the family it belongs to,
// on comment lines of the table:
//   ; aliases: windows-1251 cp-1251
//   ; family: Cyrillic
// The conversion reads neither line; the command line finds a table by its aliases, and
// lists the family so that a user sees which tables pair with each other.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "io/FileSystem.h"

namespace vkt {

struct TableNames {
    std::vector<std::string> Aliases;  // in the order written, from every aliases line
    std::string Family;                // empty when no line names it
};

// Adds what one line of a table says to the names; other lines leave them as they are.
void ReadTableNamesLine(std::string_view line, TableNames& names);

// Empty names when the file cannot be read.
TableNames ReadTableNames(FileSystem& files, const std::string& path);

}  // namespace vkt
