// The destination name proposed from the source name and the destination character set:
// "letter.txt" to cp866 becomes "letter.cp866.txt", "readme" becomes "readme.cp866" and
// ".profile" becomes ".profile.cp866". The name always stays in the source's folder: only the
// file name is searched for its dot.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vkt {

// nullopt when there is nothing to propose: an empty source name, or no destination entry.
std::optional<std::string> ProposedDestinationName(std::string_view sourceName, std::string_view destinationEntry);

}  // namespace vkt
