/*
 * Turns the data files found in the folders into the lists the user picks from and the sets that
 * detection tries. File names are gathered first; each file is then located and its first line
 * read, and that line and the name become one text entry. BuildCatalogue and LoadCatalogueSets
 * start from the same names, build entries with the same function and sort with the same
 * comparison, so a change to one of them has to keep the other in step.
 */
#include "data/Catalogue.h"

#include <algorithm>

#include "charsets/CharSet.h"
#include "charsets/CodeTable.h"
#include "io/LineReader.h"
#include "text/Unicode.h"

namespace vkt {
namespace {

constexpr std::size_t kMaxEntryLength = 255;
constexpr std::size_t kDescriptionField = 40;  // " <" right-aligned: 38 blanks, then " <"

bool IsContinuationByte(char c) { return text::IsUtf8Continuation(static_cast<std::uint8_t>(c)); }
bool IsLeadByte(char c) { return text::IsUtf8Lead(static_cast<std::uint8_t>(c)); }

// Cut to at most 255 bytes, never inside a UTF-8 character: when the cut falls after a lead
// byte and some of its continuation bytes, the whole character goes. Bytes that do not form
// UTF-8 are cut where they stand.
std::string CutEntry(std::string entry) {
    if (entry.size() <= kMaxEntryLength) return entry;
    // With a three-byte character at bytes 254 to 256, entry[255] is a continuation byte, so start
    // steps back to 254, finds the lead byte there, and 254 bytes remain. When entry[255] begins a
    // character, start does not move and all 255 bytes stay.
    std::size_t start = kMaxEntryLength;
    while (start > 0 && kMaxEntryLength - start < 3 && IsContinuationByte(entry[start])) --start;
    const bool splitsCharacter = start < kMaxEntryLength && IsLeadByte(entry[start]);
    entry.resize(splitsCharacter ? start : kMaxEntryLength);
    return entry;
}

char FoldCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The names in every folder, each once, sorted.
std::vector<std::string> ListedFiles(FileSystem& files, const DataFolders& folders, const std::string& extension) {
    std::vector<std::string> names;
    for (const auto& folder : folders.SearchOrder()) {
        const auto found = files.ListFiles(folder, extension);
        names.insert(names.end(), found.begin(), found.end());
    }
    // std::unique drops only neighbouring duplicates, so the sort has to come first. The limit
    // then counts distinct names, and past it the names last in byte order are left out.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    if (names.size() > kMaxListedFiles) names.resize(kMaxListedFiles);
    return names;
}

}  // namespace

std::string CodeTableEntryText(std::string_view firstLine, std::string_view fileName) {
    std::string entry;
    // A first line "#Greek" in greek.tab gives "Greek", 38 blanks and " <greek.tab>". Without the
    // "#" the line is not taken as a description, and the entry is just " <greek.tab>".
    if (firstLine.starts_with('#')) {
        entry.append(firstLine.substr(1));
        entry.append(kDescriptionField - 2, ' ');
    }
    entry.append(" <").append(fileName).append(">");
    // The file name stands last, so a long description pushes it past the cut; LoadCatalogueSets
    // checks for that.
    return CutEntry(std::move(entry));
}

std::string LanguageEntryText(std::string_view firstLine, std::string_view fileName) {
    return CutEntry(std::string(firstLine) + " <" + std::string(fileName) + ">");
}

std::string TableDescription(FileSystem& files, const std::string& path) {
    const std::string line = ReadFirstLine(files, path);
    return line.starts_with('#') ? line.substr(1) : std::string{};
}

bool CharSetEntryLess(std::string_view a, std::string_view b) {
    // The comparison runs both ways because a tie shows only when neither side is less. "ABC" and
    // "abc" tie once folded, and the byte comparison then puts "ABC" first. Only A to Z are
    // folded.
    const auto folded = std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                                     [](char x, char y) { return FoldCase(x) < FoldCase(y); });
    if (folded) return true;
    const auto foldedReverse = std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(),
                                                            [](char x, char y) { return FoldCase(x) < FoldCase(y); });
    return !foldedReverse && a < b;
}

Catalogue BuildCatalogue(FileSystem& files, const std::string& programDir) {
    return BuildCatalogue(files, DataFolders{programDir, ""});
}

Catalogue BuildCatalogue(FileSystem& files, const DataFolders& folders) {
    Catalogue catalogue;
    catalogue.Folders = folders;
    const auto firstLine = [&](const std::string& name) { return ReadFirstLine(files, LocateDataFile(files, folders, name)); };
    const auto tables = ListedFiles(files, folders, ".tab");
    // The built-in sets are added only beside at least one table, since NoCodeTables() takes an
    // empty list to mean that none was found.
    if (!tables.empty()) {
        catalogue.CharSets.emplace_back(kUnicodeSetName);
        catalogue.CharSets.emplace_back(kUtf8SetName);
        catalogue.CharSets.emplace_back(kUtf16BeSetName);
    }
    for (const auto& name : tables) catalogue.CharSets.push_back(CodeTableEntryText(firstLine(name), name));
    std::stable_sort(catalogue.CharSets.begin(), catalogue.CharSets.end(),
                     [](const std::string& a, const std::string& b) { return CharSetEntryLess(a, b); });

    // Stays at index 0, which LanguageIndexFor returns when no entry matches. The entries after it
    // keep the order of their file names.
    catalogue.Languages.emplace_back(kBuiltInLanguageEntry);
    for (const auto& name : ListedFiles(files, folders, ".lng")) {
        catalogue.Languages.push_back(LanguageEntryText(firstLine(name), name));
    }
    return catalogue;
}

std::vector<DetectableSet> LoadCatalogueSets(FileSystem& files, const DataFolders& folders) {
    struct Loaded {
        std::string Entry;
        std::optional<DetectableSet> Set;
    };
    const auto tables = ListedFiles(files, folders, ".tab");
    if (tables.empty()) return {};
    std::vector<Loaded> loaded;
    // The same starting order as in BuildCatalogue, which the stable sort preserves between
    // identical entries.
    for (const auto name : {kUnicodeSetName, kUtf8SetName, kUtf16BeSetName}) {
        const CharSet set{std::string(name), FormOf(name), {}};
        loaded.push_back({set.Entry, LoadDetectableSet(files, set)});
    }
    for (const auto& name : tables) {
        std::string firstLine;
        const auto table = LoadCodeTable(files, LocateDataFile(files, folders, name), firstLine);
        std::string entry = CodeTableEntryText(firstLine, name);
        // An entry cut short names another file, if any, as the lists do.
        if (EntryFileName(entry) != name) {
            loaded.push_back({entry, LoadDetectableSet(files, ResolveCharSet(files, folders, entry))});
            continue;
        }
        // A table that did not load keeps its entry without a set, and the last loop drops it.
        loaded.push_back({entry, table ? std::optional(TableSet(entry, *table)) : std::nullopt});
    }
    std::stable_sort(loaded.begin(), loaded.end(),
                     [](const Loaded& a, const Loaded& b) { return CharSetEntryLess(a.Entry, b.Entry); });
    std::vector<DetectableSet> sets;
    for (auto& one : loaded) {
        if (one.Set) sets.push_back(std::move(*one.Set));
    }
    return sets;
}

std::string NoCodeTablesMessage(const MessageTexts& texts, const std::string& programDir) {
    return texts.NoTablesFound + " " + programDir;
}

}  // namespace vkt
