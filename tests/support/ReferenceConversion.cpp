/*
 * Converts a whole text in memory between 8-bit, UTF-16 and UTF-8 forms and reports what had to be
 * replaced. ReferenceConvert picks one of three readers by the source form; each turns the bytes
 * into a vector of Read records with value, offset and line-end marks. One loop then walks the
 * records, writes them in the destination form and keeps line and column. With an 8-bit source the
 * writer goes back to the byte at the record's offset and looks it up again, so offsets matter as
 * much as values.
 */
#include "tests/support/ReferenceConversion.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace vkt::test {
namespace {

// One character of the source as read: its value, where it began, whether it is replaced.
struct Read {
    // A code point or a UTF-16 unit as a rule, but the raw byte for ill-formed UTF-8, for a
    // left-out code and for an odd last byte, so that the report names what stood in the source.
    std::uint32_t Value = 0;
    // Counted in bytes from the start of the source, a mark included: the first character after a
    // UTF-8 mark has offset 3.
    std::size_t Offset = 0;
    bool Replaced = false;
    // Has a meaning only while Replaced is set. The default also serves characters for which the
    // writing loop later finds no code.
    ReplacedKind Kind = ReplacedKind::Unmapped;
    bool StartsCharacter = true;  // false for the low half of a pair read unit by unit
    // The byte, unit or character 0A or 0D; CR LF, a lone CR and a lone LF each end a line.
    char LineEnd = 0;
    bool Dropped = false;         // an odd last byte of UTF-16 text, which an 8-bit destination drops
};

constexpr std::uint32_t kFFFD = 0xFFFD;

char LineEndOf(std::uint32_t value) { return value == '\n' || value == '\r' ? static_cast<char>(value) : 0; }

// A text shorter than the prefix compares unequal, so callers need no length check.
bool Starts(const std::string& text, std::string_view prefix) { return text.compare(0, prefix.size(), prefix) == 0; }

// Goes through unsigned char because plain char may be signed, and FF would then become a huge
// number instead of 255.
unsigned Byte(const std::string& text, std::size_t at) { return static_cast<unsigned char>(text[at]); }

// Unicode's table of well-formed byte sequences: the range of the first byte, of the
// second, and the length; every later byte is 80-BF.
struct SequenceRow {
    unsigned FirstLow, FirstHigh, SecondLow, SecondHigh;
    std::size_t Length;
};
// The narrowed second ranges carry the exclusions: E0 from A0 and F0 from 90 shut out overlong
// forms, ED up to 9F shuts out surrogates, F4 up to 8F ends at 10FFFF. First bytes 80-C1 and F5-FF
// have no row and so cannot start a character.
constexpr SequenceRow kRows[] = {
    {0x00, 0x7F, 0, 0, 1},       {0xC2, 0xDF, 0x80, 0xBF, 2}, {0xE0, 0xE0, 0xA0, 0xBF, 3},
    {0xE1, 0xEC, 0x80, 0xBF, 3}, {0xED, 0xED, 0x80, 0x9F, 3}, {0xEE, 0xEF, 0x80, 0xBF, 3},
    {0xF0, 0xF0, 0x90, 0xBF, 4}, {0xF1, 0xF3, 0x80, 0xBF, 4}, {0xF4, 0xF4, 0x80, 0x8F, 4},
};

std::vector<Read> ReadUtf8(const std::string& text, std::size_t start) {
    std::vector<Read> chars;
    for (std::size_t i = start; i < text.size();) {
        const unsigned first = Byte(text, i);
        const SequenceRow* row = nullptr;
        for (const auto& candidate : kRows) {
            if (first >= candidate.FirstLow && first <= candidate.FirstHigh) row = &candidate;
        }
        std::size_t good = 1;  // the longest start of a well-formed sequence
        // Stops at the first byte that does not fit or at the end of the text. E2 82 41 gives good
        // = 2: one replaced record for E2 82, then 41 is read as a letter. ED A0 80 gives good = 1
        // three times, so three records.
        while (row && good < row->Length && i + good < text.size()) {
            const unsigned low = good == 1 ? row->SecondLow : 0x80, high = good == 1 ? row->SecondHigh : 0xBF;
            if (Byte(text, i + good) < low || Byte(text, i + good) > high) break;
            ++good;
        }
        if (!row || good < row->Length) {
            chars.push_back({first, i, true, ReplacedKind::IllFormed});
            i += good;
            continue;
        }
        // Indexed by sequence length; entry 0 is a filler. D0 9F: D0 & 1F is 10, shifted by six
        // bits 400, plus 1F gives 41F.
        const unsigned firstBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
        std::uint32_t value = first & firstBits[row->Length];
        for (std::size_t k = 1; k < row->Length; ++k) value = value << 6 | (Byte(text, i + k) & 0x3F);
        chars.push_back({value, i});
        chars.back().LineEnd = LineEndOf(value);
        i += row->Length;
    }
    return chars;
}

// Units one by one, as the 8-bit destination reads them; or characters, pairs joined.
std::vector<Read> ReadUtf16(const std::string& text, bool joinPairs) {
    const bool marked = Starts(text, "\xFE\xFF") || Starts(text, "\xFF\xFE");
    // A mark settles the byte order and is skipped; the zero bytes are counted only when there is
    // none.
    const bool big = marked ? Starts(text, "\xFE\xFF") : UnmarkedLiesBigEndian(text);
    const std::size_t start = marked ? 2 : 0;
    const auto unitAt = [&](std::size_t at) {
        return big ? Byte(text, at) << 8 | Byte(text, at + 1) : Byte(text, at + 1) << 8 | Byte(text, at);
    };
    std::vector<Read> chars;
    bool afterHigh = false;
    std::size_t i = start;
    for (; i + 1 < text.size(); i += 2) {
        const std::uint32_t unit = unitAt(i);
        const bool high = unit >= 0xD800 && unit < 0xDC00, low = unit >= 0xDC00 && unit < 0xE000;
        if (!joinPairs) {
            // Each half of a pair is looked up and written alone, giving two output bytes, but the
            // low half starts no character, so the column grows once.
            chars.push_back({unit, i, false, ReplacedKind::Unmapped, !(afterHigh && low), LineEndOf(unit)});
            afterHigh = high;
            continue;
        }
        // The bound i + 3 makes sure that the second unit is there whole.
        const bool pair = high && i + 3 < text.size() && unitAt(i + 2) >= 0xDC00 && unitAt(i + 2) < 0xE000;
        if (pair) {
            // D83D DE00: 10000 + (3D << 10) + 200 = 1F600. The extra step below and the loop's own
            // pass all four bytes.
            chars.push_back({0x10000 + ((unit - 0xD800) << 10) + (unitAt(i + 2) - 0xDC00), i});
            i += 2;
        } else if (high || low) {
            chars.push_back({unit, i, true, ReplacedKind::IllFormed});
        } else {
            chars.push_back({unit, i, false, ReplacedKind::Unmapped, true, LineEndOf(unit)});
        }
    }
    // An 8-bit destination writes nothing for this byte, yet it is still counted and reported as
    // replaced.
    if (i < text.size()) chars.push_back({Byte(text, i), i, true, ReplacedKind::IllFormed, true, 0, !joinPairs});
    return chars;
}

std::vector<Read> ReadBytes(const std::string& text, const ConversionMaps& maps, bool toUtf8) {
    std::vector<Read> chars;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned code = Byte(text, i);
        const std::uint32_t unit = maps.UnicodeMap[code];
        Read c{unit, i};
        // Judged by the source byte, not by the unit that the table gives it.
        c.LineEnd = LineEndOf(code);
        if (maps.Replaced[code] == CodeReplacement::LeftOut) {
            c = {code, i, true, ReplacedKind::Undefined, true, c.LineEnd};
        } else if (maps.Replaced[code] == CodeReplacement::Lacking) {
            c.Replaced = true;
        } else if (toUtf8 && unit >= 0xD800 && unit < 0xE000) {
            c = {unit, i, true, ReplacedKind::IllFormed, true, c.LineEnd};
        }
        chars.push_back(c);
    }
    return chars;
}

// The code that the destination's table gives a character: the lowest entry that holds it
// (from 1 for UTF-16 text, whose rule is older; codes the table leaves out count only there).
std::optional<unsigned> LowestHolder(std::uint32_t value, const ConversionMaps& maps, bool fromUtf16) {
    // Starting at 1, a zero unit finds a later holder of 0 or ends as the default character.
    for (unsigned j = fromUtf16 ? 1 : 0; j < 256; ++j) {
        const bool leftOut = maps.Replaced[j] == CodeReplacement::LeftOut;
        if (maps.UnicodeMap[j] == value && (fromUtf16 || !leftOut)) return j;
    }
    return std::nullopt;
}

void PutUtf8(std::string& out, std::uint32_t c) {
    if (c >= 0xD800 && c < 0xE000) c = kFFFD;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += {static_cast<char>(0xC0 | c >> 6), static_cast<char>(0x80 | (c & 0x3F))};
    } else if (c < 0x10000) {
        out += {static_cast<char>(0xE0 | c >> 12), static_cast<char>(0x80 | (c >> 6 & 0x3F)),
                static_cast<char>(0x80 | (c & 0x3F))};
    } else {
        out += {static_cast<char>(0xF0 | c >> 18), static_cast<char>(0x80 | (c >> 12 & 0x3F)),
                static_cast<char>(0x80 | (c >> 6 & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
    }
}

// Low byte first, to match the FF FE mark at the start of the output. Values above FFFF must be
// split into a pair before the call.
void PutUnit(std::string& out, std::uint32_t unit) {
    out += {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
}

void NoteFirst(ReplacementReport& report, const Read& c, std::size_t line, std::size_t column) {
    if (report.Count++ > 0) return;
    report.Offset = c.Offset;
    report.Line = line;
    report.Column = column;
    report.Kind = c.Kind;
    report.Value = c.Value;
}

}  // namespace

bool UnmarkedLiesBigEndian(const std::string& text) {
    const std::size_t sample = std::min<std::size_t>(text.size(), 4096) / 2 * 2;
    std::size_t zeroFirst = 0, zeroLast = 0;
    for (std::size_t at = 0; at < sample; at += 2) {
        zeroFirst += text[at] == 0 ? 1 : 0;
        zeroLast += text[at + 1] == 0 ? 1 : 0;
    }
    // sample / 2 is the number of units: a full sample has 2048, so 256 must begin with a zero. A
    // tie, as in a text of zeros alone, counts as little-endian, and so does an empty text.
    return zeroFirst > zeroLast && zeroFirst * 8 >= sample / 2;
}

ReferenceResult ReferenceConvert(const std::string& source, ConversionDirection direction, const ConversionMaps& maps,
                                 std::uint8_t defaultChar, bool utf8Mark) {
    ReferenceResult result;
    // An empty source gives an empty output, without even a mark.
    if (source.empty()) return result;
    const TextForm to = DestinationForm(direction);
    std::vector<Read> chars;
    switch (SourceForm(direction)) {
    case TextForm::Bytes: chars = ReadBytes(source, maps, to == TextForm::Utf8); break;
    case TextForm::Utf16: chars = ReadUtf16(source, to != TextForm::Bytes); break;
    case TextForm::Utf8: chars = ReadUtf8(source, Starts(source, "\xEF\xBB\xBF") ? 3 : 0); break;
    }
    if (to == TextForm::Utf16) result.Output = "\xFF\xFE";
    if (to == TextForm::Utf8 && utf8Mark) result.Output = "\xEF\xBB\xBF";
    std::size_t line = 1, column = 1;
    bool afterCr = false;
    // A copy, because the loop may still set Replaced when no code is found.
    for (Read c : chars) {
        if (c.Dropped) {
        } else if (to == TextForm::Bytes && !c.Replaced) {
            if (SourceForm(direction) == TextForm::Bytes) {
                result.Output += static_cast<char>(maps.ByteMap[Byte(source, c.Offset)]);
            } else {
                const bool fromUtf16 = SourceForm(direction) == TextForm::Utf16;
                const auto code = LowestHolder(c.Value, maps, fromUtf16);
                // The code found still passes through ByteMap; the default character is written as
                // it is.
                result.Output += static_cast<char>(code ? maps.ByteMap[*code] : defaultChar);
                // Text from UTF-16 may land on a code that the table leaves out: it is written and
                // counted as replaced.
                c.Replaced = !code || maps.Replaced[*code] == CodeReplacement::LeftOut;
            }
        } else if (to == TextForm::Bytes) {
            // An 8-bit source's replaced code still goes through its map; anything else is the default.
            result.Output += static_cast<char>(SourceForm(direction) == TextForm::Bytes
                                                   ? maps.ByteMap[Byte(source, c.Offset)] : defaultChar);
        } else if (to == TextForm::Utf16) {
            const std::uint32_t value = c.Replaced && c.Kind == ReplacedKind::IllFormed ? kFFFD : c.Value;
            if (value > 0xFFFF) {
                PutUnit(result.Output, 0xD800 + ((value - 0x10000) >> 10));
                PutUnit(result.Output, 0xDC00 + ((value - 0x10000) & 0x3FF));
            } else {
                // A left-out code holds its raw byte in Value, so the table's unit is fetched
                // again.
                PutUnit(result.Output, SourceForm(direction) == TextForm::Bytes ? maps.UnicodeMap[Byte(source, c.Offset)] : value);
            }
        } else {
            const bool fromBytes = SourceForm(direction) == TextForm::Bytes;
            PutUtf8(result.Output, fromBytes ? maps.UnicodeMap[Byte(source, c.Offset)]
                                             : c.Replaced ? kFFFD : c.Value);
        }
        // Comes before line and column move on, so the report names the place of the character
        // itself.
        if (c.Replaced) NoteFirst(result.Replacements, c, line, column);
        const bool lf = c.LineEnd == '\n';
        if (c.LineEnd != 0 && !(lf && afterCr)) {
            ++line;
            column = 1;
        } else if (c.LineEnd == 0 && c.StartsCharacter) {
            ++column;
        }
        afterCr = c.LineEnd == '\r';
    }
    return result;
}

}  // namespace vkt::test
