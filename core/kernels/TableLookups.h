// The tables of the three table directions in the forms the translation kernels read.
// Prepared once per conversion from the conversion maps; every kernel reads the same forms.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

namespace vkt::kernels {

using ByteTable = std::array<std::uint8_t, 256>;

// A 256-entry byte table, whole and as rows of 16 for processors that look up 16 entries at a
// time. Each half (inputs 0-127, 128-255) is either a run of eight steps whose rows are XORed
// (see NibbleKernelSet.inc), or needs no steps: each input its own value, or one value for all.
struct ByteLookup {
    struct Step {
        std::uint8_t Bias = 0;  // added with saturation: bit 7 stays clear only for inputs this row serves
        std::array<std::uint8_t, 16> Row{};
    };
    enum class Form { Steps, Identity, Constant };
    struct Half {
        Form Shape = Form::Steps;
        std::uint8_t Value = 0;  // of a Constant half
        std::array<Step, 8> Steps{};
    };

    ByteTable Table{};
    Half Lower, Upper;
    // The only input whose entry is not 0, when exactly one is: a flag table that a comparison
    // reads faster than the lookup.
    std::optional<std::uint8_t> Sole;
};

ByteLookup MakeByteLookup(const ByteTable& table);

// 8-bit to UTF-16LE: the low and the high byte of each code's unit.
struct UnitLookup {
    std::array<std::uint16_t, 256> Units{};
    ByteLookup LowBytes, HighBytes;
};

UnitLookup MakeUnitLookup(const std::array<std::uint16_t, 256>& units);

using ReverseIndex = std::array<std::uint8_t, 65536>;

// UTF-16 to 8-bit: the byte for each of the 65536 units, and the few 256-unit pages of it
// that the table's characters lie in, each as a byte table of its own.
struct ReverseLookup {
    static constexpr std::size_t kMaxPages = 3;
    struct Page {
        std::uint8_t Number = 0;  // the high byte of the page's units
        ByteLookup Bytes;
    };

    const ReverseIndex* Index = nullptr;
    std::unique_ptr<ReverseIndex> Owned;  // the index, when the lookup made it
    std::array<Page, kMaxPages> Pages{};
    std::size_t PageCount = 0;
    bool HighByteFirst = false;  // units are read big-endian
};

// The index: for a unit held by entries 1 to 255 of units, the bytes entry of the lowest of
// them; defaultByte for any other unit. Pages: 0 and the two that hold most other entries.
ReverseLookup MakeReverseLookup(const std::array<std::uint16_t, 256>& units, const ByteTable& bytes,
                                std::uint8_t defaultByte, bool highByteFirst);

// Over an index made elsewhere, which must outlive the lookup. Pages: 0 and the two that hold
// most of a sample of the count units of the text.
ReverseLookup MakeReverseLookup(const ReverseIndex& index, const std::uint8_t* units, std::size_t count,
                                bool highByteFirst);

}  // namespace vkt::kernels
