#include "CharSetNames.h"

#include "CharSet.h"

namespace vkt {
namespace {

// The file name without an extension ".tab" in any letter case.
std::string WithoutTableExtension(const std::string& fileName) {
    constexpr std::size_t kLength = 4;
    if (fileName.size() <= kLength) return fileName;
    std::string extension = fileName.substr(fileName.size() - kLength);
    for (char& c : extension) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    return extension == ".tab" ? fileName.substr(0, fileName.size() - kLength) : fileName;
}

}  // namespace

std::optional<std::string> CatalogueEntryForName(const std::string& name, const Catalogue& catalogue) {
    for (const auto& entry : catalogue.CharSets) {
        if (EntryFileName(entry) == name) return entry;
    }
    for (const auto& entry : catalogue.CharSets) {
        if (!IsBuiltInSet(entry) && WithoutTableExtension(EntryFileName(entry)) == name) return entry;
    }
    return std::nullopt;
}

std::vector<std::string> CharSetListing(FileSystem& files, const std::string& tablesDir, const Catalogue& catalogue) {
    std::vector<std::string> lines;
    for (const auto& entry : catalogue.CharSets) {
        const std::string fileName = EntryFileName(entry);
        if (IsBuiltInSet(entry)) {
            lines.push_back(fileName + "\t");
            continue;
        }
        lines.push_back(WithoutTableExtension(fileName) + "\t" + TableDescription(files, tablesDir + fileName));
    }
    return lines;
}

}  // namespace vkt
