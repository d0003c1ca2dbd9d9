/*
 * Prepares 256-entry tables for the kernels: the table itself, and two halves that are marked
 * constant or identity or else cut into rows of 16 chained by XOR. Tables of 16-bit units are
 * split into low and high bytes, each prepared the same way. For the reverse direction, up to
 * three pages of a 65536-entry index become byte tables, chosen by weights that come from the
 * table's entries or from a sample of the text.
 */
#include "kernels/TableLookups.h"

#include <algorithm>
#include <utility>

namespace vkt::kernels {
namespace {

constexpr std::size_t kRowsPerHalf = 8;

// Step h of a half takes part for inputs whose high nibble is h or lower, so the XOR of the
// steps from an input's row upwards must give that row: each step holds its row XOR the next.
ByteLookup::Half MakeHalf(const ByteTable& table, std::size_t first) {
    ByteLookup::Half half;
    const std::size_t end = first + 16 * kRowsPerHalf;
    const auto at = table.begin() + static_cast<std::ptrdiff_t>(first);
    if (std::all_of(at, at + 16 * kRowsPerHalf, [&](std::uint8_t value) { return value == table[first]; })) {
        half.Shape = ByteLookup::Form::Constant;
        half.Value = table[first];
        return half;
    }
    bool identity = true;
    for (std::size_t b = first; b < end; ++b) identity = identity && table[b] == b;
    if (identity) {
        half.Shape = ByteLookup::Form::Identity;
        return half;
    }
    for (std::size_t h = 0; h < kRowsPerHalf; ++h) {
        ByteLookup::Step& step = half.Steps[h];
        // The biases fall from 70 to 00. Input 35 plus 50 (step 2) is 85, with bit 7 set, but plus
        // 40 (step 3) is 75, so steps 3 to 7 serve it.
        step.Bias = static_cast<std::uint8_t>(0x70 - 16 * h);
        for (std::size_t low = 0; low < 16; ++low) {
            const std::size_t entry = first + 16 * h + low;
            // The last row has no next one and is stored unchanged, which ends the chain: XORing
            // steps 3 to 7 cancels rows 4 to 7 and leaves row 3.
            const std::uint8_t next = h + 1 < kRowsPerHalf ? table[entry + 16] : 0;
            step.Row[low] = static_cast<std::uint8_t>(table[entry] ^ next);
        }
    }
    return half;
}

ByteTable BytesOfUnits(const std::array<std::uint16_t, 256>& units, unsigned shift) {
    ByteTable bytes{};
    for (std::size_t b = 0; b < 256; ++b) bytes[b] = static_cast<std::uint8_t>(units[b] >> shift);
    return bytes;
}

// Page 0 first, then the two others with the highest weights, if they have any.
ReverseLookup WithPages(const ReverseIndex& index, const std::array<std::size_t, 256>& weights, bool highByteFirst) {
    ReverseLookup lookup;
    lookup.Index = &index;
    lookup.HighByteFirst = highByteFirst;
    std::array<std::uint8_t, 256> pages{};
    for (std::size_t p = 0; p < 256; ++p) pages[p] = static_cast<std::uint8_t>(p);
    // Sorting from the second place on keeps page 0 first whatever its weight; pages of equal
    // weight stay in ascending order.
    std::stable_sort(pages.begin() + 1, pages.end(), [&](std::uint8_t a, std::uint8_t b) { return weights[a] > weights[b]; });
    for (std::size_t k = 0; k < ReverseLookup::kMaxPages; ++k) {
        // Page 0 is prepared even with weight 0, so PageCount is at least 1.
        if (k > 0 && weights[pages[k]] == 0) break;
        ByteTable page{};
        std::copy_n(index.begin() + 256 * pages[k], 256, page.begin());
        lookup.Pages[k] = {pages[k], MakeByteLookup(page)};
        lookup.PageCount = k + 1;
    }
    return lookup;
}

}  // namespace

ByteLookup MakeByteLookup(const ByteTable& table) {
    ByteLookup lookup;
    lookup.Table = table;
    lookup.Lower = MakeHalf(table, 0);
    lookup.Upper = MakeHalf(table, 128);
    // With no entry or several entries other than 0, Sole stays empty.
    if (std::count_if(table.begin(), table.end(), [](std::uint8_t entry) { return entry != 0; }) == 1) {
        lookup.Sole = static_cast<std::uint8_t>(std::find_if(table.begin(), table.end(), [](std::uint8_t entry) { return entry != 0; }) - table.begin());
    }
    return lookup;
}

UnitLookup MakeUnitLookup(const std::array<std::uint16_t, 256>& units) {
    UnitLookup lookup;
    lookup.Units = units;
    lookup.LowBytes = MakeByteLookup(BytesOfUnits(units, 0));
    lookup.HighBytes = MakeByteLookup(BytesOfUnits(units, 8));
    return lookup;
}

ReverseLookup MakeReverseLookup(const std::array<std::uint16_t, 256>& units, const ByteTable& bytes,
                                std::uint8_t defaultByte, bool highByteFirst) {
    auto index = std::make_unique<ReverseIndex>();
    index->fill(defaultByte);
    std::array<std::size_t, 256> entriesPerPage{};
    // Going downwards lets the lowest entry win: if 65 and 200 share a unit, the byte of 65 is
    // written last. Entry 0 is left out, so its unit keeps defaultByte unless another entry holds
    // it.
    for (std::size_t j = 255; j >= 1; --j) {
        (*index)[units[j]] = bytes[j];
        ++entriesPerPage[units[j] >> 8];
    }
    ReverseLookup lookup = WithPages(*index, entriesPerPage, highByteFirst);
    // Moving the pointer hands over ownership but leaves the array where it is, so lookup.Index
    // stays valid.
    lookup.Owned = std::move(index);
    return lookup;
}

ReverseLookup MakeReverseLookup(const ReverseIndex& index, const std::uint8_t* units, std::size_t count,
                                bool highByteFirst) {
    constexpr std::size_t kSamples = 256;
    std::array<std::size_t, 256> unitsPerPage{};
    // Adding 1 keeps the step above 0 for short texts and the samples within 256: 1000 units give
    // step 4 and 250 samples.
    const std::size_t step = count / kSamples + 1;
    // The high byte of a unit is its page number. An empty text leaves all weights 0, and so page
    // 0 alone.
    for (std::size_t i = 0; i < count; i += step) ++unitsPerPage[units[2 * i + (highByteFirst ? 0 : 1)]];
    return WithPages(index, unitsPerPage, highByteFirst);
}

}  // namespace vkt::kernels
