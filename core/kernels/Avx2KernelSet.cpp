#include "kernels/LevelKernelSets.h"
#include "kernels/SqueezeTable.h"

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
// Packing also works within lanes; OrderPacked puts the quarters back in the units' order.
VKT_KERNEL_TARGET inline Vec PackLowBytes(Vec a, Vec b) {
    const Vec low = _mm256_set1_epi16(0xFF);
    return _mm256_packus_epi16(And(a, low), And(b, low));
}
VKT_KERNEL_TARGET inline Vec PackHighBytes(Vec a, Vec b) {
    return _mm256_packus_epi16(_mm256_srli_epi16(a, 8), _mm256_srli_epi16(b, 8));
}
VKT_KERNEL_TARGET inline Vec OrderPacked(Vec v) { return _mm256_permute4x64_epi64(v, 0xD8); }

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
