#include "kernels/LevelKernelSets.h"
#include "kernels/SqueezeTable.h"

#ifdef VKT_X86_KERNELS
#include <immintrin.h>

#include <array>
#include <bit>
#include <utility>

namespace vkt::kernels {
namespace ssse3 {

#define VKT_KERNEL_TARGET __attribute__((target("ssse3")))

using Vec = __m128i;
constexpr std::size_t kWidth = 16;

VKT_KERNEL_TARGET inline Vec Load(const std::uint8_t* at) { return _mm_loadu_si128(reinterpret_cast<const Vec*>(at)); }
VKT_KERNEL_TARGET inline void Store(std::uint8_t* at, Vec v) { _mm_storeu_si128(reinterpret_cast<Vec*>(at), v); }
VKT_KERNEL_TARGET inline Vec Zero() { return _mm_setzero_si128(); }
VKT_KERNEL_TARGET inline Vec Splat(std::uint8_t byte) { return _mm_set1_epi8(static_cast<char>(byte)); }
VKT_KERNEL_TARGET inline Vec BroadcastRow(const std::uint8_t* row) { return Load(row); }
VKT_KERNEL_TARGET inline Vec Xor(Vec a, Vec b) { return _mm_xor_si128(a, b); }
VKT_KERNEL_TARGET inline Vec And(Vec a, Vec b) { return _mm_and_si128(a, b); }
VKT_KERNEL_TARGET inline Vec Or(Vec a, Vec b) { return _mm_or_si128(a, b); }
VKT_KERNEL_TARGET inline Vec AndNot(Vec mask, Vec v) { return _mm_andnot_si128(mask, v); }
VKT_KERNEL_TARGET inline Vec AddSaturated(Vec a, Vec b) { return _mm_adds_epu8(a, b); }
VKT_KERNEL_TARGET inline Vec Shuffle(Vec row, Vec index) { return _mm_shuffle_epi8(row, index); }
VKT_KERNEL_TARGET inline Vec HighBitMask(Vec v) { return _mm_cmpgt_epi8(Zero(), v); }
VKT_KERNEL_TARGET inline Vec Equal(Vec a, Vec b) { return _mm_cmpeq_epi8(a, b); }
VKT_KERNEL_TARGET inline int HighBits(Vec v) { return _mm_movemask_epi8(v); }
VKT_KERNEL_TARGET inline bool AnySet(Vec mask) { return _mm_movemask_epi8(mask) != 0; }
VKT_KERNEL_TARGET inline bool AllSet(Vec mask) { return _mm_movemask_epi8(mask) == 0xFFFF; }
VKT_KERNEL_TARGET inline Vec SpreadForInterleave(Vec v) { return v; }
VKT_KERNEL_TARGET inline Vec InterleaveFirst(Vec lows, Vec highs) { return _mm_unpacklo_epi8(lows, highs); }
VKT_KERNEL_TARGET inline Vec InterleaveSecond(Vec lows, Vec highs) { return _mm_unpackhi_epi8(lows, highs); }
VKT_KERNEL_TARGET inline Vec PackLowBytes(Vec a, Vec b) {
    const Vec low = _mm_set1_epi16(0xFF);
    return _mm_packus_epi16(And(a, low), And(b, low));
}
VKT_KERNEL_TARGET inline Vec PackHighBytes(Vec a, Vec b) { return _mm_packus_epi16(_mm_srli_epi16(a, 8), _mm_srli_epi16(b, 8)); }
// The units of part (0 or 1) of two vectors, for PackLowBytes and PackHighBytes.
VKT_KERNEL_TARGET inline Vec LoadForPack(const std::uint8_t* at, std::size_t part) { return Load(at + kWidth * part); }
// The units of the low and the high bytes, in order.
VKT_KERNEL_TARGET inline void StoreInterleaved(std::uint8_t* at, Vec lows, Vec highs) {
    Store(at, InterleaveFirst(lows, highs));
    Store(at + kWidth, InterleaveSecond(lows, highs));
}

VKT_KERNEL_TARGET inline Vec SubtractSaturated(Vec a, Vec b) { return _mm_subs_epu8(a, b); }
VKT_KERNEL_TARGET inline Vec Splat16Bits(std::uint16_t value) { return _mm_set1_epi16(static_cast<short>(value)); }
VKT_KERNEL_TARGET inline Vec Equal16(Vec a, Vec b) { return _mm_cmpeq_epi16(a, b); }
VKT_KERNEL_TARGET inline Vec ShiftRight6(Vec v) { return _mm_srli_epi16(v, 6); }
VKT_KERNEL_TARGET inline Vec ShiftLeft8(Vec v) { return _mm_slli_epi16(v, 8); }
VKT_KERNEL_TARGET inline Vec SwapUnitBytes(Vec v) { return _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8)); }
// One bit per 16-bit lane of a lane mask (bits 0-7).
VKT_KERNEL_TARGET inline unsigned LaneBits(Vec lanes) {
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(lanes, _mm_setzero_si128())));
}
// Squeezes v by the table's row for drops and stores the kept bytes; returns how many.
VKT_KERNEL_TARGET inline std::size_t SqueezeWith(const SqueezeTable& table, std::uint8_t* at, Vec v, unsigned drops) {
    Store(at, _mm_shuffle_epi8(v, Load(table.Rows[drops].data())));
    return table.Kept[drops];
}
// Stores the kept bytes of eight lanes (drops: the lanes without a second byte); returns how many.
VKT_KERNEL_TARGET inline std::size_t Squeeze(std::uint8_t* at, Vec pairs, unsigned drops) {
    return SqueezeWith(kSqueezeTable, at, pairs, drops);
}
// Eight bytes widened to 16-bit lanes.
VKT_KERNEL_TARGET inline Vec WidenBytes(const std::uint8_t* at) {
    return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(at)), _mm_setzero_si128());
}
VKT_KERNEL_TARGET inline Vec ShiftLeft6(Vec v) { return _mm_slli_epi16(v, 6); }
// One bit per 16-bit lane, in lane order.
VKT_KERNEL_TARGET inline unsigned LaneMask(Vec lanes) { return LaneBits(lanes); }
// Stores the lanes that drops does not mark, packed; returns how many bytes.
VKT_KERNEL_TARGET inline std::size_t SqueezeLanes(std::uint8_t* at, Vec lanes, unsigned drops) {
    return SqueezeWith(kLaneSqueezeTable, at, lanes, drops);
}

#include "kernels/NibbleKernelSet.inc"
#include "kernels/NibbleUtf8Kernels.inc"

#undef VKT_KERNEL_TARGET

}  // namespace ssse3

const KernelSet& Ssse3KernelSet() {
    static constexpr KernelSet kSet{"ssse3", ssse3::TranslateBytes, ssse3::TranslateToUnits,
                                       ssse3::TranslateFromUnits, ssse3::CountFlagged, ssse3::CountLineEnds, ssse3::CountUnitLineEnds,
                                       ssse3::BytesToUtf8,        ssse3::Utf8ToUnits,  ssse3::UnitsToUtf8};
    return kSet;
}

}  // namespace vkt::kernels
#endif
