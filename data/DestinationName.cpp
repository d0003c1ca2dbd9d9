#include "DestinationName.h"

#include "CharSet.h"

namespace vkt {

std::optional<std::string> ProposedDestinationName(std::string_view sourceName, std::string_view destinationEntry) {
    if (sourceName.empty() || destinationEntry.empty()) return std::nullopt;
    // The last dot of the whole text, folder names included.
    const auto dot = sourceName.rfind('.');
    const std::string_view namePart = dot == std::string_view::npos ? sourceName : sourceName.substr(0, dot);
    std::string_view extensionPart = dot == std::string_view::npos ? std::string_view{} : sourceName.substr(dot);
    std::string base = EntryFileName(destinationEntry);
    if (!IsBuiltInSet(base)) base = base.substr(0, base.find('.'));
    if (extensionPart.empty()) extensionPart = ".";
    return std::string(namePart) + "." + base + std::string(extensionPart);
}

}  // namespace vkt
