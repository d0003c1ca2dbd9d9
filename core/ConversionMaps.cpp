/*
 * Builds the lookup tables of a conversion from two catalogue entries. BuildConversionMaps loads
 * both code tables, picks the direction and fills the maps either straight from the tables or, for
 * byte tables of unequal length, by way of Unicode. Each fill first sets defaults for all 256
 * codes and then lays the table's entries over them, so that order matters. When the build fails,
 * or both entries are the same, maps is left untouched.
 */
#include "ConversionMaps.h"

#include <algorithm>
#include <optional>


namespace vkt {
namespace {

std::optional<CodeTable> LoadEntryTable(FileSystem& files, std::string_view entry, const MapOptions& options) {
    // The built-in set needs no file; an empty table stands in for it.
    if (IsBuiltInSet(entry)) return CodeTable{};
    // The two parts are joined as they are, so ProgramDir has to end with a separator.
    return LoadCodeTable(files, options.ProgramDir + EntryFileName(entry));
}

// Pairs entries by position and ignores their Unicode values: if the fifth entries hold C0 and E1,
// C0 becomes E1. A source code listed twice takes its later partner.
void FillByteToByte(const CodeTable& source, const CodeTable& destination, const MapOptions& options,
                    ConversionMaps& maps) {
    for (unsigned code = 0; code < 256; ++code) {
        // With NonUnicode set, a high code that no pair covers becomes DefaultChar; otherwise it
        // stays as it is.
        const bool unmappedHigh = code >= 128 && options.NonUnicode;
        maps.ByteMap[code] = unmappedHigh ? options.DefaultChar : static_cast<std::uint8_t>(code);
    }
    const std::size_t pairs = std::min(source.Count, destination.Count);  // equal when the build pairs them
    for (std::size_t i = 0; i < pairs; ++i) {
        maps.ByteMap[source.Entries[i].Code] = destination.Entries[i].Code;
    }
}

void FillUnicodeMap(const CodeTable& table, const MapOptions& options, ConversionMaps& maps) {
    for (unsigned code = 0; code < 256; ++code) {
        // ASCII maps to itself and the higher codes to DefaultChar until an entry replaces them;
        // entries may also replace codes below 128.
        maps.UnicodeMap[code] = code < 128 ? static_cast<std::uint16_t>(code) : options.DefaultChar;
    }
    for (std::size_t i = 0; i < table.Count; ++i) {
        maps.UnicodeMap[table.Entries[i].Code] = table.Entries[i].Unicode;
    }
}

void FillIdentityByteMap(ConversionMaps& maps) {
    for (unsigned code = 0; code < 256; ++code) maps.ByteMap[code] = static_cast<std::uint8_t>(code);
}

// The byte a conversion from UTF-16 writes for a unit: the ByteMap entry of the lowest code
// from 1 to 255 whose UnicodeMap entry holds it, DefaultChar when none does.
std::uint8_t ByteForUnit(const ConversionMaps& maps, std::uint16_t unit, std::uint8_t defaultChar) {
    for (std::size_t code = 1; code < 256; ++code) {
        if (maps.UnicodeMap[code] == unit) return maps.ByteMap[code];
    }
    return defaultChar;
}

// Each source code becomes what the two steps through UTF-16 make of it.
void FillThroughUnicode(const CodeTable& source, const CodeTable& destination, const MapOptions& options,
                        ConversionMaps& maps) {
    // If the source has C0 for 0410 and the destination has E1 for 0410, C0 becomes E1. A high
    // code missing from the source turns into DefaultChar in the first step and is looked up as
    // that unit in the second. Only ByteMap of the result is written.
    ConversionMaps toUnicode;
    FillConversionMaps(ConversionDirection::ByteToUnicode, source, {}, options, toUnicode);
    ConversionMaps fromUnicode;
    FillConversionMaps(ConversionDirection::UnicodeToByte, {}, destination, options, fromUnicode);
    for (std::size_t code = 0; code < 256; ++code) {
        maps.ByteMap[code] = ByteForUnit(fromUnicode, toUnicode.UnicodeMap[code], options.DefaultChar);
    }
}

}  // namespace

BuildResult BuildConversionMaps(FileSystem& files, std::string_view sourceEntry,
                                std::string_view destinationEntry, const MapOptions& options,
                                ConversionMaps& maps) {
    // Compared as text before any file is read, so equal entries give this result even if their
    // table is unreadable.
    if (sourceEntry == destinationEntry) return BuildResult::SameCharSet;
    const auto source = LoadEntryTable(files, sourceEntry, options);
    if (!source) return BuildResult::SourceTableUnreadable;
    const auto destination = LoadEntryTable(files, destinationEntry, options);
    if (!destination) return BuildResult::DestTableUnreadable;

    const ConversionDirection direction = ChooseDirection(sourceEntry, destinationEntry);
    // Pairing by position needs equally long tables. The built-in set's empty table does not come
    // into it, as its directions are excluded here.
    if (direction == ConversionDirection::ByteToByte && source->EntryLines != destination->EntryLines) {
        if (!options.UnpairedThroughUnicode) return BuildResult::TablesIncompatible;
        FillThroughUnicode(*source, *destination, options, maps);
        return BuildResult::MapsReady;
    }
    FillConversionMaps(direction, *source, *destination, options, maps);
    return BuildResult::MapsReady;
}

void FillConversionMaps(ConversionDirection direction, const CodeTable& source, const CodeTable& destination,
                        const MapOptions& options, ConversionMaps& maps) {
    switch (direction) {
    case ConversionDirection::ByteToByte:
        FillByteToByte(source, destination, options, maps);
        break;
    case ConversionDirection::ByteToUnicode:
        FillUnicodeMap(source, options, maps);
        break;
    case ConversionDirection::UnicodeToByte:
        // The lookup from a unit ends in ByteMap[code], so that map has to return the code itself.
        FillIdentityByteMap(maps);
        FillUnicodeMap(destination, options, maps);
        break;
    }
}

}  // namespace vkt
