// The fallback file "translit.txt" of --translit: for a character that a destination lacks,
// the texts that may stand for it. One character a line, "00AB <<": its code point in 4 to 6
// hexadecimal digits, one blank or tab, and the text in UTF-8 up to the line end (between
// double quotes it may begin or end with a blank, or be empty). Several lines for one
// character are tried in file order. Comments and blank lines are as in a code table. The
// program folder's file ships with the program; a file of that name in the user's own folder
// adds lines, and its lines for a character replace the shipped ones.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "charsets/DataFolders.h"
#include "io/FileSystem.h"

namespace vkt {

inline constexpr std::string_view kFallbackFileName = "translit.txt";

struct FallbackLine {
    char32_t Character = 0;
    std::u32string Text;
    friend bool operator==(const FallbackLine&, const FallbackLine&) = default;
};

// The line (already cut to its first 255 characters) as an entry, or nullopt for a comment,
// a blank line or a line that is not an entry (which IsFallbackFault tells apart).
std::optional<FallbackLine> ParseFallbackLine(std::string_view line);
// A line that is neither a comment, blank, nor a well-formed entry.
bool IsFallbackFault(std::string_view line);

struct FallbackTexts {
    // Per character, its texts in the order they are tried.
    std::map<char32_t, std::vector<std::u32string>> Texts;

    // A later file's lines for a character take the place of this one's.
    void Override(const FallbackTexts& later);
};

struct FallbackFileReading {
    FallbackTexts Fallbacks;
    std::uint64_t EntryLines = 0;
    // The faulty lines: number (from 1) and text.
    std::vector<std::pair<std::uint64_t, std::string>> Faults;
};

// Reads an open fallback file from its read position to its end (or its first read error).
FallbackFileReading ReadFallbackFile(FileHandle& file);

// The program folder's file, overridden line by line by the user's; a missing or unreadable
// file gives no texts.
FallbackTexts LoadFallbackTexts(FileSystem& files, const DataFolders& folders);

}  // namespace vkt
