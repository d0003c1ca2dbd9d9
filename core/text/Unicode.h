// Text: Unicode scalar values and the single steps of UTF-8 and UTF-16 that every reader and
// writer of the program takes (the conversion's scalar kernels, the preview, the detection,
// the saved texts), so that each rule - a well-formed UTF-8 sequence, a surrogate pair, the
// replacement character - is written once. The room also holds the report of replaced
// characters and the reading of saved texts (language files, the settings file) as UTF-8 or
// in the system's code page.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>


namespace vkt::text {

inline constexpr std::uint32_t kReplacementCharacter = 0xFFFD;
inline constexpr std::uint32_t kLastScalar = 0x10FFFF;

// The byte order of UTF-16 units.
enum class UnitOrder { LowByteFirst, HighByteFirst };

inline bool IsSurrogate(std::uint32_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }
inline bool IsHighSurrogate(std::uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
inline bool IsLowSurrogate(std::uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
inline std::uint32_t CombineSurrogates(std::uint32_t high, std::uint32_t low) {
    return 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
}

// The order of UTF-16 text without a byte-order mark: text has blanks, line ends and Latin
// letters, whose high bytes are zero, so zero bytes mostly at even offsets (and at least one
// unit in eight) say high byte first; anything else is read low byte first.
inline UnitOrder GuessUnitOrder(const std::uint8_t* text, std::size_t length) {
    std::size_t zeroEven = 0, zeroOdd = 0;
    for (std::size_t at = 0; at + 1 < length; at += 2) {
        zeroEven += text[at] == 0 ? 1u : 0u;
        zeroOdd += text[at + 1] == 0 ? 1u : 0u;
    }
    const bool bigEndian = zeroEven > zeroOdd && zeroEven * 8 >= length / 2;
    return bigEndian ? UnitOrder::HighByteFirst : UnitOrder::LowByteFirst;
}

// Unit i of a UTF-16 text.
inline std::uint16_t UnitAt(const std::uint8_t* units, std::size_t i, UnitOrder order) {
    std::uint16_t unit = 0;
    std::memcpy(&unit, units + 2 * i, 2);
    const bool native = (order == UnitOrder::LowByteFirst) == (std::endian::native == std::endian::little);
    return native ? unit : static_cast<std::uint16_t>((unit >> 8) | (unit << 8));
}

inline void PutUnit(std::uint8_t* out, std::uint32_t unit) {
    out[0] = static_cast<std::uint8_t>(unit & 0xFF);
    out[1] = static_cast<std::uint8_t>(unit >> 8);
}

// Writes a scalar value (or FFFD for a surrogate) as UTF-8; returns the byte count.
inline std::size_t PutUtf8(std::uint8_t* out, std::uint32_t c) {
    if (IsSurrogate(c)) c = kReplacementCharacter;
    if (c < 0x80) {
        out[0] = static_cast<std::uint8_t>(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = static_cast<std::uint8_t>(0xC0 | (c >> 6));
        out[1] = static_cast<std::uint8_t>(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        out[0] = static_cast<std::uint8_t>(0xE0 | (c >> 12));
        out[1] = static_cast<std::uint8_t>(0x80 | ((c >> 6) & 0x3F));
        out[2] = static_cast<std::uint8_t>(0x80 | (c & 0x3F));
        return 3;
    }
    out[0] = static_cast<std::uint8_t>(0xF0 | (c >> 18));
    out[1] = static_cast<std::uint8_t>(0x80 | ((c >> 12) & 0x3F));
    out[2] = static_cast<std::uint8_t>(0x80 | ((c >> 6) & 0x3F));
    out[3] = static_cast<std::uint8_t>(0x80 | (c & 0x3F));
    return 4;
}

// A byte 10xxxxxx, which goes on a UTF-8 sequence, and one 11xxxxxx, which may begin one.
inline bool IsUtf8Continuation(std::uint8_t byte) { return (byte & 0xC0) == 0x80; }
inline bool IsUtf8Lead(std::uint8_t byte) { return (byte & 0xC0) == 0xC0; }

// One step of UTF-8 reading.
struct Utf8Step {
    std::uint32_t Scalar = 0;
    std::size_t Length = 0;  // bytes taken; 0 when a cut sequence must wait for more bytes
    bool WellFormed = false; // false: the Length bytes are one maximal ill-formed subpart
};

// Reads the sequence at in[0] (available >= 1). The second byte's range depends on the
// first (E0: A0-BF, ED: 80-9F, F0: 90-BF, F4: 80-8F), which rules out overlong forms,
// surrogates and values above 10FFFF; a subpart ends at the first byte out of range.
inline Utf8Step ReadUtf8(const std::uint8_t* in, std::size_t available, bool atEnd) {
    const std::uint8_t lead = in[0];
    if (lead < 0x80) return {lead, 1, true};
    std::size_t trailing = 0;
    std::uint32_t scalar = 0;
    std::uint8_t low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        trailing = 1;
        scalar = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        trailing = 2;
        scalar = lead & 0x0Fu;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        trailing = 3;
        scalar = lead & 0x07u;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return {0, 1, false};
    }
    for (std::size_t k = 1; k <= trailing; ++k) {
        if (k >= available) return atEnd ? Utf8Step{0, k, false} : Utf8Step{0, 0, false};
        const std::uint8_t next = in[k];
        if (next < low || next > high) return {0, k, false};
        scalar = (scalar << 6) | (next & 0x3Fu);
        low = 0x80;
        high = 0xBF;
    }
    return {scalar, trailing + 1, true};
}

}  // namespace vkt::text
