// The kernels of the directions that read or write UTF-8, and the scans that count replaced
// characters in the table directions (whose translation kernels are in KernelSets.h). Each
// public kernel has a scalar twin in namespace scalar with the same contract; the public one
// may pick a faster version for the processor, and tests and the fuzz target compare the two.
//
// Kernels that read UTF-8 or UTF-16 take atEnd: without it they stop before a sequence that
// the buffer cuts, and report how much they read, so that the caller carries the rest over
// to the next buffer. With it every byte is read, and a cut sequence is ill-formed.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "kernels/KernelSets.h"
#include "text/Replacements.h"
#include "text/Unicode.h"
#include "kernels/TableLookups.h"

namespace vkt::kernels {

inline constexpr std::size_t kNone = static_cast<std::size_t>(-1);

using text::UnitOrder;

struct [[nodiscard]] KernelResult {
    std::size_t Read = 0;     // source bytes used
    std::size_t Written = 0;  // destination bytes
    std::uint64_t Replaced = 0;
    // The first replacement: its offset in the source buffer, what it was.
    std::size_t First = kNone;
    ReplacedKind FirstKind = ReplacedKind::Unmapped;
    std::uint32_t FirstValue = 0;

    void Note(std::size_t offset, ReplacedKind kind, std::uint32_t value) {
        if (Replaced++ == 0) {
            First = offset;
            FirstKind = kind;
            FirstValue = value;
        }
    }
};

using CodeFlags = std::array<bool, 256>;

// The byte of an 8-bit destination for each of the 65536 UTF-16 units, and which units are
// replacements. (The UTF-16 translation kernel reads ReverseLookup, which holds the same bytes.)
struct UnitIndex {
    std::array<std::uint8_t, 65536> Byte;
    std::array<std::uint64_t, 1024> Replaced;
    bool IsReplaced(std::uint32_t unit) const { return (Replaced[unit >> 6] >> (unit & 63)) & 1; }
};

// The UTF-8 form of each code's character: Length bytes (1 to 3) at the front of Bytes.
struct Utf8Table {
    std::array<std::array<std::uint8_t, 4>, 256> Bytes;
    std::array<std::uint8_t, 256> Length;
};

using text::kReplacementCharacter;

// The UTF-8 form of each code, as the kernel sets read it.
Utf8Lookup MakeUtf8Lookup(const Utf8Table& table);

// What the kernel from UTF-8 to 8-bit reads besides the index: the index as a reverse lookup
// (its pages those of the table's units) and the bytes that replaced characters become.
struct Utf8ByteLookups {
    ReverseLookup Reverse;
    ByteLookup Suspects;
};
Utf8ByteLookups MakeUtf8ByteLookups(const UnitIndex& index, const std::array<std::uint16_t, 256>& tableUnits);

// The kernels below take a kernel set, which converts what it can a vector at a time; the
// rest goes through their scalar versions (namespace scalar), which give the same bytes and
// reports.

// 8-bit to UTF-8; writes at most 3 * length bytes and returns how many. The buffer needs
// room for one byte more.
std::size_t TranslateToUtf8(const KernelSet& set, const Utf8Lookup& lookup, const std::uint8_t* in, std::size_t length,
                            std::uint8_t* out, const Utf8Table& table);

// The flagged codes of an 8-bit text (Read and Written stay 0; FirstValue is the code),
// counted by the set's flag counter over flags, a lookup that maps exactly the flagged codes
// to non-zero bytes.
KernelResult ScanFlaggedBytes(const KernelSet& set, const ByteLookup& flags, const std::uint8_t* in, std::size_t length);
// The units of a UTF-16 text that the index marks as replacements (Read and Written stay 0;
// FirstValue is the unit: this direction reads unit by unit, the halves of a pair too).
// translated holds the index's byte for each unit; only pieces whose translation has a byte
// that suspects flags (see ReplacementBytes) are scanned unit by unit.
KernelResult ScanReplacedUnits(const KernelSet& set, const ByteLookup& suspects, const std::uint8_t* in,
                               std::size_t length, const std::uint8_t* translated, const UnitIndex& index,
                               UnitOrder order);
// The bytes that the index gives some replaced unit: 1 for those, 0 for the others.
ByteTable ReplacementBytes(const UnitIndex& index);
// The flags as a byte table: 1 for a flagged code, 0 for the others.
ByteTable FlagBytes(const CodeFlags& flags);

// UTF-8 to an 8-bit table: a character outside the index's replacements and each maximal
// ill-formed subpart become defaultChar; characters above FFFF are unmapped.
KernelResult Utf8ToBytes(const KernelSet& set, const Utf8ByteLookups& lookups, const std::uint8_t* in,
                         std::size_t length, bool atEnd, std::uint8_t* out, const UnitIndex& index,
                         std::uint8_t defaultChar);
// UTF-8 to UTF-16 little-endian: each maximal ill-formed subpart becomes FFFD; writes at
// most 2 * length bytes.
KernelResult Utf8ToUnits(const KernelSet& set, const std::uint8_t* in, std::size_t length, bool atEnd, std::uint8_t* out);
// UTF-16 to UTF-8: a surrogate pair becomes one four-byte sequence, a lone surrogate and an
// odd last byte become EF BF BD; writes at most 3 * length / 2 + 3 bytes.
KernelResult UnitsToUtf8(const KernelSet& set, const std::uint8_t* in, std::size_t length, bool atEnd, std::uint8_t* out,
                         UnitOrder order);

namespace scalar {
std::size_t TranslateToUtf8(const std::uint8_t* in, std::size_t length, std::uint8_t* out, const Utf8Table& table);
KernelResult ScanFlaggedBytes(const std::uint8_t* in, std::size_t length, const CodeFlags& flags);
KernelResult ScanReplacedUnits(const std::uint8_t* in, std::size_t length, const UnitIndex& index, UnitOrder order);
KernelResult Utf8ToBytes(const std::uint8_t* in, std::size_t length, bool atEnd, std::uint8_t* out,
                         const UnitIndex& index, std::uint8_t defaultChar);
KernelResult Utf8ToUnits(const std::uint8_t* in, std::size_t length, bool atEnd, std::uint8_t* out);
KernelResult UnitsToUtf8(const std::uint8_t* in, std::size_t length, bool atEnd, std::uint8_t* out, UnitOrder order);
}  // namespace scalar

}  // namespace vkt::kernels
