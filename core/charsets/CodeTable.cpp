#include "charsets/CodeTable.h"

#include "io/LineReader.h"

namespace vkt {
namespace {

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A field is valid when it is not empty and holds hexadecimal digits only.
std::optional<unsigned> ParseHexField(std::string_view field) {
    if (field.empty()) return std::nullopt;
    unsigned value = 0;
    for (const char c : field) {
        const int digit = HexDigitValue(c);
        if (digit < 0) return std::nullopt;
        value = value * 16 + static_cast<unsigned>(digit);
    }
    return value;
}

std::string_view Positions(std::string_view line, std::size_t first, std::size_t count) {
    if (line.size() < first) return {};
    return line.substr(first - 1, count);
}

}  // namespace

bool IsCodeTableComment(std::string_view line) {
    return line.starts_with(';') || line.starts_with('#') || line.starts_with("//");
}

std::optional<CodeTableEntry> ParseCodeTableLine(std::string_view line) {
    if (IsCodeTableComment(line)) return std::nullopt;
    const auto unicode = ParseHexField(Positions(line, 1, 4));
    if (!unicode) return std::nullopt;
    const auto code = ParseHexField(Positions(line, 6, 2));
    if (!code) return std::nullopt;
    return CodeTableEntry{static_cast<std::uint8_t>(*code), static_cast<std::uint16_t>(*unicode)};
}

CodeTable ReadCodeTable(FileHandle& file) {
    CodeTable table;
    LineReader reader(file);
    while (const auto line = reader.Next()) {
        const auto entry = ParseCodeTableLine(*line);
        if (!entry) continue;
        ++table.EntryLines;
        if (table.Entries.size() < kMaxTableEntries) table.Entries.push_back(*entry);
    }
    table.Count = static_cast<std::uint8_t>(table.Entries.size());
    return table;
}

std::optional<CodeTable> LoadCodeTable(FileSystem& files, const std::string& path) {
    auto file = files.OpenForReading(path);
    if (!file) return std::nullopt;
    return ReadCodeTable(*file);
}

}  // namespace vkt
