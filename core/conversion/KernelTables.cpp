/*
 * Turns one set of conversion maps into lookup tables: a sparse unit-to-byte index for writing an
 * 8-bit table, and per-code UTF-8 bytes and replacement flags for reading one.
 */
#include "conversion/KernelTables.h"

#include "text/Unicode.h"

namespace vkt {

std::unique_ptr<kernels::UnitIndex> BuildUnitIndex(const ConversionMaps& maps, std::uint8_t defaultChar,
                                                   TextForm source) {
    auto index = std::make_unique<kernels::UnitIndex>();
    index->Byte.fill(defaultChar);
    // Every unit starts as a replacement; only a code that holds it clears its bit.
    index->Replaced.fill(~std::uint64_t{0});
    const bool fromUtf16 = source == TextForm::Utf16;
    const std::size_t lowest = fromUtf16 ? 1 : 0;
    // Downwards, so that the lowest code is stored last and wins: with 0x41 and 0xC0 both holding
    // U+0041, the byte and bit of 0x41 overwrite those of 0xC0.
    for (std::size_t j = 256; j-- > lowest;) {
        const bool leftOut = maps.Replaced[j] != CodeReplacement::None;
        if (leftOut && !fromUtf16) continue;
        const std::uint16_t unit = maps.UnicodeMap[j];
        index->Byte[unit] = maps.ByteMap[j];
        // Unit 0x0416, for example, is bit 22 of word 16.
        const std::uint64_t bit = std::uint64_t{1} << (unit & 63);
        if (leftOut) index->Replaced[unit >> 6] |= bit;
        else index->Replaced[unit >> 6] &= ~bit;
    }
    return index;
}

kernels::Utf8Table BuildUtf8Table(const ConversionMaps& maps) {
    kernels::Utf8Table table{};
    for (std::size_t code = 0; code < 256; ++code) {
        table.Length[code] = static_cast<std::uint8_t>(text::PutUtf8(table.Bytes[code].data(), maps.UnicodeMap[code]));
    }
    return table;
}

kernels::CodeFlags ReplacedCodes(const ConversionMaps& maps, ConversionDirection direction) {
    kernels::CodeFlags flags{};
    for (std::size_t code = 0; code < 256; ++code) {
        flags[code] = maps.Replaced[code] != CodeReplacement::None;
        // A surrogate has no UTF-8 form, so its code counts as replaced even where the table keeps
        // it.
        if (direction == ConversionDirection::ByteToUtf8 && text::IsSurrogate(maps.UnicodeMap[code])) flags[code] = true;
    }
    return flags;
}

}  // namespace vkt
