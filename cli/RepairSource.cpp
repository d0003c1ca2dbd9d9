#include "cli/RepairSource.h"

#include "cli/DetectSource.h"

namespace vkt {
namespace {

// "UTF-8 text that had been read as cp1251 (2 steps undone)", the sets named as -f takes them.
std::string Describe(const RepairCatalogue& repair, const RepairPlan& plan) {
    return DescribeRepair(plan, [&](std::size_t set) { return CommandLineSetName(repair.Search().SetName(set)); });
}

}  // namespace

std::string RepairMessage(const RepairCatalogue& repair, const RepairPlan& plan, std::size_t linesRepaired) {
    if (!plan.ByLine) return "repaired: " + Describe(repair, plan);
    return "repaired " + std::to_string(linesRepaired) + (linesRepaired == 1 ? " line: " : " lines: ") +
           Describe(repair, plan);
}

std::string RepairProposal(const RepairCatalogue& repair, const RepairPlan& plan) {
    if (!plan.ByLine) return "--repair would undo: " + Describe(repair, plan);
    return "--repair would undo in " + std::to_string(plan.SampleLines) + (plan.SampleLines == 1 ? " line: " : " lines: ") +
           Describe(repair, plan);
}

}  // namespace vkt
