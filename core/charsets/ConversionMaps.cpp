/*
 * Builds the lookup tables of a conversion from two resolved sets. BuildConversionMaps loads both
 * code tables, picks the direction and fills the maps: by line position between two tables that
 * pair, through Unicode between two that do not, or from the one table involved when the other
 * side is a Unicode form. It then adds what a single code cannot express: fallback texts,
 * decompositions into letter and marks, and the composing flag. Those extras look characters up
 * through HeldCodes, which reuses the map filling, so they agree with it on what a table holds.
 */
#include "charsets/ConversionMaps.h"

#include <algorithm>
#include <optional>

#include "text/CanonicalComposition.h"
#include "text/CanonicalData.h"

namespace vkt {
namespace {

// A built-in set yields an empty table without touching a file, so the build can treat both sides
// alike.
LoadedTable LoadSetTable(FileSystem& files, const CharSet& set) {
    if (set.IsBuiltIn()) return {CodeTable{}, TableFault::None, 0};
    return LoadCodeTable(files, set.File);
}

// Why a set's table gives no maps, with the result for either side.
BuiltMaps TableFailure(const LoadedTable& table, BuildResult unreadable, BuildResult refused) {
    if (table.Fault == TableFault::SurrogateUnit) return {refused, {}, table.FaultLine};
    return {unreadable, {}, 0};
}

constexpr std::uint8_t kQuestionMark = 0x3F;

void FillUnicodeMap(const CodeTable& table, const MapOptions& options, ConversionMaps& maps) {
    for (unsigned code = 0; code < 256; ++code) {
        maps.UnicodeMap[code] = code < 128 ? static_cast<std::uint16_t>(code) : options.DefaultChar;
        maps.Replaced[code] = code >= 128 ? CodeReplacement::LeftOut : CodeReplacement::None;
    }
    // Entries overwrite the defaults in file order: of two lines for one code the later wins, and
    // a line for a code below 128 replaces its ASCII character.
    for (std::size_t i = 0; i < table.Count; ++i) {
        maps.UnicodeMap[table.Entries[i].Code] = table.Entries[i].Unicode;
        maps.Replaced[table.Entries[i].Code] = CodeReplacement::None;
    }
}

void FillByteToByte(const CodeTable& source, const CodeTable& destination, const MapOptions& options,
                    ConversionMaps& maps) {
    FillUnicodeMap(source, options, maps);
    for (unsigned code = 0; code < 256; ++code) {
        // With NonUnicode off, an unlisted high code passes through unchanged and is not marked as
        // replaced.
        const bool unmappedHigh = code >= 128 && options.NonUnicode;
        maps.ByteMap[code] = unmappedHigh ? options.DefaultChar : static_cast<std::uint8_t>(code);
        maps.Replaced[code] = unmappedHigh ? CodeReplacement::LeftOut : CodeReplacement::None;
    }
    const std::size_t pairs = std::min(source.Count, destination.Count);  // equal when the build pairs them
    // Pairs by position alone, without comparing the Unicode values: if line i is "0410 C0" in the
    // source and "0410 80" in the destination, ByteMap[C0] becomes 80.
    for (std::size_t i = 0; i < pairs; ++i) {
        const CodeTableEntry& paired = destination.Entries[i];
        const bool lacking = paired.Code == kQuestionMark && paired.Unicode != kQuestionMark;
        maps.ByteMap[source.Entries[i].Code] = lacking && options.LackingAsDefaultChar ? options.DefaultChar : paired.Code;
        maps.Replaced[source.Entries[i].Code] = lacking ? CodeReplacement::Lacking : CodeReplacement::None;
    }
}

void FillIdentityByteMap(ConversionMaps& maps) {
    for (unsigned code = 0; code < 256; ++code) maps.ByteMap[code] = static_cast<std::uint8_t>(code);
}

// The byte a conversion from UTF-16 writes for a unit: the ByteMap entry of the lowest code
// from 1 to 255 whose UnicodeMap entry holds it; nullopt when none does (DefaultChar is written).
std::optional<std::uint8_t> ByteForUnit(const ConversionMaps& maps, std::uint16_t unit) {
    for (std::size_t code = 1; code < 256; ++code) {
        if (maps.UnicodeMap[code] == unit) return maps.ByteMap[code];
    }
    return std::nullopt;
}

// Entry lines that pair a character with 3F say that the table lacks it; in a table used on
// its own they would only hide the question mark's own code.
CodeTable WithoutLackingEntries(const CodeTable& table) {
    // With "2014 3F" kept, UnicodeMap[3F] would hold 2014 and a real "?" would find no code; once
    // it is dropped, the ASCII default 3F stays.
    CodeTable kept = table;
    std::erase_if(kept.Entries, [](const CodeTableEntry& entry) {
        return entry.Code == kQuestionMark && entry.Unicode != kQuestionMark;
    });
    // FillUnicodeMap reads Entries up to Count, so Count has to shrink with them.
    kept.Count = static_cast<std::uint8_t>(kept.Entries.size());
    return kept;
}

// What a conversion towards the table reads: UnicodeMap and ByteMap of a source in UTF-16.
ConversionMaps FromUnicodeMaps(const CodeTable& destination, const MapOptions& options) {
    ConversionMaps fromUnicode;
    FillConversionMaps(ConversionDirection::UnicodeToByte, {}, WithoutLackingEntries(destination), options,
                       fromUnicode);
    return fromUnicode;
}

// The code at which the table holds each character it holds.
std::unordered_map<char32_t, std::uint8_t> HeldCodes(const CodeTable& table) {
    const ConversionMaps held = FromUnicodeMaps(table, {});
    std::unordered_map<char32_t, std::uint8_t> codes;
    // Runs downwards so that the lowest code is stored last and wins, as in ByteForUnit: a
    // character at both A0 and FF is written as A0. Codes left out are skipped, since their
    // UnicodeMap entry is only the default character.
    for (std::size_t code = 255; code >= 1; --code) {
        if (held.Replaced[code] == CodeReplacement::None) codes[held.UnicodeMap[code]] = held.ByteMap[code];
    }
    return codes;
}

}  // namespace

std::unordered_map<char32_t, std::string> FallbackBytes(const CodeTable& table, const FallbackTexts& fallbacks) {
    const std::unordered_map<char32_t, std::uint8_t> codes = HeldCodes(table);
    std::unordered_map<char32_t, std::string> bytes;
    for (const auto& [character, texts] : fallbacks.Texts) {
        if (codes.contains(character)) continue;
        for (const std::u32string& text : texts) {
            std::string written;
            for (const char32_t c : text) {
                const auto code = codes.find(c);
                if (code == codes.end()) break;
                written += static_cast<char>(code->second);
            }
            // Each character adds one byte, so equal sizes mean the inner loop never broke off.
            // The first text to pass is taken and later ones are not tried.
            if (written.size() == text.size()) {
                bytes.emplace(character, std::move(written));
                break;
            }
        }
    }
    return bytes;
}

bool HoldsCombiningMarks(const CodeTable& table) {
    return std::ranges::any_of(table.Entries, [](const CodeTableEntry& entry) {
        return text::CombiningClass(entry.Unicode) != 0;
    });
}

bool HoldsComposingMarks(const CodeTable& table) {
    return std::ranges::any_of(table.Entries,
                               [](const CodeTableEntry& entry) { return text::ComposesWithLetters(entry.Unicode); });
}

std::unordered_map<char32_t, std::string> DecompositionBytes(const CodeTable& table) {
    std::unordered_map<char32_t, std::string> bytes;
    if (!HoldsCombiningMarks(table)) return bytes;
    const std::unordered_map<char32_t, std::uint8_t> codes = HeldCodes(table);
    const auto held = [&codes](char32_t c) { return codes.contains(c); };
    for (std::size_t i = 0; i < text::kCanonicalDecompositionCount; ++i) {
        const char32_t character = text::kCanonicalDecompositions[i].Composite;
        if (held(character)) continue;
        // U+1EBF comes apart into 0065 0302 0301 and is joined again only as far as the table
        // holds the result: with 00EA and 0301 held, it is written as those two bytes.
        const std::u32string written = text::ComposeCluster(text::Decompose(character), held);
        // Tested before bytes[character] creates an entry, so a character that cannot be written
        // whole gets none, and codes.at below finds each part.
        if (!std::ranges::all_of(written, held)) continue;
        std::string& out = bytes[character];
        for (const char32_t c : written) out += static_cast<char>(codes.at(c));
    }
    return bytes;
}

void FillThroughUnicode(const CodeTable& source, const CodeTable& destination, const MapOptions& options,
                        ConversionMaps& maps) {
    FillConversionMaps(ConversionDirection::ByteToUnicode, source, {}, options, maps);
    // Set after the call above, which leaves ByteToUnicode as the direction.
    maps.Direction = ConversionDirection::ByteToByte;
    const ConversionMaps fromUnicode = FromUnicodeMaps(destination, options);
    for (std::size_t code = 0; code < 256; ++code) {
        // The code's unit is looked up in the destination: C0 listed as 0410 becomes 80 if the
        // destination has 0410 at 80. A code the source leaves out looks up the default character
        // instead. NonUnicode and LackingAsDefaultChar play no part on this path.
        const auto byte = ByteForUnit(fromUnicode, maps.UnicodeMap[code]);
        maps.ByteMap[code] = byte.value_or(options.DefaultChar);
        // A code already marked LeftOut keeps that mark, the earlier cause.
        if (!byte && maps.Replaced[code] == CodeReplacement::None) maps.Replaced[code] = CodeReplacement::Lacking;
    }
}

BuiltMaps BuildConversionMaps(FileSystem& files, const CharSet& sourceSet, const CharSet& destinationSet,
                              const MapOptions& options) {
    // Compares the entry texts before any file is opened, so this result comes back even when the
    // table is unreadable.
    if (sourceSet.Entry == destinationSet.Entry && !options.ConvertSameSet) return {BuildResult::SameCharSet, {}, 0};
    const auto source = LoadSetTable(files, sourceSet);
    if (!source) return TableFailure(source, BuildResult::SourceTableUnreadable, BuildResult::SourceTableRefused);
    const auto destination = LoadSetTable(files, destinationSet);
    if (!destination) return TableFailure(destination, BuildResult::DestTableUnreadable, BuildResult::DestTableRefused);

    BuiltMaps built;
    const ConversionDirection direction = ChooseDirection(sourceSet.Form, destinationSet.Form);
    // EntryLines is compared because Count stops at 255: tables of 255 and 300 entry lines have
    // the same Count but do not pair.
    if (direction == ConversionDirection::ByteToByte && source->EntryLines != destination->EntryLines) {
        if (!options.UnpairedThroughUnicode) return {BuildResult::TablesIncompatible, {}, 0};
        FillThroughUnicode(*source, *destination, options, built.Maps);
    } else {
        FillConversionMaps(direction, *source, *destination, options, built.Maps);
    }
    if (options.Fallbacks != nullptr && destinationSet.Form == TextForm::Bytes) {
        built.Maps.Fallbacks = FallbackBytes(*destination, *options.Fallbacks);
    }
    const bool fromBytes = SourceForm(direction) == TextForm::Bytes;
    const bool toBytes = DestinationForm(direction) == TextForm::Bytes;
    // Needed only when the source is UTF-8 or UTF-16, where precomposed characters arrive whole;
    // between two tables each code goes through ByteMap.
    if (toBytes && !fromBytes) built.Maps.Decompositions = DecompositionBytes(*destination);
    if (fromBytes && !toBytes) built.Maps.ComposeMarks = HoldsComposingMarks(*source);
    return built;
}

void FillConversionMaps(ConversionDirection direction, const CodeTable& source, const CodeTable& destination,
                        const MapOptions& options, ConversionMaps& maps) {
    maps.Direction = direction;
    maps.DefaultChar = options.DefaultChar;
    const bool fromBytes = SourceForm(direction) == TextForm::Bytes;
    const bool toBytes = DestinationForm(direction) == TextForm::Bytes;
    if (fromBytes && toBytes) {
        FillByteToByte(source, destination, options, maps);
    } else if (fromBytes) {
        FillUnicodeMap(source, options, maps);
    } else if (toBytes) {
        // Here UnicodeMap describes the destination and is searched by unit; the position found is
        // already the byte to write, hence the identity ByteMap. Between UTF-8 and UTF-16 no
        // branch runs and the arrays stay as they were passed in.
        FillIdentityByteMap(maps);
        FillUnicodeMap(destination, options, maps);
    }
}

}  // namespace vkt
