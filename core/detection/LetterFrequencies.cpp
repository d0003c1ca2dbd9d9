#include "detection/LetterFrequencies.h"

#include <vector>

#include "detection/LanguageModel.h"

namespace vkt {

// The letters of the language model's languages (LanguageModelData.cpp, made by
// tools/make-model from real text).
std::span<const LanguageLetters> LetterFrequencyTables() {
    static const std::vector<LanguageLetters> tables = [] {
        std::vector<LanguageLetters> letters;
        for (const auto& language : LanguageModels()) letters.push_back({language.Name, language.Letters});
        return letters;
    }();
    return tables;
}

}  // namespace vkt
