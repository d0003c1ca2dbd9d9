// What a character is in running text, as the character-set detection sees it: a letter of
// a script (and its case), a digit, a blank, punctuation, a symbol, a control, or a code that
// the character set does not define.
#pragma once

#include <array>
#include <cstdint>

namespace vkt {

enum class CharKind : std::uint8_t {
    Letter,
    Digit,
    Exponent,     // superscripts and subscripts, which follow a letter or a digit ("x²", "m³", "H₂O")
    Fraction,     // fractions, which stand between blanks or after digits ("1½ cups")
    Space,        // the blank and the line and page breaks: TAB, LF, FF, CR
    WordJoiner,   // marks that belong inside words: apostrophes, hyphens, the soft hyphen
    Punctuation,  // marks of ordinary text: ASCII punctuation, closing quotes, the ellipsis, currency
    Opening,      // marks that come before words, never right after a letter: the low quote, ¡ and ¿
    Unit,         // the degree and micro signs, which come after a number or before a unit ("25 °C", "3 µF")
    Dash,         // dashes, which stand between blanks or digits
    Closing,      // the ellipsis, which follows a word
    Sign,         // signs that go with numbers, never with letters: currency, section, numero
    Symbol,       // anything rarely seen in prose: box drawing, mathematics, accents on their own
    Control,      // C0 and C1 controls other than the breaks above, DEL
    Undefined,    // a code the character set leaves unmapped, or a malformed sequence
};

enum class Script : std::uint8_t { None, Latin, Greek, Cyrillic, Hebrew, Arabic, Thai, Other };

struct CharInfo {
    CharKind Kind = CharKind::Undefined;
    Script Writing = Script::None;
    bool Capital = false;
    char32_t Lower = 0;  // letters only: the small form (the letter itself when it is small)
};

namespace detail {

// The rules themselves; ClassifyCharacter looks the characters up to box drawing up in a table
// made from them at compile time, since scoring a text classifies every character of it.
CharInfo ClassifyByRules(char32_t c);
inline constexpr char32_t kTabulatedBelow = 0x2600;
extern const std::array<CharInfo, kTabulatedBelow> kTabulatedCharacters;

}  // namespace detail

// Every Unicode scalar value; values above 10FFFF and surrogates are Undefined.
inline CharInfo ClassifyCharacter(char32_t c) {
    return c < detail::kTabulatedBelow ? detail::kTabulatedCharacters[c] : detail::ClassifyByRules(c);
}

}  // namespace vkt
