// --repair on the command line: the finding in the words of standard error and --detect.
#pragma once

#include <cstddef>
#include <string>

#include "data/SourceRepair.h"

namespace vkt {

// The finding as a message: "repaired: ..." for the whole text, "repaired N lines: ..." by line.
std::string RepairMessage(const RepairCatalogue& repair, const RepairPlan& plan, std::size_t linesRepaired);

// The finding as --detect gives it: "--repair would undo: ...", "--repair would undo in N lines: ...".
std::string RepairProposal(const RepairCatalogue& repair, const RepairPlan& plan);

}  // namespace vkt
