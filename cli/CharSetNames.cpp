/*
 * Finds the catalogue entry that a typed character set name means, and builds the listing of the
 * sets. A name is looked up either in a loaded catalogue, by file name and then by alias, or
 * without one, straight from a table file in the data folders. Lookup and listing take aliases
 * from the same helper, so a listed alias is also one that the catalogue lookup knows.
 */
#include "cli/CharSetNames.h"

#include <algorithm>
#include <map>

#include "charsets/CharSet.h"
#include "charsets/CodeTable.h"
#include "data/TableNames.h"
#include "io/LineReader.h"

namespace vkt {
namespace {

struct BuiltInSetNames {
    const char* Name;
    std::vector<std::string> Aliases;
    const char* Description;
};

// The list is built at the first call and kept, so the pointers that BuiltInNamesOf hands out stay
// valid.
const std::vector<BuiltInSetNames>& BuiltInSets() {
    static const std::vector<BuiltInSetNames> sets = {
        {"UNICODE", {"UTF-16LE", "UTF-16", "UTF16"}, "Unicode (UTF-16 little-endian, byte-order mark FF FE)"},
        {"UTF-16BE", {"UTF16BE"}, "Unicode (UTF-16 big-endian, no byte-order mark)"},
        {"UTF-8", {"UTF8"}, "Unicode (UTF-8)"},
    };
    return sets;
}

const BuiltInSetNames* BuiltInNamesOf(const std::string& entry) {
    for (const auto& set : BuiltInSets()) {
        if (entry == set.Name) return &set;
    }
    return nullptr;
}

// Folds ASCII letters only, whatever the locale; the bytes of other characters must match exactly.
char FoldCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualFolded(const std::string& a, const std::string& b) {
    // Given both ends, std::equal returns false for different lengths instead of reading past the
    // shorter name.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) { return FoldCase(x) == FoldCase(y); });
}

// The names an entry answers to besides its aliases.
std::vector<std::string> NamesOf(const std::string& entry) {
    const std::string fileName = EntryFileName(entry);
    if (IsBuiltInSet(entry)) return {fileName};
    return {fileName, WithoutTableExtension(fileName)};
}

// The three sets listed above take their aliases from memory; for a table, its file is read at
// each call.
TableNames TableNamesOf(const std::string& entry, FileSystem& files, const DataFolders& folders) {
    if (const auto* builtIn = BuiltInNamesOf(entry)) return {builtIn->Aliases, {}};
    const CharSet set = ResolveCharSet(files, folders, entry);
    if (set.IsBuiltIn()) return {};
    return ReadTableNames(files, set.File);
}

std::string LineCountFamily(std::uint64_t lines) {
    return std::to_string(lines) + (lines == 1 ? " entry line" : " entry lines");
}

template <typename Matches>
std::optional<std::string> FirstEntry(const Catalogue& catalogue, Matches matches) {
    // Catalogue order decides when several entries match.
    for (const auto& entry : catalogue.CharSets) {
        if (matches(entry)) return entry;
    }
    return std::nullopt;
}

}  // namespace

std::string WithoutTableExtension(const std::string& fileName) {
    const std::string extension = ".tab";
    // A name that is nothing but ".tab" is kept whole, so the result is empty only for an empty
    // name. "CP1251.TAB" becomes "CP1251".
    if (fileName.size() <= extension.size()) return fileName;
    const std::string tail = fileName.substr(fileName.size() - extension.size());
    return EqualFolded(tail, extension) ? fileName.substr(0, fileName.size() - extension.size()) : fileName;
}

std::optional<std::string> CatalogueEntryForName(const std::string& name, const Catalogue& catalogue,
                                                 FileSystem& files, const DataFolders& folders) {
    const auto namedExactly = [&](const std::string& entry) {
        const auto names = NamesOf(entry);
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    const auto namedInAnyCase = [&](const std::string& entry) {
        const auto names = NamesOf(entry);
        return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return EqualFolded(n, name); });
    };
    const auto aliased = [&](const std::string& entry) {
        const auto aliases = TableNamesOf(entry, files, folders).Aliases;
        return std::any_of(aliases.begin(), aliases.end(), [&](const std::string& a) { return EqualFolded(a, name); });
    };
    // Each pass goes through the whole catalogue before the next begins, so an exact name far down
    // wins over an earlier entry that differs in case, and any file name wins over an alias.
    // Aliases come last also because looking for them reads table files. "utf8" thus reaches UTF-8
    // by its alias, unless a table has that name.
    if (auto entry = FirstEntry(catalogue, namedExactly)) return entry;
    if (auto entry = FirstEntry(catalogue, namedInAnyCase)) return entry;
    return FirstEntry(catalogue, aliased);
}

std::optional<std::string> EntryForPlainName(const std::string& name, FileSystem& files, const DataFolders& folders) {
    if (name == kUnicodeSetName || name == kUtf8SetName) return name;
    // A name with a folder separator, a leading dot or an ASCII capital is not tried as a file, so
    // "CP1251" gives nullopt here, though the catalogue lookup may accept it.
    const bool plain = !name.empty() && name.front() != '.' &&
                       std::none_of(name.begin(), name.end(), [](char c) {
                           return c == '/' || c == '\\' || (c >= 'A' && c <= 'Z');
                       });
    if (!plain) return std::nullopt;
    // The extension is cut and put back, so "koi8-r" and "koi8-r.tab" both lead to koi8-r.tab.
    const std::string fileName = WithoutTableExtension(name) + ".tab";
    const std::string path = LocateDataFile(files, folders, fileName);
    if (!files.FileExists(path)) return std::nullopt;
    return CodeTableEntryText(ReadFirstLine(files, path), fileName);
}

std::vector<CharSetListing> ListCharSets(FileSystem& files, const DataFolders& folders,
                                         const Catalogue& catalogue) {
    std::vector<CharSetListing> listings;
    // Runs in step with listings: each entry adds one element to both, and the last loop relies on
    // the shared index.
    std::vector<std::optional<std::uint64_t>> entryLines;
    std::map<std::uint64_t, std::string> familyOfLineCount;
    for (const auto& entry : catalogue.CharSets) {
        const TableNames names = TableNamesOf(entry, files, folders);
        const std::string fileName = EntryFileName(entry);
        if (const auto* builtIn = BuiltInNamesOf(entry); builtIn || IsBuiltInSet(entry)) {
            listings.push_back({fileName, names.Aliases, {}, builtIn ? builtIn->Description : ""});
            // The empty count keeps the index in step and makes the last loop leave a built-in set
            // without a family.
            entryLines.emplace_back();
            continue;
        }
        const std::string path = ResolveCharSet(files, folders, entry).File;
        listings.push_back({WithoutTableExtension(fileName), names.Aliases, names.Family, TableDescription(files, path)});
        const auto table = LoadCodeTable(files, path);
        // A table that does not load is still listed, with the family its own names give; having
        // no count, it takes no part in the sharing.
        entryLines.push_back(table ? std::optional(table->EntryLines) : std::nullopt);
        // emplace keeps the family already stored, so a later table with the same count cannot
        // rename it.
        if (table && !names.Family.empty()) familyOfLineCount.emplace(table->EntryLines, names.Family);
    }
    // Tables that pair share a family: the first name given to their number of entry lines.
    for (std::size_t i = 0; i < listings.size(); ++i) {
        if (!entryLines[i]) continue;
        const auto named = familyOfLineCount.find(*entryLines[i]);
        // This replaces even a family the table named itself. If two tables have 66 entry lines
        // and only the second names a family, both show that one; if neither does, both show "66
        // entry lines".
        listings[i].Family = named != familyOfLineCount.end() ? named->second
                                                               : LineCountFamily(*entryLines[i]);
    }
    return listings;
}

std::string ListingLine(const CharSetListing& listing) {
    std::string aliases;
    for (const auto& alias : listing.Aliases) aliases += (aliases.empty() ? "" : " ") + alias;
    // The tabs stay even around empty fields, so the description is always the fourth column; a
    // set without a family shows two tabs in a row.
    return listing.Name + "\t" + aliases + "\t" + listing.Family + "\t" + listing.Description;
}

}  // namespace vkt
