#include "LevelKernelSets.h"

#ifdef VKT_X86_KERNELS
#include <immintrin.h>

#include <array>
#include <bit>

namespace vkt::kernels {
namespace avx512vbmi {
namespace {

#define VKT_KERNEL_TARGET __attribute__((target("avx512f,avx512bw,avx512vbmi")))

using Vec = __m512i;
constexpr std::size_t kWidth = 64;

// A 256-entry table in four registers: two 128-byte permutes, one per half, chosen by bit 7.
struct Table {
    Vec Quarters[4];  // a plain array: std::array drops the vector type's attributes
};

VKT_KERNEL_TARGET inline Vec Load(const std::uint8_t* at) { return _mm512_loadu_si512(at); }

VKT_KERNEL_TARGET Table LoadTable(const ByteTable& bytes) {
    Table table;
    for (std::size_t q = 0; q < 4; ++q) table.Quarters[q] = Load(bytes.data() + 64 * q);
    return table;
}

VKT_KERNEL_TARGET inline Vec Lookup(Vec input, const Table& table) {
    const Vec lower = _mm512_permutex2var_epi8(table.Quarters[0], input, table.Quarters[1]);
    const Vec upper = _mm512_permutex2var_epi8(table.Quarters[2], input, table.Quarters[3]);
    return _mm512_mask_blend_epi8(_mm512_movepi8_mask(input), lower, upper);
}

// Indexes into a pair of registers (0-63 the first, 64-127 the second).
VKT_KERNEL_TARGET Vec Indexes(std::size_t start, std::size_t step, bool alternate) {
    std::array<std::uint8_t, kWidth> indexes{};
    for (std::size_t i = 0; i < kWidth; ++i) {
        indexes[i] = static_cast<std::uint8_t>(alternate ? start + i / 2 + (i % 2) * 64 : start + step * i);
    }
    return Load(indexes.data());
}

// The bytes from count up to a vector's width are neither read nor written.
VKT_KERNEL_TARGET inline __mmask64 FirstBytes(std::size_t count) {
    return count >= kWidth ? ~__mmask64{0} : (__mmask64{1} << count) - 1;
}

VKT_KERNEL_TARGET void TranslateBytes(const ByteLookup& lookup, const std::uint8_t* input, std::size_t count,
                                      std::uint8_t* output) {
    const Table table = LoadTable(lookup.Table);
    std::size_t k = 0;
    for (; k + kWidth <= count; k += kWidth) _mm512_storeu_si512(output + k, Lookup(Load(input + k), table));
    const __mmask64 rest = FirstBytes(count - k);
    _mm512_mask_storeu_epi8(output + k, rest, Lookup(_mm512_maskz_loadu_epi8(rest, input + k), table));
}

VKT_KERNEL_TARGET void TranslateToUnits(const UnitLookup& lookup, const std::uint8_t* input, std::size_t count,
                                        std::uint8_t* output) {
    const Table low = LoadTable(lookup.LowBytes.Table), high = LoadTable(lookup.HighBytes.Table);
    const Vec firstHalf = Indexes(0, 0, true), secondHalf = Indexes(32, 0, true);
    for (std::size_t k = 0; k < count; k += kWidth) {
        const std::size_t length = count - k < kWidth ? count - k : kWidth;
        const Vec bytes = _mm512_maskz_loadu_epi8(FirstBytes(length), input + k);
        const Vec lows = Lookup(bytes, low), highs = Lookup(bytes, high);
        _mm512_mask_storeu_epi8(output + 2 * k, FirstBytes(2 * length),
                                _mm512_permutex2var_epi8(lows, firstHalf, highs));
        _mm512_mask_storeu_epi8(output + 2 * k + kWidth, FirstBytes(length > 32 ? 2 * length - kWidth : 0),
                                _mm512_permutex2var_epi8(lows, secondHalf, highs));
    }
}

// Units outside the lookup's pages go through the whole index, a vector at a time.
VKT_KERNEL_TARGET void TranslateFromUnits(const ReverseLookup& lookup, const std::uint8_t* input, std::size_t count,
                                          std::uint8_t* output) {
    std::array<Table, ReverseLookup::kMaxPages> pages;
    Vec numbers[ReverseLookup::kMaxPages];
    for (std::size_t p = 0; p < lookup.PageCount; ++p) {
        pages[p] = LoadTable(lookup.Pages[p].Bytes.Table);
        numbers[p] = _mm512_set1_epi8(static_cast<char>(lookup.Pages[p].Number));
    }
    const Vec lowIndexes = Indexes(lookup.HighByteFirst ? 1 : 0, 2, false);
    const Vec highIndexes = Indexes(lookup.HighByteFirst ? 0 : 1, 2, false);
    std::size_t k = 0;
    for (; k + kWidth <= count; k += kWidth) {
        const Vec first = Load(input + 2 * k), second = Load(input + 2 * k + kWidth);
        const Vec lows = _mm512_permutex2var_epi8(first, lowIndexes, second);
        const Vec highs = _mm512_permutex2var_epi8(first, highIndexes, second);
        Vec result = _mm512_setzero_si512();
        __mmask64 covered = 0;
        for (std::size_t p = 0; p < lookup.PageCount; ++p) {
            const __mmask64 onPage = _mm512_cmpeq_epi8_mask(highs, numbers[p]);
            if (onPage == 0) continue;
            result = _mm512_mask_mov_epi8(result, onPage, Lookup(lows, pages[p]));
            covered |= onPage;
        }
        if (covered == ~__mmask64{0}) {
            _mm512_storeu_si512(output + k, result);
        } else {
            ScalarKernelSet().TranslateFromUnits(lookup, input + 2 * k, kWidth, output + k);
        }
    }
    ScalarKernelSet().TranslateFromUnits(lookup, input + 2 * k, count - k, output + k);
}

VKT_KERNEL_TARGET FlagCount CountFlagged(const ByteLookup& flags, const std::uint8_t* input, std::size_t count) {
    const Table table = LoadTable(flags.Table);
    FlagCount found;
    for (std::size_t k = 0; k < count; k += kWidth) {
        const __mmask64 valid = FirstBytes(count - k);
        const Vec looked = Lookup(_mm512_maskz_loadu_epi8(valid, input + k), table);
        const std::uint64_t bits = _mm512_mask_test_epi8_mask(valid, looked, looked);
        if (bits == 0) continue;
        if (found.Count == 0) found.First = k + static_cast<std::size_t>(std::countr_zero(bits));
        found.Count += static_cast<std::size_t>(std::popcount(bits));
    }
    return found;
}

#undef VKT_KERNEL_TARGET

}  // namespace
}  // namespace avx512vbmi

const KernelSet& Avx512VbmiKernelSet() {
    static constexpr KernelSet kSet{"avx512vbmi", avx512vbmi::TranslateBytes, avx512vbmi::TranslateToUnits,
                                       avx512vbmi::TranslateFromUnits, avx512vbmi::CountFlagged};
    return kSet;
}

}  // namespace vkt::kernels
#endif
