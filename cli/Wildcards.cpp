/*
 * Expands file patterns in an argument list in one pass from left to right, keeping the order of
 * the arguments. What is no pattern is copied, and a pattern is replaced by the sorted names that
 * listFolder finds, each with the pattern's folder put back in front.
 */
#include "cli/Wildcards.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace vkt {
namespace {

// The options whose value is the next argument when it is not joined to them.
bool TakesValue(std::string_view option) {
    constexpr std::array<std::string_view, 14> kWithValue = {
        "-f", "--from", "-t", "--to", "-o", "--output", "--tables", "-c", "--default-char", "-d", "--output-dir", "--eol",
        "--suffix", "--backup"};
    // --backup takes its value only joined (--backup=numbered).
    return option != "--backup" && std::find(kWithValue.begin(), kWithValue.end(), option) != kWithValue.end();
}

bool IsPattern(std::string_view argument) { return argument.find_first_of("*?") != std::string_view::npos; }

// "sub\*.txt" keeps "sub\" before each name found.
std::string FolderOf(const std::string& pattern) {
    const auto separator = pattern.find_last_of("\\/:");
    // The separator is kept, also a drive's colon: "C:*.txt" gives "C:".
    return separator == std::string::npos ? std::string() : pattern.substr(0, separator + 1);
}

}  // namespace

ExpandedArguments ExpandWildcards(const std::vector<std::string>& arguments,
                                  std::vector<std::string> (*listFolder)(const std::string& pattern)) {
    ExpandedArguments expanded;
    bool namesOnly = false;  // after "--"
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // A single "-" is no option.
        const bool option = !namesOnly && argument.size() > 1 && argument[0] == '-';
        if (i == 0 || option || !IsPattern(argument)) {
            expanded.Arguments.push_back(argument);
            if (option && argument == "--") namesOnly = true;
            // The value is copied here and skipped by the loop, so neither a "?" nor a "--" in its
            // place is interpreted.
            if (option && TakesValue(argument) && i + 1 < arguments.size()) expanded.Arguments.push_back(arguments[++i]);
            continue;
        }
        std::vector<std::string> names = listFolder(argument);
        // A pattern without matches is left out of Arguments; only the first is remembered.
        if (names.empty() && !expanded.Unmatched) expanded.Unmatched = argument;
        std::sort(names.begin(), names.end());
        for (const auto& name : names) expanded.Arguments.push_back(FolderOf(argument) + name);
    }
    return expanded;
}

}  // namespace vkt
