#include "data/DestinationName.h"

#include <algorithm>

#include "charsets/CharSet.h"
#include "data/FileNames.h"

namespace vkt {

std::optional<std::string> ProposedDestinationName(std::string_view sourceName, std::string_view destinationEntry) {
    if (sourceName.empty() || destinationEntry.empty()) return std::nullopt;
    // The last dot of the file name; a dot in a folder name would put the proposal elsewhere,
    // and the dots that begin a hidden file's name (".profile") begin no extension.
    const std::size_t nameStart = FileNameStart(sourceName);
    const std::size_t bodyStart = std::min(sourceName.find_first_not_of('.', nameStart), sourceName.size());
    const auto found = sourceName.substr(bodyStart).rfind('.');
    const std::size_t dot = found == std::string_view::npos ? sourceName.size() : bodyStart + found;
    std::string base = EntryFileName(destinationEntry);
    if (!IsBuiltInSet(base)) base = base.substr(0, base.find('.'));
    return std::string(sourceName.substr(0, dot)) + "." + base + std::string(sourceName.substr(dot));
}

}  // namespace vkt
