/*
 * Turns replaced characters into short texts for messages. DescribeReplaced words a single one by
 * its kind, DescribeReplacedShown adds the character itself where that is readable, and
 * DescribeTally joins those texts with their counts, the most frequent first.
 */
#include "text/Replacements.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "text/Unicode.h"

namespace vkt {
namespace {

std::string Hex(std::uint32_t value, int digits) {
    char text[16];
    // digits is a minimum width: with 4, 0xFC gives 00FC, while 0x1F600 keeps its five digits.
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}

// Characters that show as nothing, or as something else, on their own: controls, blanks and
// other spaces, format characters, combining marks, surrogates and non-characters.
bool PrintsAsItself(std::uint32_t c) {
    if (c <= 0x20 || (c >= 0x7F && c <= 0xA0) || c == 0xAD) return false;
    if (c >= 0x0300 && c <= 0x036F) return false;
    if ((c >= 0x2000 && c <= 0x200F) || (c >= 0x2028 && c <= 0x202F) || (c >= 0x205F && c <= 0x206F)) return false;
    if (c == 0x3000 || c == 0xFEFF || text::IsSurrogate(c) || (c >= 0xFFF0 && c <= 0xFFFF)) return false;
    return c <= text::kLastScalar;
}

}  // namespace

std::string DescribeReplaced(const ReplacedCharacter& replaced) {
    switch (replaced.Kind) {
    case ReplacedKind::Unmapped: return "U+" + Hex(replaced.Value, 4);
    case ReplacedKind::Undefined: return "code " + Hex(replaced.Value, 2);
    case ReplacedKind::IllFormed:
        // A byte is at most FF, so a larger value is the unit of a lone surrogate.
        if (replaced.Value > 0xFF) return "ill-formed U+" + Hex(replaced.Value, 4);
        return "ill-formed byte " + Hex(replaced.Value, 2);
    }
    return {};
}

std::string DescribeReplacedShown(const ReplacedCharacter& replaced) {
    std::string described = DescribeReplaced(replaced);
    // Only an unmapped value is a code point; the other kinds hold a code, a byte or a lone
    // surrogate, which cannot be printed as a character.
    if (replaced.Kind == ReplacedKind::Unmapped && PrintsAsItself(replaced.Value)) {
        std::uint8_t utf8[4];
        described += ' ';
        // PutUtf8 fills the buffer while the arguments are evaluated, before append reads it.
        described.append(reinterpret_cast<const char*>(utf8), text::PutUtf8(utf8, replaced.Value));
    }
    return described;
}

std::string DescribeFirstReplaced(const ReplacementReport& report) { return DescribeReplaced({report.Kind, report.Value}); }

std::string DescribeTally(const ReplacementReport& report, std::size_t most) {
    std::vector<std::pair<ReplacedCharacter, std::uint64_t>> counted(report.Tally.begin(), report.Tally.end());
    // The map hands its entries over ordered by kind, then value, and the stable sort keeps that
    // order among equal counts, so the same tally always gives the same text.
    std::stable_sort(counted.begin(), counted.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    std::string described;
    for (std::size_t i = 0; i < counted.size() && i < most; ++i) {
        const auto& [replaced, count] = counted[i];
        if (i > 0) described += ", ";
        described += DescribeReplacedShown(replaced);
        described += " \xC3\x97";  // the multiplication sign
        described += std::to_string(count);
    }
    // With 6 entries and most at 2, this adds ", and 4 more".
    if (counted.size() > most) {
        described += ", and ";
        described += std::to_string(counted.size() - most);
        described += " more";
    }
    return described;
}

}  // namespace vkt
