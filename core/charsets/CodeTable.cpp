#include "charsets/CodeTable.h"

#include <array>

#include "io/LineReader.h"
#include "text/Unicode.h"

namespace vkt {
namespace {

// The value of every byte as a hexadecimal digit, -1 for a byte that is none.
constexpr std::array<signed char, 256> kHexDigitValues = [] {
    std::array<signed char, 256> values{};
    for (int c = 0; c < 256; ++c) {
        values[static_cast<std::size_t>(c)] = static_cast<signed char>(-1);
        if (c >= '0' && c <= '9') values[static_cast<std::size_t>(c)] = static_cast<signed char>(c - '0');
        if (c >= 'a' && c <= 'f') values[static_cast<std::size_t>(c)] = static_cast<signed char>(c - 'a' + 10);
        if (c >= 'A' && c <= 'F') values[static_cast<std::size_t>(c)] = static_cast<signed char>(c - 'A' + 10);
    }
    return values;
}();

int HexDigitValue(char c) { return kHexDigitValues[static_cast<unsigned char>(c)]; }

// The value of a field of hexadecimal digits; -1 when a byte is none.
int HexValue(std::string_view digits) {
    int value = 0;
    int wrong = 0;
    for (const char c : digits) {
        const int digit = HexDigitValue(c);
        wrong |= digit;
        value = value * 16 + digit;
    }
    return wrong < 0 ? -1 : value;
}

// The entry of a line as (unicode << 8) | code, or -1. The unicode field is positions 1-4, the
// code field positions 6-7 (or 6 alone at the end of the line); both must be hexadecimal
// digits. A comment's first character is none. Kept in one int, which the table's reading takes
// from a register rather than through memory.
int PackedEntry(std::string_view line) {
    if (IsCodeTableComment(line) || line.size() < 6) return -1;
    const int unicode = HexValue(line.substr(0, 4));
    const int code = HexValue(line.substr(5, 2));
    if (unicode < 0 || code < 0) return -1;
    return unicode << 8 | code;
}

CodeTableEntry Unpacked(int packed) {
    return CodeTableEntry{static_cast<std::uint8_t>(packed & 0xFF), static_cast<std::uint16_t>(packed >> 8)};
}

}  // namespace

bool IsCodeTableComment(std::string_view line) {
    return line.starts_with(';') || line.starts_with('#') || line.starts_with("//");
}

std::optional<CodeTableEntry> ParseCodeTableLine(std::string_view line) {
    const int packed = PackedEntry(line);
    if (packed < 0) return std::nullopt;
    return Unpacked(packed);
}

CodeTable ReadCodeTable(FileHandle& file) {
    std::string firstLine;
    return ReadCodeTable(file, firstLine);
}

CodeTable ReadCodeTable(FileHandle& file, std::string& firstLine) {
    CodeTable table;
    table.Entries.reserve(kMaxTableEntries);
    LineReader reader(file);
    std::uint64_t number = 0;
    while (const auto line = reader.NextView()) {
        if (++number == 1) firstLine = *line;
        const int packed = PackedEntry(*line);
        if (packed < 0) continue;
        ++table.EntryLines;
        if (table.Entries.size() == kMaxTableEntries) continue;
        table.Entries.push_back(Unpacked(packed));
        if (table.SurrogateLine == 0 && text::IsSurrogate(table.Entries.back().Unicode)) table.SurrogateLine = number;
    }
    table.Count = static_cast<std::uint8_t>(table.Entries.size());
    return table;
}

LoadedTable LoadCodeTable(FileSystem& files, const std::string& path) {
    std::string firstLine;
    return LoadCodeTable(files, path, firstLine);
}

LoadedTable LoadCodeTable(FileSystem& files, const std::string& path, std::string& firstLine) {
    auto file = files.OpenForReading(path);
    if (!file) return {std::nullopt, TableFault::Unreadable, 0};
    CodeTable table = ReadCodeTable(*file, firstLine);
    if (table.SurrogateLine != 0) return {std::nullopt, TableFault::SurrogateUnit, table.SurrogateLine};
    return {std::move(table), TableFault::None, 0};
}

}  // namespace vkt
