// vkt-convert --check TABLE...: a report for each code table a user makes.
#pragma once

#include <string>
#include <vector>

#include "data/Catalogue.h"
#include "io/FileSystem.h"
#include "data/TableCheck.h"

namespace vkt {

// The report of one table, named as given, line by line.
std::string TableCheckReport(const std::string& name, const TableCheck& check);

// Checks each table (a path, or the name of an installed table) and prints its report;
// kExitFailed when a table has a fault or cannot be read.
int CheckTables(const std::vector<std::string>& names, const Catalogue& catalogue, FileSystem& files);

}  // namespace vkt
