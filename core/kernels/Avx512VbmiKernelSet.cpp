#include "kernels/LevelKernelSets.h"
#include "text/Unicode.h"

#ifdef VKT_X86_KERNELS
#include <immintrin.h>

#include <algorithm>
#include <array>
#include <bit>

namespace vkt::kernels {
namespace avx512vbmi {
namespace {

#define VKT_KERNEL_TARGET __attribute__((target("avx512f,avx512bw,avx512vbmi,avx512vbmi2")))

using Vec = __m512i;
constexpr std::size_t kWidth = 64;

// A 256-entry table in four registers: two 128-byte permutes, one per half, chosen by bit 7.
// A half that gives each input itself, or one value for all, needs no permute.
struct Table {
    Vec Quarters[4];  // plain arrays: std::array drops the vector type's attributes
    Vec Values[2];
    ByteLookup::Form Shapes[2];
};

VKT_KERNEL_TARGET inline Vec Load(const std::uint8_t* at) { return _mm512_loadu_si512(at); }

VKT_KERNEL_TARGET Table LoadTable(const ByteLookup& lookup) {
    Table table;
    for (std::size_t q = 0; q < 4; ++q) table.Quarters[q] = Load(lookup.Table.data() + 64 * q);
    const ByteLookup::Half* halves[2] = {&lookup.Lower, &lookup.Upper};
    for (std::size_t h = 0; h < 2; ++h) {
        table.Shapes[h] = halves[h]->Shape;
        table.Values[h] = _mm512_set1_epi8(static_cast<char>(halves[h]->Value));
    }
    return table;
}

VKT_KERNEL_TARGET inline Vec LookupHalf(Vec input, const Table& table, std::size_t half) {
    switch (table.Shapes[half]) {
    case ByteLookup::Form::Identity: return input;
    case ByteLookup::Form::Constant: return table.Values[half];
    case ByteLookup::Form::Steps: break;
    }
    return _mm512_permutex2var_epi8(table.Quarters[2 * half], input, table.Quarters[2 * half + 1]);
}

// The table's entries for the lanes that wanted marks (the others' results are any): where
// they all lie in one half, only that half is looked up.
VKT_KERNEL_TARGET inline Vec Lookup(Vec input, const Table& table, __mmask64 wanted = ~__mmask64{0}) {
    const __mmask64 upper = _mm512_movepi8_mask(input);
    if ((upper & wanted) == 0) return LookupHalf(input, table, 0);
    if ((~upper & wanted) == 0) return LookupHalf(input, table, 1);
    return _mm512_mask_blend_epi8(upper, LookupHalf(input, table, 0), LookupHalf(input, table, 1));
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
    const Table table = LoadTable(lookup);
    std::size_t k = 0;
    for (; k + kWidth <= count; k += kWidth) _mm512_storeu_si512(output + k, Lookup(Load(input + k), table));
    const __mmask64 rest = FirstBytes(count - k);
    _mm512_mask_storeu_epi8(output + k, rest, Lookup(_mm512_maskz_loadu_epi8(rest, input + k), table));
}

VKT_KERNEL_TARGET void TranslateToUnits(const UnitLookup& lookup, const std::uint8_t* input, std::size_t count,
                                        std::uint8_t* output) {
    const Table low = LoadTable(lookup.LowBytes), high = LoadTable(lookup.HighBytes);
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
        pages[p] = LoadTable(lookup.Pages[p].Bytes);
        numbers[p] = _mm512_set1_epi8(static_cast<char>(lookup.Pages[p].Number));
    }
    const Vec lowIndexes = Indexes(lookup.HighByteFirst ? 1 : 0, 2, false);
    const Vec highIndexes = Indexes(lookup.HighByteFirst ? 0 : 1, 2, false);
    for (std::size_t k = 0; k < count; k += kWidth) {
        // The units from count on are neither read nor written.
        const std::size_t units = std::min(kWidth, count - k);
        const __mmask64 lanes = FirstBytes(units);
        const Vec first = _mm512_maskz_loadu_epi8(FirstBytes(2 * units), input + 2 * k);
        const Vec second = _mm512_maskz_loadu_epi8(FirstBytes(units > kWidth / 2 ? 2 * units - kWidth : 0), input + 2 * k + kWidth);
        const Vec lows = _mm512_permutex2var_epi8(first, lowIndexes, second);
        const Vec highs = _mm512_permutex2var_epi8(first, highIndexes, second);
        Vec result = _mm512_setzero_si512();
        __mmask64 covered = ~lanes;
        for (std::size_t p = 0; p < lookup.PageCount; ++p) {
            const __mmask64 onPage = _mm512_mask_cmpeq_epi8_mask(lanes, highs, numbers[p]);
            if (onPage == 0) continue;
            result = _mm512_mask_mov_epi8(result, onPage, Lookup(lows, pages[p], onPage));
            covered |= onPage;
        }
        if (covered == ~__mmask64{0}) {
            _mm512_mask_storeu_epi8(output + k, lanes, result);
        } else {
            ScalarKernelSet().TranslateFromUnits(lookup, input + 2 * k, units, output + k);
        }
    }
}

// A table with one flagged byte is read by a comparison.
VKT_KERNEL_TARGET FlagCount CountFlagged(const ByteLookup& flags, const std::uint8_t* input, std::size_t count) {
    const Table table = LoadTable(flags);
    const Vec sole = _mm512_set1_epi8(static_cast<char>(flags.Sole.value_or(0)));
    FlagCount found;
    for (std::size_t k = 0; k < count; k += kWidth) {
        const __mmask64 valid = FirstBytes(count - k);
        const Vec bytes = _mm512_maskz_loadu_epi8(valid, input + k);
        std::uint64_t bits = 0;
        if (flags.Sole) {
            bits = _mm512_mask_cmpeq_epi8_mask(valid, bytes, sole);
        } else {
            const Vec looked = Lookup(bytes, table);
            bits = _mm512_mask_test_epi8_mask(valid, looked, looked);
        }
        if (bits == 0) continue;
        if (found.Count == 0) found.First = k + static_cast<std::size_t>(std::countr_zero(bits));
        found.Count += static_cast<std::size_t>(std::popcount(bits));
    }
    return found;
}

// The line ends of a vector of codes (bytes or units): each is looked at beside the vector a
// code further on (for the LF after a CR) only when it has any.
VKT_KERNEL_TARGET inline void AddLineEnds(LineEnds& found, std::size_t at, std::uint64_t lfs, std::uint64_t crs,
                                          std::uint64_t lfsAfter) {
    found.Count += static_cast<std::size_t>(std::popcount(lfs) + std::popcount(crs & ~lfsAfter));
    found.After = at + static_cast<std::size_t>(std::bit_width(lfs | crs));
}

// The bytes past the text are neither read nor counted.
VKT_KERNEL_TARGET LineEnds CountLineEnds(const std::uint8_t* input, std::size_t count) {
    const Vec lf = _mm512_set1_epi8('\n'), cr = _mm512_set1_epi8('\r');
    LineEnds found;
    std::size_t k = 0;
    for (; k + kWidth < count; k += kWidth) {
        const Vec bytes = Load(input + k);
        const __mmask64 lfs = _mm512_cmpeq_epi8_mask(bytes, lf), crs = _mm512_cmpeq_epi8_mask(bytes, cr);
        if ((lfs | crs) != 0) AddLineEnds(found, k, lfs, crs, _mm512_cmpeq_epi8_mask(Load(input + k + 1), lf));
    }
    if (k < count) {
        const Vec bytes = _mm512_maskz_loadu_epi8(FirstBytes(count - k), input + k);
        const __mmask64 lfs = _mm512_cmpeq_epi8_mask(bytes, lf), crs = _mm512_cmpeq_epi8_mask(bytes, cr);
        const Vec after = _mm512_maskz_loadu_epi8(FirstBytes(count - k - 1), input + k + 1);
        if ((lfs | crs) != 0) AddLineEnds(found, k, lfs, crs, _mm512_cmpeq_epi8_mask(after, lf));
    }
    return found;
}

VKT_KERNEL_TARGET LineEnds CountUnitLineEnds(const std::uint8_t* input, std::size_t count, bool highByteFirst) {
    constexpr std::size_t kUnits = kWidth / 2;
    const Vec lf = _mm512_set1_epi16(highByteFirst ? 0x0A00 : 0x000A);
    const Vec cr = _mm512_set1_epi16(highByteFirst ? 0x0D00 : 0x000D);
    LineEnds found;
    std::size_t k = 0;
    for (; k + kUnits < count; k += kUnits) {
        const Vec units = Load(input + 2 * k);
        const __mmask32 lfs = _mm512_cmpeq_epi16_mask(units, lf), crs = _mm512_cmpeq_epi16_mask(units, cr);
        if ((lfs | crs) != 0) AddLineEnds(found, k, lfs, crs, _mm512_cmpeq_epi16_mask(Load(input + 2 * k + 2), lf));
    }
    if (k < count) {
        const auto here = static_cast<__mmask32>(FirstBytes(count - k)), next = static_cast<__mmask32>(FirstBytes(count - k - 1));
        const Vec units = _mm512_maskz_loadu_epi16(here, input + 2 * k);
        const __mmask32 lfs = _mm512_cmpeq_epi16_mask(units, lf), crs = _mm512_cmpeq_epi16_mask(units, cr);
        const Vec after = _mm512_maskz_loadu_epi16(next, input + 2 * k + 2);
        if ((lfs | crs) != 0) AddLineEnds(found, k, lfs, crs, _mm512_cmpeq_epi16_mask(after, lf));
    }
    return found;
}

// The UTF-8 kernels take characters of one and two bytes (below 800): ASCII and the alphabets
// of most code tables. Each character is worked out in its own lane, and the lanes that hold
// no output are squeezed out with a compress.

VKT_KERNEL_TARGET inline Vec Splat16(std::uint16_t value) { return _mm512_set1_epi16(static_cast<short>(value)); }
VKT_KERNEL_TARGET inline Vec Splat8(std::uint8_t value) { return _mm512_set1_epi8(static_cast<char>(value)); }

// Bytes 0-31 or 32-63 of v, each widened to 16 bits (a permute: GCC 12 warns falsely about the
// 256-bit extracts).
VKT_KERNEL_TARGET inline Vec Widened(Vec v, Vec spread) {
    return _mm512_maskz_permutexvar_epi8(__mmask64{0x5555555555555555}, spread, v);
}

// Stores the bytes that keep marks, packed, at output; returns how many.
VKT_KERNEL_TARGET inline std::size_t StorePacked(std::uint8_t* output, __mmask64 keep, Vec bytes) {
    _mm512_storeu_si512(output, _mm512_maskz_compress_epi8(keep, bytes));
    return static_cast<std::size_t>(std::popcount(keep));
}

VKT_KERNEL_TARGET Progress BytesToUtf8(const Utf8Lookup& lookup, const std::uint8_t* input, std::size_t count,
                                       std::uint8_t* output) {
    const Table leads = LoadTable(lookup.Leads), trails = LoadTable(lookup.Trails);
    const Vec firstHalf = Indexes(0, 0, true), secondHalf = Indexes(32, 0, true);
    const Vec all = Splat8(0xFF);
    std::size_t k = 0, o = 0;
    for (; k + kWidth <= count; k += kWidth) {
        const Vec bytes = Load(input + k);
        const Vec firsts = Lookup(bytes, leads);
        if (_mm512_cmpge_epu8_mask(firsts, Splat8(0xE0)) != 0) break;  // a form of three bytes
        const Vec seconds = Lookup(bytes, trails);
        // Both bytes of each code side by side; the second only where the form has two.
        const Vec twoBytes = _mm512_movm_epi8(_mm512_movepi8_mask(firsts));
        const __mmask64 keepFirst = _mm512_movepi8_mask(_mm512_permutex2var_epi8(all, firstHalf, twoBytes));
        const __mmask64 keepSecond = _mm512_movepi8_mask(_mm512_permutex2var_epi8(all, secondHalf, twoBytes));
        o += StorePacked(output + o, keepFirst, _mm512_permutex2var_epi8(firsts, firstHalf, seconds));
        o += StorePacked(output + o, keepSecond, _mm512_permutex2var_epi8(firsts, secondHalf, seconds));
    }
    return {k, o};
}

// A vector is taken when it holds only ASCII, leads C2-DF and trails, each trail right after a
// lead; a lead in its last byte takes the first byte of the next vector, which the next step
// then skips. Whole vectors are taken, so that where the next one begins never waits for the
// checks of this one.
VKT_KERNEL_TARGET Progress Utf8ToUnits(const std::uint8_t* input, std::size_t count, std::uint8_t* output) {
    const Vec spreads[2] = {Indexes(0, 0, true), Indexes(32, 0, true)};
    std::size_t k = 0, o = 0;
    __mmask64 carried = 0;  // bit 0: the first byte is the trail of the last vector's last lead
    for (; k + kWidth < count; k += kWidth) {
        const Vec bytes = Load(input + k);
        const __mmask64 ascii = ~_mm512_movepi8_mask(bytes);
        const __mmask64 trails = _mm512_cmpeq_epi8_mask(_mm512_and_si512(bytes, Splat8(0xC0)), Splat8(0x80));
        const __mmask64 leads = _mm512_cmplt_epu8_mask(_mm512_sub_epi8(bytes, Splat8(0xC2)), Splat8(0x1E));
        if ((ascii | trails | leads) != ~__mmask64{0} || trails != ((leads << 1) | carried)) break;
        if ((leads >> 63) != 0 && !text::IsUtf8Continuation(input[k + kWidth])) break;
        const __mmask64 starts = ~trails;
        const Vec nexts = Load(input + k + 1);
        for (unsigned half = 0; half < 2; ++half) {
            const Vec units = Widened(bytes, spreads[half]), following = Widened(nexts, spreads[half]);
            const Vec pairs = _mm512_or_si512(_mm512_slli_epi16(_mm512_and_si512(units, Splat16(0x1F)), 6),
                                              _mm512_and_si512(following, Splat16(0x3F)));
            const auto leadLanes = static_cast<__mmask32>(leads >> (32 * half));
            const auto startLanes = static_cast<__mmask32>(starts >> (32 * half));
            const Vec characters = _mm512_mask_mov_epi16(units, leadLanes, pairs);
            _mm512_storeu_si512(output + o, _mm512_maskz_compress_epi16(startLanes, characters));
            o += 2 * static_cast<std::size_t>(std::popcount(startLanes));
        }
        carried = leads >> 63;
    }
    return {k + static_cast<std::size_t>(carried), o};
}

VKT_KERNEL_TARGET Progress UnitsToUtf8(const std::uint8_t* input, std::size_t count, bool highByteFirst,
                                       std::uint8_t* output) {
    constexpr std::size_t kUnits = kWidth / 2;
    std::size_t k = 0, o = 0;
    for (; k + kUnits <= count; k += kUnits) {
        Vec units = Load(input + 2 * k);
        if (highByteFirst) units = _mm512_or_si512(_mm512_slli_epi16(units, 8), _mm512_srli_epi16(units, 8));
        if (_mm512_cmpge_epu16_mask(units, Splat16(0x800)) != 0) break;
        const __mmask32 ascii = _mm512_cmplt_epu16_mask(units, Splat16(0x80));
        const Vec leads = _mm512_or_si512(Splat16(0xC0), _mm512_srli_epi16(units, 6));
        const Vec trails = _mm512_or_si512(Splat16(0x80), _mm512_and_si512(units, Splat16(0x3F)));
        // Each unit's bytes in its lane, in the order written; an ASCII unit keeps its low byte only.
        const Vec forms = _mm512_mask_mov_epi16(_mm512_or_si512(leads, _mm512_slli_epi16(trails, 8)), ascii, units);
        const __mmask64 keep = _mm512_movepi8_mask(_mm512_mask_mov_epi16(Splat16(0xFFFF), ascii, Splat16(0x00FF)));
        o += StorePacked(output + o, keep, forms);
    }
    return {2 * k, o};
}

#undef VKT_KERNEL_TARGET

}  // namespace
}  // namespace avx512vbmi

const KernelSet& Avx512VbmiKernelSet() {
    static constexpr KernelSet kSet{"avx512vbmi", avx512vbmi::TranslateBytes, avx512vbmi::TranslateToUnits,
                                       avx512vbmi::TranslateFromUnits, avx512vbmi::CountFlagged, avx512vbmi::CountLineEnds, avx512vbmi::CountUnitLineEnds,
                                       avx512vbmi::BytesToUtf8,        avx512vbmi::Utf8ToUnits,  avx512vbmi::UnitsToUtf8};
    return kSet;
}

}  // namespace vkt::kernels
#endif
