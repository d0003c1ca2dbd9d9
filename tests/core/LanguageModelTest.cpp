#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "detection/LanguageModel.h"
#include "detection/TextCharacters.h"

namespace vkt {
namespace {

// The data that tools/make-model learned from the translated message catalogues; the detection's
// scoring takes it up in a later step (its pairs and case shapes tell KOI8 from Windows-1251).
const LanguageModel* Find(std::string_view name) {
    for (const auto& language : LanguageModels()) {
        if (language.Name == name) return &language;
    }
    return nullptr;
}

// The languages of the scripts of the shipped pages that the catalogues of a Debian machine
// hold enough text of (tools/make-model); Urdu and Maltese have too little there.
TEST(LanguageModels, CoverTheLanguagesOfEveryShippedScript) {
    for (const char* name : {"English", "German", "French", "Spanish", "Portuguese", "Italian", "Dutch", "Catalan",
                             "Danish", "Swedish", "Norwegian", "Icelandic", "Finnish", "Estonian", "Hungarian",
                             "Romanian", "Czech", "Slovak", "Polish", "Slovenian", "Croatian", "Latvian", "Lithuanian",
                             "Albanian", "Esperanto", "Irish", "Welsh", "Turkish", "Vietnamese", "Russian",
                             "Ukrainian", "Belarusian", "Bulgarian", "Serbian", "Macedonian", "Kazakh", "Kyrgyz",
                             "Greek", "Hebrew", "Arabic", "Persian", "Thai"}) {
        EXPECT_NE(Find(name), nullptr) << name;
    }
}

TEST(LanguageModels, HoldLettersOfTheirScriptAndPairsOfThoseLetters) {
    for (const auto& language : LanguageModels()) {
        std::set<char32_t> letters;
        double total = 0;
        for (const auto& share : language.Letters) {
            const CharInfo c = ClassifyCharacter(share.Letter);
            EXPECT_EQ(c.Kind, CharKind::Letter) << language.Name;
            EXPECT_EQ(c.Writing, language.Writing) << language.Name;
            EXPECT_EQ(c.Lower, share.Letter) << language.Name << ": the small form";
            letters.insert(share.Letter);
            total += share.Percent;
        }
        EXPECT_NEAR(total, 100.0, 1.0) << language.Name;
        EXPECT_FALSE(language.Pairs.empty()) << language.Name;
        for (const auto& pair : language.Pairs) {
            EXPECT_TRUE(letters.count(pair.First) && letters.count(pair.Second)) << language.Name;
            EXPECT_LE(pair.LogChance, 0.0f) << language.Name;
        }
    }
}

// Capitals-only words are common (headings, acronyms), mixed ones ("пРИВЕТ", what KOI8-R read as
// Windows-1251 gives) rare.
TEST(CaseShapesOfScripts, MixedWordsAreTheRarest) {
    for (const auto& shapes : CaseShapesOfScripts()) {
        EXPECT_GT(shapes.Small, shapes.Capitalised);
        EXPECT_GT(shapes.Capitals, shapes.Mixed);
        EXPECT_LT(shapes.Mixed, std::log(0.01));
    }
}

}  // namespace
}  // namespace vkt
