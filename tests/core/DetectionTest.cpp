#include <gtest/gtest.h>

#include "Detection.h"
#include "TempFolder.h"
#include "TextCharacters.h"

namespace vkt {
namespace {

CodeTable TableOf(std::vector<CodeTableEntry> entries) {
    CodeTable table;
    table.Entries = std::move(entries);
    table.Count = static_cast<std::uint8_t>(table.Entries.size());
    table.EntryLines = table.Count;
    return table;
}

// A small Latin table: E9 é, E8 è, C9 É, and 80 a control.
const CodeTable kLatin = TableOf({{0xE9, 0x00E9}, {0xE8, 0x00E8}, {0xC9, 0x00C9}, {0x80, 0x0080}});

TEST(EightBitSet, ReadsCodesAsAConversionDoes) {
    const auto set = EightBitSet("t", TableOf({{0x41, 0x0391}, {0xC0, 0x0410}, {0xC0, 0x0411}}));
    EXPECT_EQ(set.Decode[0x41], U'\u0391');  // an entry replaces the default of a low code
    EXPECT_EQ(set.Decode[0x42], U'B');
    EXPECT_EQ(set.Decode[0xC0], U'\u0411');  // the later entry for a code wins
    EXPECT_EQ(set.Decode[0xC1], kNoCharacter);
    EXPECT_EQ(set.Form, SetForm::EightBit);
}

TEST(ClassifyCharacter, TellsKindScriptAndCase) {
    struct Case {
        char32_t c;
        CharKind kind;
        Script script;
        bool capital;
        char32_t lower;
    };
    const std::vector<Case> cases = {
        {U'A', CharKind::Letter, Script::Latin, true, U'a'},
        {U'ß', CharKind::Letter, Script::Latin, false, U'ß'},
        {U'Ł', CharKind::Letter, Script::Latin, true, U'ł'},
        {U'İ', CharKind::Letter, Script::Latin, true, U'i'},
        {U'Ά', CharKind::Letter, Script::Greek, true, U'ά'},
        {U'ς', CharKind::Letter, Script::Greek, false, U'ς'},
        {U'Ё', CharKind::Letter, Script::Cyrillic, true, U'ё'},
        {U'Ґ', CharKind::Letter, Script::Cyrillic, true, U'ґ'},
        {U'ї', CharKind::Letter, Script::Cyrillic, false, U'ї'},
        {U'中', CharKind::Letter, Script::Other, false, U'中'},
        {U'\r', CharKind::Space, Script::None, false, 0},
        {U'\x1A', CharKind::Control, Script::None, false, 0},
        {U'\u0085', CharKind::Control, Script::None, false, 0},
        {U'’', CharKind::WordJoiner, Script::None, false, 0},
        {U'„', CharKind::Opening, Script::None, false, 0},
        {U'—', CharKind::Dash, Script::None, false, 0},
        {U'…', CharKind::Closing, Script::None, false, 0},
        {U'€', CharKind::Sign, Script::None, false, 0},
        {U'«', CharKind::Punctuation, Script::None, false, 0},
        {U'\u00A0', CharKind::Punctuation, Script::None, false, 0},
        {U'╣', CharKind::Symbol, Script::None, false, 0},
        {U'‚', CharKind::Symbol, Script::None, false, 0},
        {U'\xD800', CharKind::Undefined, Script::None, false, 0},
        {kNoCharacter, CharKind::Undefined, Script::None, false, 0},
    };
    for (const auto& [c, kind, script, capital, lower] : cases) {
        const auto info = ClassifyCharacter(c);
        EXPECT_EQ(info.Kind, kind) << std::hex << static_cast<unsigned>(c);
        EXPECT_EQ(info.Writing, script) << std::hex << static_cast<unsigned>(c);
        EXPECT_EQ(info.Capital, capital) << std::hex << static_cast<unsigned>(c);
        if (kind == CharKind::Letter) {
            EXPECT_EQ(info.Lower, lower) << std::hex << static_cast<unsigned>(c);
        }
    }
}

TEST(Detect, SetsAreEqualWhenTheyDifferOnlyInCodesTheSampleLacks) {
    const auto moreLatin = TableOf({{0xE9, 0x00E9}, {0xE8, 0x00E8}, {0xC9, 0x00C9}, {0x80, 0x20AC}});
    const CharSetDetector detector({EightBitSet("latin", kLatin), EightBitSet("more", moreLatin)});
    const auto without = detector.Detect("Le caf\xE9 est ferm\xE9.");
    ASSERT_EQ(without.Ranked.size(), 2u);
    EXPECT_EQ(without.Ranked[1].Reading, 0u);
    EXPECT_EQ(without.Ranked[0].Score, without.Ranked[1].Score);
    EXPECT_TRUE(HasClearBest(without));

    const auto with = detector.Detect("Le caf\xE9 co\xFBte 3 \x80.");
    EXPECT_EQ(with.Ranked[0].Name, "more");  // a euro sign beats a control
    EXPECT_EQ(with.Ranked[1].Reading, 1u);
}

TEST(Detect, AUtf8SequenceCutByTheEndIsMalformedUnlessTheSampleIsFull) {
    const CharSetDetector detector({BuiltInSet("UTF-8", SetForm::Utf8), EightBitSet("latin", kLatin)});
    EXPECT_EQ(detector.Detect("Le caf\xE9").Ranked.front().Name, "latin");

    std::string full;
    while (full.size() < kDetectionSampleSize) full += "Le caf\xC3\xA9 est ferm\xC3\xA9. ";
    full.resize(kDetectionSampleSize - 1);
    full.back() = '\xC3';  // the file goes on past the sample
    const auto detection = detector.Detect(full);
    EXPECT_EQ(detection.Ranked.front().Name, "UTF-8");
    EXPECT_EQ(detection.Kind, SampleKind::Text);
}

TEST(Detect, ReadsNoMoreThanTheSample) {
    const CharSetDetector detector({BuiltInSet("UTF-8", SetForm::Utf8), EightBitSet("latin", kLatin)});
    const std::string text = std::string(kDetectionSampleSize, 'a') + "\xE9\xE9\xE9";
    EXPECT_EQ(detector.Detect(text).Kind, SampleKind::Ascii);
}

TEST(HasClearBest, NeedsTheMarginOverTheFirstDifferentReading) {
    struct Case {
        std::vector<RankedSet> ranked;
        bool clear;
    };
    const std::vector<Case> cases = {
        {{{"a", -10, 0}, {"b", -10, 0}, {"c", -10 - kCloseScores + 0.5, 1}}, false},
        {{{"a", -10, 0}, {"b", -10, 0}, {"c", -10 - kCloseScores, 1}}, true},
        {{{"a", -10, 0}, {"b", -10, 0}}, true},
        {{}, false},
    };
    for (const auto& [ranked, clear] : cases) {
        EXPECT_EQ(HasClearBest(Detection{SampleKind::Text, ranked}), clear) << ranked.size();
    }
}

TEST(ReadDetectionSample, TakesTheFirstBytesOfTheFile) {
    test::TempFolder folder;
    const std::string content = std::string(kDetectionSampleSize, 'x') + "tail";
    folder.Write("big.txt", content);
    folder.Write("small.txt", "short");
    auto files = MakeSystemFileSystem();
    EXPECT_EQ(ReadDetectionSample(*files, folder.Path("big.txt")), content.substr(0, kDetectionSampleSize));
    EXPECT_EQ(ReadDetectionSample(*files, folder.Path("small.txt")), "short");
    EXPECT_EQ(ReadDetectionSample(*files, folder.Path("missing.txt")), std::nullopt);
}

}  // namespace
}  // namespace vkt
