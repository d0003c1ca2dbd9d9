#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "detection/Detection.h"
#include "detection/LanguageModel.h"
#include "detection/LetterFrequencies.h"
#include "detection/TextCharacters.h"

namespace vkt {
namespace {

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

TEST(LetterFrequencyTables, NameTheModelsLanguagesWithTheirLetters) {
    const auto tables = LetterFrequencyTables();
    ASSERT_EQ(tables.size(), LanguageModels().size());
    for (std::size_t i = 0; i < tables.size(); ++i) {
        EXPECT_EQ(tables[i].Name, LanguageModels()[i].Name);
        EXPECT_EQ(tables[i].Letters.data(), LanguageModels()[i].Letters.data());
    }
}

TEST(ScoreTextAndLanguage, PlacesTheLanguagesOfOneScript) {
    const CharSetDetector detector({});
    const struct {
        std::u32string Text;
        std::string_view Language;
    } cases[] = {
        {U"Съешь же ещё этих мягких французских булок, да выпей чаю.", "Russian"},
        {U"Чуєш їх, доцю, га? Кумедна ж ти, прощайся без ґольфів!", "Ukrainian"},
        {U"Настройките на програмата не могат да бъдат записани в този файл.", "Bulgarian"},
        {U"Подешавања програма не могу бити сачувана у ову датотеку.", "Serbian"},
        {U"Бағдарламаның баптаулары бұл файлға сақталмады, қайталап көріңіз.", "Kazakh"},
        {U"Die Einstellungen des Programms konnten nicht gespeichert werden.", "German"},
        {U"Nastavení programu se nepodařilo uložit do tohoto souboru.", "Czech"},
        {U"Programos nustatymų nepavyko įrašyti į šį failą.", "Lithuanian"},
    };
    for (const auto& c : cases) EXPECT_EQ(detector.ScoreTextAndLanguage(c.Text).second, c.Language);
}

// A language the model does not know is read in what the languages of its script share: the
// script's pool, whose name is in parentheses.
TEST(ScoreTextAndLanguage, ATextOfNoKnownLanguageFallsToItsScriptsPool) {
    const CharSetDetector detector({});
    EXPECT_EQ(detector.ScoreTextAndLanguage(U"žøñå õłę ßăţ ňůő").second, "(Latin)");
}

// Pairs of letters tell a text from its letters shuffled: the same letters, in words no language has.
TEST(ScoreText, PairsOfLettersTellWordsFromTheirLettersShuffled) {
    const CharSetDetector detector({});
    EXPECT_GT(detector.ScoreText(U"файл не удалось сохранить в этой папке"),
              detector.ScoreText(U"лфйа ен дуалось хосанрить в тэйо аппек") + 15);
    EXPECT_GT(detector.ScoreText(U"sie haben die datei nicht gespeichert"),
              detector.ScoreText(U"sei bahen eid tiead ncith gesiephcert") + 15);
}

}  // namespace
}  // namespace vkt
