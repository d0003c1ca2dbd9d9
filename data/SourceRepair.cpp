/*
 * Loads the character sets that a search for mis-read text works over, and plans the repair of one
 * file. The constructor loads the sets once and builds the search on them; FindSourceRepair then
 * looks up the source's set, reads a sample of the file and has PlanRepair search it. Its result
 * points into the RepairCatalogue, which must outlive it.
 */
#include "data/SourceRepair.h"

#include <algorithm>

#include "charsets/CharSet.h"
#include "detection/Detection.h"

namespace vkt {
namespace {

std::vector<DetectableSet> CatalogueSets(FileSystem& files, const DataFolders& folders, const Catalogue& catalogue) {
    std::vector<DetectableSet> sets;
    for (const auto& entry : catalogue.CharSets) {
        if (auto set = LoadDetectableSet(files, ResolveCharSet(files, folders, entry))) {
            sets.push_back(std::move(*set));
        }
    }
    const auto named = [&](std::string_view name) {
        return std::any_of(sets.begin(), sets.end(), [&](const DetectableSet& set) { return set.Name == name; });
    };
    // Added only when no loaded set bears the name, so a set that the catalogue already gave is
    // not doubled.
    if (!named(kUtf8SetName)) sets.push_back(BuiltInSet(std::string(kUtf8SetName), TextForm::Utf8));
    if (!named(kUnicodeSetName)) sets.push_back(BuiltInSet(std::string(kUnicodeSetName), TextForm::Utf16));
    return sets;
}

}  // namespace

// The search is built from sets_, so sets_ must stay declared before search_: members are
// initialised in the order of their declaration.
RepairCatalogue::RepairCatalogue(FileSystem& files, const DataFolders& folders, const Catalogue& catalogue)
    : sets_(CatalogueSets(files, folders, catalogue)), search_(sets_) {}

const DetectableSet* RepairCatalogue::SetOf(const std::string& entry) const {
    const auto found = std::find_if(sets_.begin(), sets_.end(), [&](const DetectableSet& set) { return set.Name == entry; });
    return found == sets_.end() ? nullptr : &*found;
}

std::optional<SourceRepair> FindSourceRepair(const RepairCatalogue& repair, FileSystem& files,
                                             const std::string& path, const std::string& sourceEntry) {
    // Looked up first, so that an entry without a set ends here before the file is read.
    const DetectableSet* set = repair.SetOf(sourceEntry);
    if (set == nullptr) return std::nullopt;
    const auto sample = ReadDetectionSample(files, path);
    if (!sample) return std::nullopt;
    auto plan = PlanRepair(repair.Search(), RepairSampleText(*sample, *set));
    if (!plan) return std::nullopt;
    return SourceRepair{std::move(*plan), set};
}

}  // namespace vkt
