// The data of the character-set detection's language model, learned by tools/make-model from
// real text (the translated message catalogues of a Debian machine) and kept as constants in
// LanguageModelData.cpp: per language, the share of each letter of its script and the chance of
// the commonest pairs of letters inside words; per script, how its words are written (small
// letters, a capital first, capitals, or mixed).
#pragma once

#include <span>
#include <string_view>

#include "detection/LetterFrequencies.h"
#include "detection/TextCharacters.h"

namespace vkt {

// Two letters side by side inside a word (small forms), and the natural log of the chance
// that, inside a word, the letter after First is Second.
struct LetterPair {
    char32_t First;
    char32_t Second;
    float LogChance;
};

struct LanguageModel {
    std::string_view Name;
    Script Writing;
    std::span<const LetterShare> Letters;  // the most frequent first; only letters of Writing
    std::span<const LetterPair> Pairs;     // the commonest pairs, the most frequent first
};

// Natural-log shares of the words of two cased letters or more of a script: all small, a capital
// and small letters after it, all capitals, mixed (a capital after a small letter).
struct CaseShapes {
    Script Writing;
    float Small;
    float Capitalised;
    float Capitals;
    float Mixed;
};

std::span<const LanguageModel> LanguageModels();

// A language the detection names for a text (Detection::Language, ScoreTextAndLanguage) is one
// the model knows; text whose letters no known language fits is named by its script's pool,
// "(Latin)", "(Cyrillic)" ..., and its language is not placed.
inline bool LanguagePlaced(std::string_view language) { return !language.empty() && language.front() != '('; }
std::span<const CaseShapes> CaseShapesOfScripts();

}  // namespace vkt
