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

// nullopt when the file cannot be opened.
std::optional<CodeTable> LoadCodeTable(FileSystem& files, const std::string& path);
// The same, and the file's first line; that stays empty when the file cannot be opened.
std::optional<CodeTable> LoadCodeTable(FileSystem& files, const std::string& path, std::string& firstLine);

}  // namespace vkt
