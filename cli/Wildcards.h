// Windows' shells pass "*" and "?" to a program as typed: the program expands them itself,
// as the shells of Linux do before it starts.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vkt {

struct ExpandedArguments {
    std::vector<std::string> Arguments;
    std::optional<std::string> Unmatched;  // the first pattern that names no file
};

// Each name with "*" or "?" becomes the names of the files and folders it matches, sorted;
// options, option values (-c ? is a character, not a pattern) and everything after "--" are
// left as they are. listFolder(pattern) gives the matching names without their folder.
ExpandedArguments ExpandWildcards(const std::vector<std::string>& arguments,
                                  std::vector<std::string> (*listFolder)(const std::string& pattern));

}  // namespace vkt
