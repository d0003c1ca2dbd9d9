// Times each translation kernel set of this processor on a mostly Cyrillic text in memory,
// without any I/O: the best of many passes, in nanoseconds per input byte. With a set's name
// (vkt-kernel-bench avx2) only that set runs, one pass, so that an instruction counter such as
// valgrind --tool=callgrind can compare the sets.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string_view>
#include <vector>

#include "kernels/KernelSets.h"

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

}  // namespace

int main(int argc, char** argv) {
    const std::string_view only = argc > 1 ? argv[1] : "";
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

    std::printf("%-12s %16s %16s %16s\n", "kernels", "8-bit>8-bit", "8-bit>UTF-16", "UTF-16>8-bit");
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
        std::printf("%-12.*s %13.3f ns %13.3f ns %13.3f ns\n", static_cast<int>(set->Name.size()), set->Name.data(),
                    toBytes, toUnits, fromUnits);
    }
    std::printf("(nanoseconds per character, best of %zu passes over %zu characters)\n", passes, kTextSize);
    return 0;
}
