// Times each translation kernel set of this processor on a mostly Cyrillic text in memory,
// without any I/O: the best of many passes, in nanoseconds per character; the UTF-8 directions
// go through the conversion's kernels, which leave to the scalar code what a set does not take. With a set's name
// (vkt-kernel-bench avx2) only that set runs, one pass, so that an instruction counter such as
// valgrind --tool=callgrind can compare the sets. The first line names the set that the
// program chooses on this processor; vkt-kernel-bench --chosen prints only its name (bench/run
// puts it in its header).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string_view>
#include <vector>

#include "kernels/KernelSets.h"
#include "text/Unicode.h"
#include "kernels/UnicodeKernels.h"

namespace {

using vkt::kernels::KernelSet;

constexpr std::size_t kTextSize = 1 << 20;

// A Windows-1251-like table: ASCII, then Cyrillic letters at C0-FF, other characters elsewhere.
std::array<std::uint16_t, 256> CyrillicUnits() {
    std::array<std::uint16_t, 256> units{};
    for (unsigned b = 0; b < 256; ++b) {
        units[b] = static_cast<std::uint16_t>(b < 0x80 ? b : b >= 0xC0 ? 0x0410 + (b - 0xC0) : 0x2000 + b);
    }
    return units;
}

// Words of Cyrillic letters between spaces and punctuation, lines ending in CR LF.
std::vector<std::uint8_t> CyrillicText() {
    std::vector<std::uint8_t> text;
    std::uint32_t state = 12345;
    while (text.size() < kTextSize) {
        state = state * 1103515245 + 12345;
        const unsigned pick = (state >> 16) % 100;
        text.push_back(static_cast<std::uint8_t>(pick < 80 ? 0xC0 + pick % 64 : pick < 92 ? ' ' : pick < 97 ? ',' : '\r'));
        if (text.back() == '\r') text.push_back('\n');
    }
    text.resize(kTextSize);
    return text;
}

template <typename Pass>
double BestNanosecondsPerByte(std::size_t passes, Pass pass) {
    double best = 1e9;
    for (std::size_t p = 0; p < passes; ++p) {
        const auto start = std::chrono::steady_clock::now();
        pass();
        const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count() / kTextSize);
    }
    return best;
}

vkt::kernels::Utf8Table Utf8Forms(const std::array<std::uint16_t, 256>& units) {
    vkt::kernels::Utf8Table table{};
    for (std::size_t b = 0; b < 256; ++b) {
        table.Length[b] = static_cast<std::uint8_t>(vkt::text::PutUtf8(table.Bytes[b].data(), units[b]));
    }
    return table;
}

// The units the table holds map to their bytes; every other unit is replaced by '?'.
std::unique_ptr<vkt::kernels::UnitIndex> IndexOf(const vkt::kernels::ReverseIndex& bytes,
                                                  const std::array<std::uint16_t, 256>& units) {
    auto index = std::make_unique<vkt::kernels::UnitIndex>();
    index->Byte = bytes;
    index->Replaced.fill(~std::uint64_t{0});
    for (const std::uint16_t unit : units) index->Replaced[unit >> 6] &= ~(std::uint64_t{1} << (unit & 63));
    return index;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view only = argc > 1 ? argv[1] : "";
    const std::string_view chosen = vkt::kernels::BestKernelSet().Name;
    if (only == "--chosen") {
        std::printf("%.*s\n", static_cast<int>(chosen.size()), chosen.data());
        return 0;
    }
    std::printf("kernel set chosen on this processor: %.*s\n", static_cast<int>(chosen.size()), chosen.data());
    const std::size_t passes = only.empty() ? 200 : 1;
    const auto units = CyrillicUnits();
    std::array<std::uint8_t, 256> bytes{};
    for (unsigned b = 0; b < 256; ++b) bytes[b] = static_cast<std::uint8_t>(b < 0x80 ? b : b ^ 0x20);
    const auto byteLookup = vkt::kernels::MakeByteLookup(bytes);
    const auto unitLookup = vkt::kernels::MakeUnitLookup(units);
    const auto reverseLookup = vkt::kernels::MakeReverseLookup(units, bytes, '?', false);
    const auto text = CyrillicText();
    std::vector<std::uint8_t> unitText(2 * kTextSize), output(2 * kTextSize);
    vkt::kernels::ScalarKernelSet().TranslateToUnits(unitLookup, text.data(), kTextSize, unitText.data());
    const auto utf8 = Utf8Forms(units);
    const auto utf8Lookup = vkt::kernels::MakeUtf8Lookup(utf8);
    std::vector<std::uint8_t> utf8Text(3 * kTextSize + 1), wide(3 * kTextSize + 8);
    utf8Text.resize(vkt::kernels::scalar::TranslateToUtf8(text.data(), kTextSize, utf8Text.data(), utf8));
    const auto index = IndexOf(*reverseLookup.Owned, units);
    const auto fromUtf8 = vkt::kernels::MakeUtf8ByteLookups(*index, units);
    std::array<std::uint8_t, 256> flags{};
    flags[0x98] = 1;
    const auto flagLookup = vkt::kernels::MakeByteLookup(flags);

    std::printf("%-12s %13s %13s %13s %13s %13s %13s %13s %13s\n", "kernels", "8-bit>8-bit", "8-bit>UTF-16",
                "UTF-16>8-bit", "flag count", "8-bit>UTF-8", "UTF-8>8-bit", "UTF-16>UTF-8", "UTF-8>UTF-16");
    for (const KernelSet* set : vkt::kernels::AvailableKernelSets()) {
        if (!only.empty() && set->Name != only) continue;
        const double toBytes = BestNanosecondsPerByte(passes, [&] {
            set->TranslateBytes(byteLookup, text.data(), kTextSize, output.data());
        });
        const double toUnits = BestNanosecondsPerByte(passes, [&] {
            set->TranslateToUnits(unitLookup, text.data(), kTextSize, output.data());
        });
        const double fromUnits = BestNanosecondsPerByte(passes, [&] {
            set->TranslateFromUnits(reverseLookup, unitText.data(), kTextSize, output.data());
        });
        const double flagged = BestNanosecondsPerByte(passes, [&] {
            (void)set->CountFlagged(flagLookup, text.data(), kTextSize);
        });
        const double toUtf8 = BestNanosecondsPerByte(passes, [&] {
            (void)vkt::kernels::TranslateToUtf8(*set, utf8Lookup, text.data(), kTextSize, wide.data(), utf8);
        });
        const double utf8ToBytes = BestNanosecondsPerByte(passes, [&] {
            (void)vkt::kernels::Utf8ToBytes(*set, fromUtf8, utf8Text.data(), utf8Text.size(), true, output.data(), *index, '?');
        });
        const double unitsToUtf8 = BestNanosecondsPerByte(passes, [&] {
            (void)vkt::kernels::UnitsToUtf8(*set, unitText.data(), unitText.size(), true, wide.data(),
                                            vkt::kernels::UnitOrder::LowByteFirst);
        });
        const double utf8ToUnits = BestNanosecondsPerByte(passes, [&] {
            (void)vkt::kernels::Utf8ToUnits(*set, utf8Text.data(), utf8Text.size(), true, wide.data());
        });
        std::printf("%-12.*s %10.3f ns %10.3f ns %10.3f ns %10.3f ns %10.3f ns %10.3f ns %10.3f ns %10.3f ns\n",
                    static_cast<int>(set->Name.size()), set->Name.data(), toBytes, toUnits, fromUnits, flagged, toUtf8,
                    utf8ToBytes, unitsToUtf8, utf8ToUnits);
    }
    std::printf("(nanoseconds per character, best of %zu passes over %zu characters)\n", passes, kTextSize);
    return 0;
}
