// How often each letter occurs in running text of the languages that the shipped code tables
// serve: the data of the character-set detection's language model.
#pragma once

#include <span>
#include <string_view>

namespace vkt {

struct LetterShare {
    char32_t Letter;  // the small form
    float Percent;    // share of all letters of the language's text
};

struct LanguageLetters {
    std::string_view Name;
    std::span<const LetterShare> Letters;
};

std::span<const LanguageLetters> LetterFrequencyTables();

}  // namespace vkt
