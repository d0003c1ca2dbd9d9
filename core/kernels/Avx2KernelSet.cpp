#include "kernels/LevelKernelSets.h"
#include "kernels/SqueezeTable.h"
#include "text/Unicode.h"

#ifdef VKT_X86_KERNELS
#include <immintrin.h>

#include <array>
#include <bit>
#include <utility>

namespace vkt::kernels {
namespace avx2 {

#define VKT_KERNEL_TARGET __attribute__((target("avx2")))

using Vec = __m256i;
constexpr std::size_t kWidth = 32;

VKT_KERNEL_TARGET inline Vec Load(const std::uint8_t* at) { return _mm256_loadu_si256(reinterpret_cast<const Vec*>(at)); }
VKT_KERNEL_TARGET inline void Store(std::uint8_t* at, Vec v) { _mm256_storeu_si256(reinterpret_cast<Vec*>(at), v); }
VKT_KERNEL_TARGET inline Vec Zero() { return _mm256_setzero_si256(); }
VKT_KERNEL_TARGET inline Vec Splat(std::uint8_t byte) { return _mm256_set1_epi8(static_cast<char>(byte)); }
VKT_KERNEL_TARGET inline Vec BroadcastRow(const std::uint8_t* row) {
    return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row)));
}
VKT_KERNEL_TARGET inline Vec Xor(Vec a, Vec b) { return _mm256_xor_si256(a, b); }
VKT_KERNEL_TARGET inline Vec And(Vec a, Vec b) { return _mm256_and_si256(a, b); }
VKT_KERNEL_TARGET inline Vec Or(Vec a, Vec b) { return _mm256_or_si256(a, b); }
VKT_KERNEL_TARGET inline Vec AndNot(Vec mask, Vec v) { return _mm256_andnot_si256(mask, v); }
VKT_KERNEL_TARGET inline Vec AddSaturated(Vec a, Vec b) { return _mm256_adds_epu8(a, b); }
VKT_KERNEL_TARGET inline Vec Shuffle(Vec row, Vec index) { return _mm256_shuffle_epi8(row, index); }
VKT_KERNEL_TARGET inline Vec HighBitMask(Vec v) { return _mm256_cmpgt_epi8(Zero(), v); }
VKT_KERNEL_TARGET inline Vec Equal(Vec a, Vec b) { return _mm256_cmpeq_epi8(a, b); }
VKT_KERNEL_TARGET inline int HighBits(Vec v) { return _mm256_movemask_epi8(v); }
VKT_KERNEL_TARGET inline bool AnySet(Vec mask) { return _mm256_movemask_epi8(mask) != 0; }
VKT_KERNEL_TARGET inline bool AllSet(Vec mask) { return _mm256_movemask_epi8(mask) == -1; }
// Unpacking works within 128-bit lanes: bytes 0-7 and 16-23 go to the first lane beforehand,
// so that the first unpack gives units 0-15 and the second units 16-31.
VKT_KERNEL_TARGET inline Vec SpreadForInterleave(Vec v) { return _mm256_permute4x64_epi64(v, 0xD8); }
VKT_KERNEL_TARGET inline Vec InterleaveFirst(Vec lows, Vec highs) { return _mm256_unpacklo_epi8(lows, highs); }
VKT_KERNEL_TARGET inline Vec InterleaveSecond(Vec lows, Vec highs) { return _mm256_unpackhi_epi8(lows, highs); }
// Packing also works within lanes: LoadForPack gives part 0 the units 0-7 and 16-23 of 32 and
// part 1 the units 8-15 and 24-31, so that packing the parts gives them in order.
VKT_KERNEL_TARGET inline Vec LoadForPack(const std::uint8_t* at, std::size_t part) {
    return _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 16 * part))),
                                   _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 32 + 16 * part)), 1);
}
// The units of the low and the high bytes, in order: unpacking gives units 0-7 and 16-23 in
// the first vector, 8-15 and 24-31 in the second; four stores put them in place without a
// permute across the lanes.
VKT_KERNEL_TARGET inline void StoreInterleaved(std::uint8_t* at, Vec lows, Vec highs) {
    const Vec first = InterleaveFirst(lows, highs), second = InterleaveSecond(lows, highs);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at), _mm256_castsi256_si128(first));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at + 16), _mm256_castsi256_si128(second));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at + 32), _mm256_extracti128_si256(first, 1));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at + 48), _mm256_extracti128_si256(second, 1));
}
VKT_KERNEL_TARGET inline Vec PackLowBytes(Vec a, Vec b) {
    const Vec low = _mm256_set1_epi16(0xFF);
    return _mm256_packus_epi16(And(a, low), And(b, low));
}
VKT_KERNEL_TARGET inline Vec PackHighBytes(Vec a, Vec b) {
    return _mm256_packus_epi16(_mm256_srli_epi16(a, 8), _mm256_srli_epi16(b, 8));
}

VKT_KERNEL_TARGET inline Vec SubtractSaturated(Vec a, Vec b) { return _mm256_subs_epu8(a, b); }
VKT_KERNEL_TARGET inline Vec Splat16Bits(std::uint16_t value) { return _mm256_set1_epi16(static_cast<short>(value)); }
VKT_KERNEL_TARGET inline Vec Equal16(Vec a, Vec b) { return _mm256_cmpeq_epi16(a, b); }
VKT_KERNEL_TARGET inline Vec ShiftRight6(Vec v) { return _mm256_srli_epi16(v, 6); }
VKT_KERNEL_TARGET inline Vec ShiftLeft8(Vec v) { return _mm256_slli_epi16(v, 8); }
VKT_KERNEL_TARGET inline Vec SwapUnitBytes(Vec v) { return _mm256_or_si256(_mm256_slli_epi16(v, 8), _mm256_srli_epi16(v, 8)); }
// One bit per 16-bit lane of a lane mask: bits 0-7 for the first eight lanes, 16-23 for the others.
VKT_KERNEL_TARGET inline unsigned LaneBits(Vec lanes) {
    return static_cast<unsigned>(_mm256_movemask_epi8(_mm256_packs_epi16(lanes, _mm256_setzero_si256())));
}
// Squeezes each half of v by the table's row for its drops, and stores the kept bytes; returns how many.
VKT_KERNEL_TARGET inline std::size_t SqueezeHalves(const SqueezeTable& table, std::uint8_t* at, Vec v, unsigned first,
                                                   unsigned second) {
    const Vec rows = _mm256_setr_m128i(_mm_loadu_si128(reinterpret_cast<const __m128i*>(table.Rows[first].data())),
                                       _mm_loadu_si128(reinterpret_cast<const __m128i*>(table.Rows[second].data())));
    const Vec squeezed = _mm256_shuffle_epi8(v, rows);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at), _mm256_castsi256_si128(squeezed));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at + table.Kept[first]), _mm256_extracti128_si256(squeezed, 1));
    return std::size_t{table.Kept[first]} + table.Kept[second];
}
// Stores the kept bytes of sixteen lanes, eight per half (drops: the lanes without a second
// byte, as LaneBits gives them); returns how many.
VKT_KERNEL_TARGET inline std::size_t Squeeze(std::uint8_t* at, Vec pairs, unsigned drops) {
    return SqueezeHalves(kSqueezeTable, at, pairs, drops & 0xFF, (drops >> 16) & 0xFF);
}
// Sixteen bytes widened to 16-bit lanes.
VKT_KERNEL_TARGET inline Vec WidenBytes(const std::uint8_t* at) {
    return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)));
}
VKT_KERNEL_TARGET inline Vec ShiftLeft6(Vec v) { return _mm256_slli_epi16(v, 6); }
// One bit per 16-bit lane, in lane order.
VKT_KERNEL_TARGET inline unsigned LaneMask(Vec lanes) {
    const unsigned bits = LaneBits(lanes);
    return (bits & 0xFF) | ((bits >> 8) & 0xFF00);
}
// Stores the lanes that drops does not mark, packed, eight lanes per half; returns how many bytes.
VKT_KERNEL_TARGET inline std::size_t SqueezeLanes(std::uint8_t* at, Vec lanes, unsigned drops) {
    return SqueezeHalves(kLaneSqueezeTable, at, lanes, drops & 0xFF, (drops >> 8) & 0xFF);
}

#include "kernels/NibbleKernelSet.inc"

// The UTF-8 kernels take whole vectors of 32 bytes (or 16 units), so that where the next vector
// begins never waits for the checks of this one; a vector of ASCII only is widened or narrowed
// without them. Characters of two bytes are worked out in 16-bit lanes and the lanes that hold
// no output are squeezed out eight at a time with a shuffle from a SqueezeTable.
namespace {

VKT_KERNEL_TARGET inline Vec Splat16(std::uint16_t value) { return Splat16Bits(value); }
VKT_KERNEL_TARGET inline Vec Rows(const SqueezeTable& table, unsigned first, unsigned second) {
    return _mm256_inserti128_si256(
        _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(table.Rows[first].data()))),
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(table.Rows[second].data())), 1);
}
VKT_KERNEL_TARGET inline void Store16(std::uint8_t* at, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(at), v); }

// Stores the 16-bit lanes of 32 positions, squeezed by the table's rows for drops (bit i:
// position i), in the positions' order; first holds positions 0-7 and 16-23, second 8-15 and
// 24-31 (as unpacking gives them). Returns how many bytes.
VKT_KERNEL_TARGET inline std::size_t SqueezePositions(const SqueezeTable& table, std::uint8_t* at, Vec first, Vec second,
                                                      std::uint32_t drops) {
    const unsigned d0 = drops & 0xFF, d1 = (drops >> 8) & 0xFF, d2 = (drops >> 16) & 0xFF, d3 = drops >> 24;
    const Vec a = Shuffle(first, Rows(table, d0, d2)), b = Shuffle(second, Rows(table, d1, d3));
    std::size_t o = 0;
    Store16(at, _mm256_castsi256_si128(a));
    o += table.Kept[d0];
    Store16(at + o, _mm256_castsi256_si128(b));
    o += table.Kept[d1];
    Store16(at + o, _mm256_extracti128_si256(a, 1));
    o += table.Kept[d2];
    Store16(at + o, _mm256_extracti128_si256(b, 1));
    return o + table.Kept[d3];
}

// The first bytes of the codes' forms, then where a form has two bytes (a first byte of C0 or
// more) the second beside it; a vector of ASCII only is stored as it is.
VKT_KERNEL_TARGET Progress BytesToUtf8(const Utf8Lookup& lookup, const std::uint8_t* input, std::size_t count,
                                       std::uint8_t* output) {
    const PreparedLookup leads = Prepare(lookup.Leads), trails = Prepare(lookup.Trails);
    std::size_t k = 0, o = 0;
    for (; k + kWidth <= count; k += kWidth) {
        const Vec bytes = Load(input + k);
        const Vec firsts = Lookup(bytes, leads);
        const auto twoBytes = static_cast<std::uint32_t>(HighBits(firsts));
        if (twoBytes == 0) {
            Store(output + o, firsts);
            o += kWidth;
            continue;
        }
        if (!AllSet(Equal(SubtractSaturated(firsts, Splat(0xDF)), Zero()))) break;  // a form of three bytes
        const Vec seconds = Lookup(bytes, trails);
        o += SqueezePositions(kSqueezeTable, output + o, InterleaveFirst(firsts, seconds), InterleaveSecond(firsts, seconds),
                              ~twoBytes);
    }
    return {k, o};
}

// A vector is taken when it holds only ASCII, leads C2-DF and trails, each trail right after a
// lead; a lead in its last byte takes the first byte of the next vector, which the next step
// then skips. The character of a lead goes to its lane, its low byte made of the lead's two
// lowest bits and the trail's six, its high byte of the lead's bits 2-4.
VKT_KERNEL_TARGET Progress Utf8ToUnits(const std::uint8_t* input, std::size_t count, std::uint8_t* output) {
    std::size_t k = 0, o = 0;
    std::uint32_t carried = 0;  // bit 0: the first byte is the trail of the last vector's last lead
    for (; k + kWidth < count; k += kWidth) {
        const Vec bytes = Load(input + k);
        const auto nonAscii = static_cast<std::uint32_t>(HighBits(bytes));
        if ((nonAscii | carried) == 0) {
            Store(output + o, WidenBytes(input + k));
            Store(output + o + kWidth, WidenBytes(input + k + kWidth / 2));
            o += 2 * kWidth;
            continue;
        }
        // Signed comparisons: trails (80-BF) lie below C0, leads C2-DF between C1 and E0.
        const auto trails = static_cast<std::uint32_t>(HighBits(_mm256_cmpgt_epi8(Splat(0xC0), bytes)));
        const Vec leadBytes = And(_mm256_cmpgt_epi8(bytes, Splat(0xC1)), _mm256_cmpgt_epi8(Splat(0xE0), bytes));
        const auto leads = static_cast<std::uint32_t>(HighBits(leadBytes));
        // One test for every check, without a branch that the text's letters would make random.
        const std::uint32_t nextIsTrail = text::IsUtf8Continuation(input[k + kWidth]) ? 1 : 0;
        const std::uint32_t faults = (nonAscii & ~(trails | leads)) | (trails ^ ((leads << 1) | carried)) |
                                     ((leads >> 31) & ~nextIsTrail);
        if (faults != 0) break;
        const Vec nexts = Load(input + k + 1);
        const Vec pairLows = Or(And(nexts, Splat(0x3F)), And(_mm256_slli_epi16(bytes, 6), Splat(0xC0)));
        const Vec lows = _mm256_blendv_epi8(bytes, pairLows, leadBytes);
        const Vec highs = And(leadBytes, And(_mm256_srli_epi16(bytes, 2), Splat(0x07)));
        o += SqueezePositions(kLaneSqueezeTable, output + o, InterleaveFirst(lows, highs), InterleaveSecond(lows, highs), trails);
        carried = leads >> 31;
    }
    return {k + carried, o};
}

// Units below 800 only, 32 at a time; a vector pair of ASCII only is packed as it is.
VKT_KERNEL_TARGET inline Vec Utf8Forms(Vec units, Vec oneByte) {
    // Lead C0 | unit >> 6 in the low byte, trail 80 | the unit's low six bits in the high one.
    const Vec pairs = Or(Or(Splat16(0x80C0), ShiftRight6(units)), ShiftLeft8(And(units, Splat16(0x3F))));
    return _mm256_blendv_epi8(pairs, units, oneByte);
}

VKT_KERNEL_TARGET Progress UnitsToUtf8(const std::uint8_t* input, std::size_t count, bool highByteFirst,
                                       std::uint8_t* output) {
    constexpr std::size_t kUnits = kWidth;
    std::size_t k = 0, o = 0;
    for (; k + kUnits <= count; k += kUnits) {
        Vec first = Load(input + 2 * k), second = Load(input + 2 * k + kWidth);
        if (highByteFirst) {
            first = SwapUnitBytes(first);
            second = SwapUnitBytes(second);
        }
        if (_mm256_testz_si256(Or(first, second), Splat16(0xF800)) == 0) break;
        // Below 800, a unit compares as a signed number.
        const Vec oneFirst = _mm256_cmpgt_epi16(Splat16(0x80), first), oneSecond = _mm256_cmpgt_epi16(Splat16(0x80), second);
        // Bits 0-7: units 0-7 of the first vector, 8-15: of the second, 16-23: units 8-15 of
        // the first, 24-31: of the second.
        const auto oneByte = static_cast<std::uint32_t>(HighBits(_mm256_packs_epi16(oneFirst, oneSecond)));
        if (oneByte == ~std::uint32_t{0}) {
            Store(output + o, _mm256_permute4x64_epi64(_mm256_packus_epi16(first, second), 0xD8));
            o += kWidth;
            continue;
        }
        o += SqueezeHalves(kSqueezeTable, output + o, Utf8Forms(first, oneFirst), oneByte & 0xFF, (oneByte >> 16) & 0xFF);
        o += SqueezeHalves(kSqueezeTable, output + o, Utf8Forms(second, oneSecond), (oneByte >> 8) & 0xFF, oneByte >> 24);
    }
    return {2 * k, o};
}

}  // namespace

#undef VKT_KERNEL_TARGET

}  // namespace avx2

const KernelSet& Avx2KernelSet() {
    static constexpr KernelSet kSet{"avx2", avx2::TranslateBytes, avx2::TranslateToUnits,
                                       avx2::TranslateFromUnits, avx2::CountFlagged, avx2::CountLineEnds, avx2::CountUnitLineEnds,
                                       avx2::BytesToUtf8,        avx2::Utf8ToUnits,  avx2::UnitsToUtf8};
    return kSet;
}

}  // namespace vkt::kernels
#endif
