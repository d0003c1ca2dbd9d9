/*
 * Checks a code table in two stages: its own lines, then its agreement with the tables it pairs
 * with. CheckCodeTable reads the lines and counts the entries; PairingTables takes that count to
 * find the tables of equal length, and PairingDisagreements takes their names and compares the two
 * ways of converting each code. CheckCodeTable leaves PairsWith and Disagreements empty, so
 * FaultCount covers the pairing only once a caller has filled Disagreements.
 */
#include "data/TableCheck.h"

#include <array>
#include <map>

#include "charsets/CharSet.h"
#include "charsets/CodeTable.h"
#include "charsets/ConversionMaps.h"
#include "charsets/DataFolders.h"
#include "io/LineReader.h"
#include "text/Unicode.h"

namespace vkt {
namespace {

// The code a table gives to a character its set lacks, so that the lines of a family of
// tables still pair by position; a table may list it any number of times.
constexpr std::uint8_t kLackingCharacterCode = 0x3F;

// An empty line counts as blank too, as the search then finds nothing.
bool IsBlank(const std::string& line) { return line.find_first_not_of(" \t") == std::string::npos; }

using LinesOfValue = std::map<unsigned, std::vector<std::uint64_t>>;

std::vector<RepeatedValue> Repeats(const LinesOfValue& lines) {
    std::vector<RepeatedValue> repeats;
    for (const auto& [value, numbers] : lines) {
        if (numbers.size() > 1) repeats.push_back({value, numbers});
    }
    return repeats;
}

TableCheck ReadForCheck(FileHandle& file) {
    TableCheck check;
    LinesOfValue codes;
    LinesOfValue units;
    LineReader reader(file);
    std::uint64_t number = 0;
    while (const auto line = reader.Next()) {
        ++number;
        if (number == 1 && line->starts_with('#')) check.Description = line->substr(1);
        const auto entry = ParseCodeTableLine(*line);
        if (!entry) {
            if (!IsCodeTableComment(*line) && !IsBlank(*line)) check.NotEntries.push_back({number, *line});
            continue;
        }
        // The count runs on past the limit because pairing compares the full number of entry
        // lines. Entries beyond it are only counted, so their surrogates and repeats are not
        // reported.
        if (++check.EntryLines > kMaxTableEntries) {
            // Line numbers start at 1, which leaves 0 free to mean that no entry is unused.
            if (check.FirstUnusedLine == 0) check.FirstUnusedLine = number;
            continue;
        }
        if (text::IsSurrogate(entry->Unicode)) check.Surrogates.push_back({number, *line});
        // Only the code is exempt: the units of such lines are still compared below, so two of
        // them with the same unit are reported.
        if (entry->Code != kLackingCharacterCode) codes[entry->Code].push_back(number);
        units[entry->Unicode].push_back(number);
    }
    check.RepeatedCodes = Repeats(codes);
    check.RepeatedUnits = Repeats(units);
    return check;
}

// The codes the table lists whose byte differs between pairing by position and the way through
// Unicode. Code 00 is left out: the unit 0000 has no way back from Unicode.
std::vector<std::uint8_t> DisagreeingCodes(const CodeTable& table, const CodeTable& other) {
    const MapOptions options;
    ConversionMaps paired;
    ConversionMaps throughUnicode;
    FillConversionMaps(ConversionDirection::ByteToByte, table, other, options, paired);
    FillThroughUnicode(table, other, options, throughUnicode);
    std::array<bool, 256> listed{};
    for (std::size_t i = 0; i < table.Count; ++i) listed[table.Entries[i].Code] = true;
    std::vector<std::uint8_t> codes;
    for (std::size_t code = 1; code < 256; ++code) {
        // Codes the table does not list are skipped, whatever the two maps hold for them.
        if (listed[code] && paired.ByteMap[code] != throughUnicode.ByteMap[code]) {
            codes.push_back(static_cast<std::uint8_t>(code));
        }
    }
    return codes;
}

}  // namespace

std::size_t TableCheck::FaultCount() const {
    // A repeated value counts once however many lines give it, and a pairing table once however
    // many codes differ. A file with one unreadable line and no entries gives 2.
    return NotEntries.size() + Surrogates.size() + RepeatedCodes.size() + RepeatedUnits.size() + (FirstUnusedLine != 0 ? 1 : 0) +
           (EntryLines == 0 ? 1 : 0) + Disagreements.size();
}

std::optional<TableCheck> CheckCodeTable(FileSystem& files, const std::string& path) {
    auto file = files.OpenForReading(path);
    if (!file) return std::nullopt;
    return ReadForCheck(*file);
}

std::vector<std::string> PairingTables(FileSystem& files, const Catalogue& catalogue, std::uint64_t entryLines,
                                       const std::string& path) {
    std::vector<std::string> names;
    for (const auto& entry : catalogue.CharSets) {
        const CharSet set = ResolveCharSet(files, catalogue.Folders, entry);
        // The paths are compared as text, so `path` must be spelled as ResolveCharSet gives it for
        // the table to be left out.
        if (set.IsBuiltIn() || set.File == path) continue;
        const auto table = LoadCodeTable(files, set.File);
        if (table && table->EntryLines == entryLines) names.push_back(EntryFileName(entry));
    }
    return names;
}

std::vector<PairingDisagreement> PairingDisagreements(FileSystem& files, const Catalogue& catalogue,
                                                      const std::string& path,
                                                      const std::vector<std::string>& pairsWith) {
    std::vector<PairingDisagreement> disagreements;
    const auto table = LoadCodeTable(files, path);
    // A table that cannot be loaded gives the same empty list as one that agrees everywhere.
    if (!table) return disagreements;
    for (const auto& name : pairsWith) {
        const auto other = LoadCodeTable(files, LocateDataFile(files, catalogue.Folders, name));
        if (!other) continue;
        auto codes = DisagreeingCodes(*table, *other);
        if (!codes.empty()) disagreements.push_back({name, std::move(codes)});
    }
    return disagreements;
}

}  // namespace vkt
