// The two lookup tables that a conversion applies character by character, built from the
// two character sets that the user chose.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "charsets/CharSet.h"
#include "charsets/CodeTable.h"
#include "charsets/FallbackTexts.h"
#include "io/FileSystem.h"

namespace vkt {

// Why a code of an 8-bit table gives a replacement instead of its character.
enum class CodeReplacement : std::uint8_t {
    None,
    LeftOut,  // the table does not list the code
    Lacking,  // between two tables: the paired entry maps a character other than "?" to 3F
};

struct ConversionMaps {
    ConversionDirection Direction = ConversionDirection::ByteToByte;
    std::uint8_t DefaultChar = '?';  // what the maps give, and a conversion writes, for what they lack
    std::array<std::uint8_t, 256> ByteMap{};
    std::array<std::uint16_t, 256> UnicodeMap{};
    // For an 8-bit source, the codes that give a replacement (between two tables, unmapped
    // codes that pass unchanged do not); for an 8-bit destination, the codes its table
    // leaves out.
    std::array<CodeReplacement, 256> Replaced{};
    // With transliteration, towards an 8-bit table: for a character that the table lacks, the
    // bytes of the first of its fallback texts whose every character the table holds.
    std::unordered_map<char32_t, std::string> Fallbacks;
    // Towards an 8-bit table that holds combining marks (cp1258, cp1255): a precomposed
    // character that the table lacks, as the bytes of its letter and marks (see
    // DecompositionBytes). Exact, so written with or without transliteration.
    std::unordered_map<char32_t, std::string> Decompositions;
    // From an 8-bit table that holds marks that compose (cp1258) to UTF-8 or UTF-16: a letter
    // and the marks after it are written composed, one character wherever Unicode has one.
    bool ComposeMarks = false;
};

enum class [[nodiscard]] BuildResult {
    MapsReady = 0,
    SourceTableUnreadable = 1,
    DestTableUnreadable = 2,
    TablesIncompatible = 3,
    SameCharSet = 4,
    SourceTableRefused = 5,  // an entry of the table gives a surrogate; BuiltMaps names its line
    DestTableRefused = 6,
};

// What the build reads besides the two sets.
struct MapOptions {
    std::uint8_t DefaultChar = '?';
    bool NonUnicode = true;        // unmapped codes 128-255 of two 8-bit tables become DefaultChar
    // Two tables that do not pair (different numbers of entry lines) convert through their
    // Unicode values, as a conversion to UNICODE and back gives, instead of being refused.
    bool UnpairedThroughUnicode = false;
    // Between two tables, a character the destination lacks (its paired entry maps a
    // character other than "?" to 3F) becomes DefaultChar instead of 3F.
    bool LackingAsDefaultChar = false;
    // The same set on both sides converts (a change of mark, line ends or unit order was
    // asked for) instead of being refused as the same set.
    bool ConvertSameSet = false;
    // Transliterate: a character that an 8-bit destination lacks is written as one of these
    // fallback texts where the destination holds one (see ConversionMaps::Fallbacks).
    const FallbackTexts* Fallbacks = nullptr;
};

// Fills the maps that the direction uses from the two tables (a built-in set's table is
// empty): first the defaults, then the entries in file order. Between two tables UnicodeMap
// holds the source's characters, which name the replaced ones. The maps keep the direction
// and the default character.
void FillConversionMaps(ConversionDirection direction, const CodeTable& source, const CodeTable& destination,
                        const MapOptions& options, ConversionMaps& maps);

// Between two 8-bit tables, each source code becomes what the two steps through UTF-16 make of
// it, as a conversion to UNICODE and back gives. UnicodeMap holds the source's characters and
// Replaced the codes that the first step leaves out or the second lacks.
void FillThroughUnicode(const CodeTable& source, const CodeTable& destination, const MapOptions& options,
                        ConversionMaps& maps);

struct [[nodiscard]] BuiltMaps {
    BuildResult Result = BuildResult::MapsReady;
    ConversionMaps Maps;  // the direction chosen for the two sets; filled only when MapsReady
    std::uint64_t RefusedLine = 0;  // the refused table's line at fault
};

// The bytes of each character's first fallback text that the table holds whole, for the
// characters the table lacks; a table holds a character at the lowest code from 1 to 255
// whose entry maps it (codes 1 to 127 that it leaves out hold their ASCII character), and
// not at a code its lacking entries give.
std::unordered_map<char32_t, std::string> FallbackBytes(const CodeTable& table, const FallbackTexts& fallbacks);

// For a table that holds combining marks, the characters it lacks that it can still write
// exactly: as the character's canonical decomposition, with each letter and mark that the
// table holds composed again (U+1EBF as U+00EA U+0301). Empty for a table without marks.
std::unordered_map<char32_t, std::string> DecompositionBytes(const CodeTable& table);

// True when the table maps some code to a combining mark; Composing: to one that canonical
// composition joins to letters.
bool HoldsCombiningMarks(const CodeTable& table);
bool HoldsComposingMarks(const CodeTable& table);

// Reads the two sets' tables and chooses the direction from their forms; the fallbacks (with
// options.Fallbacks) come from the destination's table.
BuiltMaps BuildConversionMaps(FileSystem& files, const CharSet& source, const CharSet& destination,
                              const MapOptions& options);

}  // namespace vkt
