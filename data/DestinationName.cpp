#include "DestinationName.h"

#include "charsets/CharSet.h"
#include "FileNames.h"

namespace vkt {

std::optional<std::string> ProposedDestinationName(std::string_view sourceName, std::string_view destinationEntry) {
    if (sourceName.empty() || destinationEntry.empty()) return std::nullopt;
    // The last dot of the file name; a dot in a folder name would put the proposal elsewhere.
    const std::size_t nameStart = FileNameStart(sourceName);
    const auto found = sourceName.substr(nameStart).rfind('.');
    const std::size_t dot = found == std::string_view::npos ? sourceName.size() : nameStart + found;
    std::string base = EntryFileName(destinationEntry);
    if (!IsBuiltInSet(base)) base = base.substr(0, base.find('.'));
    return std::string(sourceName.substr(0, dot)) + "." + base + std::string(sourceName.substr(dot));
}

}  // namespace vkt
