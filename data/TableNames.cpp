/*
 * Picks a table's aliases and family out of its comment lines. ReadTableNames passes every line of
 * the file to ReadTableNamesLine, which adds to the same TableNames, so these lines may stand
 * anywhere in the table. What is kept is copied into strings, and nothing refers to a line after
 * it has been handled.
 */
#include "data/TableNames.h"

#include <optional>

#include "io/LineReader.h"

namespace vkt {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Folds ASCII letters only, whatever the locale; other bytes stay as they are.
char FoldCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The rest of the line after "key:", the key matched without regard to case.
std::optional<std::string_view> ValueOf(std::string_view comment, std::string_view key) {
    // The colon must follow the key directly, and the key must be given in lower case, as only the
    // comment is folded. For "Family: Cyrillic" the colon is at index 6 and the value is
    // "Cyrillic".
    if (comment.size() <= key.size() || comment[key.size()] != ':') return std::nullopt;
    for (std::size_t i = 0; i < key.size(); ++i) {
        if (FoldCase(comment[i]) != key[i]) return std::nullopt;
    }
    return TrimBlanks(comment.substr(key.size() + 1));
}

// Names are separated by blanks or commas.
void AppendNames(std::string_view list, std::vector<std::string>& names) {
    std::string name;
    for (const char c : list) {
        if (IsBlank(c) || c == ',') {
            // Separators in a row, such as a comma and a blank, give no empty name.
            if (!name.empty()) names.push_back(std::move(name));
            // A moved-from string has no specified content, so it is cleared before the next name.
            name.clear();
        } else {
            name.push_back(c);
        }
    }
    if (!name.empty()) names.push_back(std::move(name));
}

}  // namespace

void ReadTableNamesLine(std::string_view line, TableNames& names) {
    if (!line.starts_with(';')) return;
    const std::string_view comment = TrimBlanks(line.substr(1));
    if (const auto aliases = ValueOf(comment, "aliases")) AppendNames(*aliases, names.Aliases);
    // Aliases add up over several lines, while a later family line replaces an earlier one.
    if (const auto family = ValueOf(comment, "family")) names.Family = std::string(*family);
}

TableNames ReadTableNames(FileSystem& files, const std::string& path) {
    TableNames names;
    auto file = files.OpenForReading(path);
    if (!file) return names;
    LineReader reader(*file);
    while (const auto line = reader.NextView()) ReadTableNamesLine(*line, names);
    return names;
}

}  // namespace vkt
