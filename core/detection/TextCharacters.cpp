#include "detection/TextCharacters.h"

#include "text/Unicode.h"

namespace vkt {
namespace {

constexpr CharInfo Make(CharKind kind) { return CharInfo{kind, Script::None, false, 0}; }

constexpr CharInfo Letter(Script script, char32_t lower, bool capital) { return CharInfo{CharKind::Letter, script, capital, lower}; }

constexpr CharInfo SmallLetter(Script script, char32_t c) { return Letter(script, c, false); }

// Capital and small forms alternate in these ranges; `evenIsCapital` says which form the
// even code points hold.
constexpr CharInfo AlternatingCase(Script script, char32_t c, bool evenIsCapital) {
    const bool capital = ((c % 2) == 0) == evenIsCapital;
    return Letter(script, capital ? c + 1 : c, capital);
}

constexpr CharInfo ClassifyAscii(char32_t c) {
    if (c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' ') return Make(CharKind::Space);
    if (c < 0x20 || c == 0x7F) return Make(CharKind::Control);
    if (c >= '0' && c <= '9') return Make(CharKind::Digit);
    if (c >= 'A' && c <= 'Z') return Letter(Script::Latin, c + 0x20, true);
    if (c >= 'a' && c <= 'z') return SmallLetter(Script::Latin, c);
    if (c == '\'' || c == '-') return Make(CharKind::WordJoiner);
    return Make(CharKind::Punctuation);
}

// A0-BF: only the signs that prose uses are punctuation.
constexpr CharInfo ClassifyLatin1Signs(char32_t c) {
    switch (c) {
        case 0xA0: return Make(CharKind::Punctuation);  // the no-break space glues words, never splits one
        case 0xAD: return Make(CharKind::WordJoiner);
        case 0xA1: case 0xBF: return Make(CharKind::Opening);
        case 0xB0: case 0xB5: return Make(CharKind::Unit);
        case 0xB2: case 0xB3: case 0xB9: return Make(CharKind::Exponent);
        case 0xBC: case 0xBD: case 0xBE: return Make(CharKind::Fraction);
        case 0xAB: case 0xBB: return Make(CharKind::Punctuation);
        case 0xA2: case 0xA3: case 0xA5: case 0xA7: case 0xA9: case 0xAE: return Make(CharKind::Sign);
        default: return Make(CharKind::Symbol);
    }
}

constexpr CharInfo ClassifyLatin1Letters(char32_t c) {
    if (c == 0xD7 || c == 0xF7) return Make(CharKind::Symbol);
    if (c < 0xDF) return Letter(Script::Latin, c + 0x20, true);
    return SmallLetter(Script::Latin, c);
}

constexpr CharInfo ClassifyLatinExtendedA(char32_t c) {
    // The capital I with dot is Turkish alone: its small form is the ASCII i of every language.
    if (c == 0x130) return Letter(Script::Latin, c, true);
    if (c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return SmallLetter(Script::Latin, c);
    if (c == 0x178) return Letter(Script::Latin, 0xFF, true);
    if (c < 0x138) return AlternatingCase(Script::Latin, c, true);
    if (c < 0x149) return AlternatingCase(Script::Latin, c, false);
    if (c < 0x178) return AlternatingCase(Script::Latin, c, true);
    return AlternatingCase(Script::Latin, c, false);
}

constexpr CharInfo ClassifyGreek(char32_t c) {
    if (c == 0x37E || c == 0x387) return Make(CharKind::Punctuation);
    if (c < 0x386 || c == 0x3F6) return Make(CharKind::Symbol);
    if (c == 0x386) return Letter(Script::Greek, 0x3AC, true);
    if (c >= 0x388 && c <= 0x38A) return Letter(Script::Greek, c + 0x25, true);
    if (c == 0x38C) return Letter(Script::Greek, 0x3CC, true);
    if (c == 0x38E || c == 0x38F) return Letter(Script::Greek, c + 0x3F, true);
    if (c >= 0x391 && c <= 0x3AB) return Letter(Script::Greek, c + 0x20, true);
    return SmallLetter(Script::Greek, c);
}

constexpr CharInfo ClassifyCyrillic(char32_t c) {
    if (c < 0x410) return Letter(Script::Cyrillic, c + 0x50, true);
    if (c < 0x430) return Letter(Script::Cyrillic, c + 0x20, true);
    if (c < 0x460) return SmallLetter(Script::Cyrillic, c);
    if (c >= 0x482 && c <= 0x489) return Make(CharKind::Symbol);
    if (c == 0x4C0) return Letter(Script::Cyrillic, 0x4CF, true);
    if (c >= 0x4C1 && c <= 0x4CE) return AlternatingCase(Script::Cyrillic, c, false);
    if (c == 0x4CF) return SmallLetter(Script::Cyrillic, c);
    return AlternatingCase(Script::Cyrillic, c, true);
}

// Letters and the points written with them; the maqaf joins words, the rest is punctuation.
constexpr CharInfo ClassifyHebrew(char32_t c) {
    if (c == 0x5BE) return Make(CharKind::WordJoiner);
    if (c == 0x5C0 || c == 0x5C3 || c == 0x5C6 || c == 0x5F3 || c == 0x5F4) return Make(CharKind::Punctuation);
    return SmallLetter(Script::Hebrew, c);
}

constexpr CharInfo ClassifyArabic(char32_t c) {
    if (c == 0x60C || c == 0x61B || c == 0x61F || (c >= 0x66A && c <= 0x66C) || c == 0x6D4) {
        return Make(CharKind::Punctuation);  // comma, semicolon, question mark, full stop
    }
    if ((c >= 0x660 && c <= 0x669) || (c >= 0x6F0 && c <= 0x6F9)) return Make(CharKind::Digit);
    return SmallLetter(Script::Arabic, c);  // the tatweel too: it stretches an Arabic word, never a Latin one
}

// Consonants, vowels and tone marks alike are letters: Thai writes them in one line. Thai
// digits count as Thai letters, so that one amid Latin letters costs what a foreign letter does.
constexpr CharInfo ClassifyThai(char32_t c) {
    if (c == 0xE3F) return Make(CharKind::Sign);  // baht
    if (c == 0xE4F || c == 0xE5A || c == 0xE5B) return Make(CharKind::Punctuation);
    return SmallLetter(Script::Thai, c);
}

constexpr CharInfo ClassifyGeneralPunctuation(char32_t c) {
    if (c <= 0x200A) return Make(CharKind::Punctuation);
    if (c == 0x2010 || c == 0x2011 || c == 0x2019) return Make(CharKind::WordJoiner);
    if (c >= 0x2012 && c <= 0x2015) return Make(CharKind::Dash);
    if (c == 0x201E) return Make(CharKind::Opening);  // German, Czech, Polish, Lithuanian quotes open low
    if ((c >= 0x2018 && c <= 0x201D && c != 0x201A) || c == 0x2022 || c == 0x2039 || c == 0x203A) {
        return Make(CharKind::Punctuation);
    }
    if (c == 0x2026) return Make(CharKind::Closing);
    if ((c >= 0x2070 && c <= 0x2079) || (c >= 0x2080 && c <= 0x2089)) return Make(CharKind::Exponent);
    if (c == 0x20AC || c == 0x2116) return Make(CharKind::Sign);  // euro, numero
    return Make(CharKind::Symbol);
}

constexpr CharInfo ByRules(char32_t c) {
    if (c < 0x80) return ClassifyAscii(c);
    if (c < 0xA0) return Make(CharKind::Control);
    if (c < 0xC0) return ClassifyLatin1Signs(c);
    if (c < 0x100) return ClassifyLatin1Letters(c);
    if (c < 0x180) return ClassifyLatinExtendedA(c);
    if (c == 0x192) return Make(CharKind::Symbol);  // the florin sign of DOS and Mac pages
    // Latin Extended-B, and the IPA letters that alphabets took up (the schwa of Azerbaijani,
    // the open e and o of African languages).
    if (c < 0x2B0) return SmallLetter(Script::Latin, c);
    // Combining accents belong to the letter before them: Windows-1258 writes most Vietnamese
    // tone marks so.
    if (c >= 0x300 && c < 0x370) return SmallLetter(Script::Latin, c);
    if (c < 0x370) return Make(CharKind::Symbol);  // modifier letters
    if (c < 0x400) return ClassifyGreek(c);
    if (c < 0x500) return ClassifyCyrillic(c);
    if (c >= 0x590 && c < 0x600) return ClassifyHebrew(c);
    if (c >= 0x600 && c < 0x700) return ClassifyArabic(c);
    if (c >= 0xE00 && c < 0xE80) return ClassifyThai(c);
    if (c >= 0x1E00 && c < 0x1F00) return AlternatingCase(Script::Latin, c, true);
    if (c >= 0x2000 && c < 0x2100) return ClassifyGeneralPunctuation(c);
    if (c >= 0x2150 && c <= 0x215F) return Make(CharKind::Fraction);
    if (c >= 0x2100 && c < 0x3000) return Make(CharKind::Symbol);
    if (c >= 0xD800 && c <= 0xDFFF) return Make(CharKind::Undefined);  // surrogates
    if (c >= 0xE000 && c < 0xF900) return Make(CharKind::Symbol);  // private use
    if (c == 0xFEFF) return Make(CharKind::Symbol);
    if (c == 0xFFFE || c == 0xFFFF || c > text::kLastScalar) return Make(CharKind::Undefined);
    return SmallLetter(Script::Other, c);
}

constexpr std::array<CharInfo, detail::kTabulatedBelow> Tabulate() {
    std::array<CharInfo, detail::kTabulatedBelow> table{};
    for (char32_t c = 0; c < detail::kTabulatedBelow; ++c) table[c] = ByRules(c);
    return table;
}

}  // namespace

namespace detail {

CharInfo ClassifyByRules(char32_t c) { return ByRules(c); }

constinit const std::array<CharInfo, kTabulatedBelow> kTabulatedCharacters = Tabulate();

}  // namespace detail

}  // namespace vkt
