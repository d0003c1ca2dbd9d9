// The check of a code table that a user makes (vkt-convert --check): what the conversion will
// read from it, by the same reading rules, and what it will silently pass over.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/Catalogue.h"
#include "io/FileSystem.h"

namespace vkt {

// A code or a unit that more than one entry line gives, with those lines.
struct RepeatedValue {
    unsigned Value = 0;
    std::vector<std::uint64_t> Lines;
    friend bool operator==(const RepeatedValue&, const RepeatedValue&) = default;
};

struct NumberedLine {
    std::uint64_t Number = 0;
    std::string Text;
    friend bool operator==(const NumberedLine&, const NumberedLine&) = default;
};

// A table that pairs with the checked one by position, and the checked table's codes that the
// pairing converts otherwise than the way through Unicode: lines out of the family's order.
struct PairingDisagreement {
    std::string Table;                 // the installed table's file name
    std::vector<std::uint8_t> Codes;  // ascending
    friend bool operator==(const PairingDisagreement&, const PairingDisagreement&) = default;
};

struct TableCheck {
    std::string Description;                // the first line after "#"; empty when it has none
    std::uint64_t EntryLines = 0;
    std::vector<NumberedLine> NotEntries;  // lines neither a comment, blank nor an entry line
    std::vector<NumberedLine> Surrogates;  // entry lines that take part and give a unit D800-DFFF
    std::vector<RepeatedValue> RepeatedCodes;
    std::vector<RepeatedValue> RepeatedUnits;
    std::uint64_t FirstUnusedLine = 0;      // the first entry line past the 255th, 0 when none
    std::vector<std::string> PairsWith;     // file names of the catalogue's tables that pair with it
    std::vector<PairingDisagreement> Disagreements;  // of those, the ones whose pairing misreads codes

    // How many things in the table will not convert as its maker meant: each line that is not
    // an entry, each entry that gives a surrogate, each repeated code or unit, the entries past the 255th, a table without entries,
    // each pairing table that converts codes otherwise than through Unicode.
    std::size_t FaultCount() const;
};

// nullopt when the file cannot be opened. Only the entries that take part in a conversion
// (the first 255) are compared for repeats; the code 3F ("?") stands for a character the set
// lacks and may repeat.
std::optional<TableCheck> CheckCodeTable(FileSystem& files, const std::string& path);

// The catalogue's code tables with this number of entry lines, which pair with a table of it
// position by position; the file at `path` itself is left out.
std::vector<std::string> PairingTables(FileSystem& files, const Catalogue& catalogue, std::uint64_t entryLines,
                                       const std::string& path);

// For each of the pairing tables (file names in the catalogue's folders), the codes of the
// table at `path` that pairing by position converts into another byte than the way through
// Unicode does; tables that agree on every code are left out.
std::vector<PairingDisagreement> PairingDisagreements(FileSystem& files, const Catalogue& catalogue,
                                                      const std::string& path,
                                                      const std::vector<std::string>& pairsWith);

}  // namespace vkt
