// Code table files ("*.tab"): one entry line per character, "UUUU CC" with the UTF-16 unit
// in positions 1-4 and the 8-bit code in positions 6-7; the order of the entry lines pairs
// two tables by position.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "io/FileSystem.h"

namespace vkt {

struct CodeTableEntry {
    std::uint8_t Code = 0;
    std::uint16_t Unicode = 0;
    friend bool operator==(const CodeTableEntry&, const CodeTableEntry&) = default;
};

inline constexpr std::size_t kMaxTableEntries = 255;

struct CodeTable {
    // The first Count entry lines of the file, in file order.
    std::vector<CodeTableEntry> Entries;
    std::uint8_t Count = 0;
    // Every entry line of the file, also those beyond the 255 that Count can hold; two
    // tables are paired only when they have the same number of entry lines.
    std::uint64_t EntryLines = 0;
    // The number of the first line among the Count entries whose unit is a surrogate
    // (D800-DFFF), which is half of a pair and no character; 0 when none is.
    std::uint64_t SurrogateLine = 0;
};

// Why a code table file gives no table.
enum class TableFault {
    None,
    Unreadable,     // it cannot be opened
    SurrogateUnit,  // an entry gives a surrogate: converted, it would write lone halves
};

// A loaded table, or why there is none; reads like std::optional<CodeTable>.
struct [[nodiscard]] LoadedTable {
    std::optional<CodeTable> Table;
    TableFault Fault = TableFault::None;
    std::uint64_t FaultLine = 0;  // the line at fault, for SurrogateUnit

    explicit operator bool() const { return Table.has_value(); }
    const CodeTable& operator*() const { return *Table; }
    const CodeTable* operator->() const { return &*Table; }
    const CodeTable& value() const { return Table.value(); }
};

// A comment line: it begins with ";", "#" or "//".
bool IsCodeTableComment(std::string_view line);

// The entry of one line (already cut to its first 255 characters), or nullopt for a
// comment, an empty or a malformed line.
std::optional<CodeTableEntry> ParseCodeTableLine(std::string_view line);

// Reads an open code table file from its read position to its end (or its first read error).
CodeTable ReadCodeTable(FileHandle& file);
// The same, and the first line read (the table's description), as ReadFirstLine gives it.
CodeTable ReadCodeTable(FileHandle& file, std::string& firstLine);

// No table when the file cannot be opened or an entry gives a surrogate.
[[nodiscard]] LoadedTable LoadCodeTable(FileSystem& files, const std::string& path);
// The same, and the file's first line; that stays empty when the file cannot be opened.
[[nodiscard]] LoadedTable LoadCodeTable(FileSystem& files, const std::string& path, std::string& firstLine);

}  // namespace vkt
