#include "DestinationName.h"

#include "CharSet.h"

namespace vkt {
namespace {

// Both separators count on every platform: on Linux a backslash can only be part of a file
// name, so searching after it still keeps the proposal in the source's folder.
std::size_t FileNameStart(std::string_view path) {
    const auto separator = path.find_last_of("/\\");
    return separator == std::string_view::npos ? 0 : separator + 1;
}

}  // namespace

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
