/*
 * Checks how a sample of bytes is read by candidate character sets, how the sets are ranked by
 * what they make of it, and how a reading is shown. EightBitSet makes a set from a code table and
 * BuiltInSet one from a text form. A CharSetDetector ranks the sets it is given, and those that
 * read the sample alike share a Reading number and a score. HasClearBest then judges the gap
 * between different readings. Further tests cover the steps around the ranking: classifying
 * characters, taking the sample from a file, loading a set by name, decoding and previewing.
 */
#include <gtest/gtest.h>

#include "detection/Detection.h"
#include "detection/SamplePreview.h"
#include "tests/support/TempFolder.h"
#include "detection/TextCharacters.h"

namespace vkt {
namespace {

// Builds a table as if it had been read from a file in which every entry had its own line. Count
// is a single byte, so a table made here can have at most 255 entries.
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
    // Codes the table leaves out read as themselves when they are low, like 42, and as no
    // character when they are high, like C1.
    const auto set = EightBitSet("t", TableOf({{0x41, 0x0391}, {0xC0, 0x0410}, {0xC0, 0x0411}}));
    EXPECT_EQ(set.Decode[0x41], U'\u0391');  // an entry replaces the default of a low code
    EXPECT_EQ(set.Decode[0x42], U'B');
    EXPECT_EQ(set.Decode[0xC0], U'\u0411');  // the later entry for a code wins
    EXPECT_EQ(set.Decode[0xC1], kNoCharacter);
    EXPECT_EQ(set.Form, TextForm::Bytes);
}

TEST(ClassifyCharacter, TellsKindScriptAndCase) {
    struct Case {
        char32_t c;
        CharKind kind;
        Script script;
        bool capital;
        // Compared for letters only, so the 0 in the other rows is a filler.
        char32_t lower;
    };
    const std::vector<Case> cases = {
        {U'A', CharKind::Letter, Script::Latin, true, U'a'},
        {U'ß', CharKind::Letter, Script::Latin, false, U'ß'},
        {U'Ł', CharKind::Letter, Script::Latin, true, U'ł'},
        {U'İ', CharKind::Letter, Script::Latin, true, U'İ'},
        {U'Ά', CharKind::Letter, Script::Greek, true, U'ά'},
        {U'ς', CharKind::Letter, Script::Greek, false, U'ς'},
        {U'Ё', CharKind::Letter, Script::Cyrillic, true, U'ё'},
        {U'Ґ', CharKind::Letter, Script::Cyrillic, true, U'ґ'},
        {U'ї', CharKind::Letter, Script::Cyrillic, false, U'ї'},
        {U'中', CharKind::Letter, Script::Other, false, U'中'},
        {U'ש', CharKind::Letter, Script::Hebrew, false, U'ש'},
        {U'\u05BE', CharKind::WordJoiner, Script::None, false, 0},
        {U'ب', CharKind::Letter, Script::Arabic, false, U'ب'},
        {U'،', CharKind::Punctuation, Script::None, false, 0},
        {U'٣', CharKind::Digit, Script::None, false, 0},
        {U'ก', CharKind::Letter, Script::Thai, false, U'ก'},
        {U'\u0E3F', CharKind::Sign, Script::None, false, 0},
        {U'\u0301', CharKind::Letter, Script::Latin, false, U'\u0301'},
        {U'Ệ', CharKind::Letter, Script::Latin, true, U'ệ'},
        {U'\r', CharKind::Space, Script::None, false, 0},
        {U'\x1A', CharKind::Control, Script::None, false, 0},
        {U'\u0085', CharKind::Control, Script::None, false, 0},
        {U'’', CharKind::WordJoiner, Script::None, false, 0},
        {U'„', CharKind::Opening, Script::None, false, 0},
        {U'—', CharKind::Dash, Script::None, false, 0},
        {U'…', CharKind::Closing, Script::None, false, 0},
        {U'€', CharKind::Sign, Script::None, false, 0},
        {U'²', CharKind::Exponent, Script::None, false, 0},
        {U'\u2082', CharKind::Exponent, Script::None, false, 0},
        {U'½', CharKind::Fraction, Script::None, false, 0},
        {U'µ', CharKind::Unit, Script::None, false, 0},
        {U'°', CharKind::Unit, Script::None, false, 0},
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

TEST(ClassifyCharacter, TableAgreesWithTheRulesForEveryTabulatedCharacter) {
    // ClassifyCharacter has to answer below this limit just as ClassifyByRules does, so Lower is
    // compared for characters that are not letters too. The ASSERTs stop at the first difference,
    // which keeps a broken table from printing a message for each character.
    for (char32_t c = 0; c < detail::kTabulatedBelow; ++c) {
        const auto looked = ClassifyCharacter(c);
        const auto ruled = detail::ClassifyByRules(c);
        ASSERT_EQ(looked.Kind, ruled.Kind) << std::hex << static_cast<unsigned>(c);
        ASSERT_EQ(looked.Writing, ruled.Writing) << std::hex << static_cast<unsigned>(c);
        ASSERT_EQ(looked.Capital, ruled.Capital) << std::hex << static_cast<unsigned>(c);
        ASSERT_EQ(looked.Lower, ruled.Lower) << std::hex << static_cast<unsigned>(c);
    }
}

TEST(Detect, SetsAreEqualWhenTheyDifferOnlyInCodesTheSampleLacks) {
    // The same as kLatin but for code 80, which is the euro sign here and a control there.
    const auto moreLatin = TableOf({{0xE9, 0x00E9}, {0xE8, 0x00E8}, {0xC9, 0x00C9}, {0x80, 0x20AC}});
    const CharSetDetector detector({EightBitSet("latin", kLatin), EightBitSet("more", moreLatin)});
    // No byte 80 occurs, so both sets read the same text and share Reading 0. With no different
    // reading to compete, the best is clear although the scores are equal.
    const auto without = detector.Detect("Le caf\xE9 est ferm\xE9.");
    ASSERT_EQ(without.Ranked.size(), 2u);
    EXPECT_EQ(without.Ranked[1].Reading, 0u);
    EXPECT_EQ(without.Ranked[0].Score, without.Ranked[1].Score);
    EXPECT_TRUE(HasClearBest(without));

    // FB is in neither table and so costs both sets the same; byte 80 alone tells them apart.
    const auto with = detector.Detect("Le caf\xE9 co\xFBte 3 \x80.");
    EXPECT_EQ(with.Ranked[0].Name, "more");  // a euro sign beats a control
    EXPECT_EQ(with.Ranked[1].Reading, 1u);
}

TEST(Detect, SetsReadingAlikeShareTheBestScoreAndKeepTheirOrder) {
    // A table of one entry writes none of any language's letters, which costs it a little;
    // on text it reads as UTF-8 does, that cost must not set the two apart.
    const auto oneEntry = EightBitSet("one", TableOf({{0x80, 0x20AC}}));
    const auto utf8 = BuiltInSet("UTF-8", TextForm::Utf8);
    // All of these are plain ASCII, or nothing at all, which both sets read alike.
    for (const std::string sample : {"", "Hello, world.", "Quiet text\r\n"}) {
        // Between equal scores the order given to the detector decides, so both orders are tried.
        for (const bool tableFirst : {true, false}) {
            const CharSetDetector detector(tableFirst ? std::vector{oneEntry, utf8} : std::vector{utf8, oneEntry});
            const auto detection = detector.Detect(sample);
            ASSERT_EQ(detection.Ranked.size(), 2u);
            EXPECT_EQ(detection.Ranked[1].Reading, 0u) << sample;
            EXPECT_EQ(detection.Ranked[0].Score, detection.Ranked[1].Score) << sample;
            EXPECT_EQ(detection.Ranked[0].Name, tableFirst ? "one" : "UTF-8") << sample;
        }
    }
}

TEST(Detect, AUtf8SequenceCutByTheEndIsMalformedUnlessTheSampleIsFull) {
    const CharSetDetector detector({BuiltInSet("UTF-8", TextForm::Utf8), EightBitSet("latin", kLatin)});
    // E9 would start a UTF-8 sequence of three bytes, but the text ends there. So short a sample
    // is the whole file, so the sequence counts as broken and the Latin set wins.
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
    const CharSetDetector detector({BuiltInSet("UTF-8", TextForm::Utf8), EightBitSet("latin", kLatin)});
    // The E9 bytes lie just past the limit. If even one of them were read, the sample would no
    // longer be Ascii.
    const std::string text = std::string(kDetectionSampleSize, 'a') + "\xE9\xE9\xE9";
    EXPECT_EQ(detector.Detect(text).Kind, SampleKind::Ascii);
}

TEST(LanguageOf, NamesTheLanguageThatScoringNames) {
    // LanguageOf works on text that is already decoded, so the detector needs no sets.
    const CharSetDetector detector({});
    // The texts are chosen to be awkward: two scripts in one text, markup between the words, UTF-8
    // wrongly read as Latin, digits without letters, and symbols beyond the 16-bit range.
    for (const std::u32string_view text : {U"Привет, мир! Как дела?", U"Grüße aus München, schöne Stadt.",
                                          U"\\fBфайл\\fR and more English words", U"Ð¿Ñ€Ð¸Ð²ÐµÑ‚", U"12345 ++ --",
                                          U"Ελληνικά και Русский", U"\u05E9\u05DC\u05D5\u05DD \u2500\u2500 \U0001F600"}) {
        // Both functions must name the same language, whether or not the score is asked for.
        EXPECT_EQ(detector.LanguageOf(text), detector.ScoreTextAndLanguage(text).second);
    }
    EXPECT_EQ(detector.LanguageOf(U"Привет, мир"), "Russian");
    EXPECT_EQ(detector.LanguageOf(U"12345"), "");
}

TEST(HasClearBest, NeedsTheMarginOverTheFirstDifferentReading) {
    struct Case {
        std::vector<RankedSet> ranked;
        bool clear;
    };
    // Fills in just the fields the cases vary; the scores are below zero, and the higher one is
    // the better.
    const auto set = [](const char* name, double score, std::size_t reading) {
        RankedSet ranked;
        ranked.Name = name;
        ranked.Score = score;
        ranked.Reading = reading;
        return ranked;
    };
    // In the first two rows b shares a's reading and is passed over; its gap of 0 would otherwise
    // make them unclear. The gap that counts is the one to c: kCloseScores - 0.5 is too little,
    // and exactly kCloseScores is enough. With a single reading there is nothing to beat, but an
    // empty ranking has no best at all.
    const std::vector<Case> cases = {
        {{set("a", -10, 0), set("b", -10, 0), set("c", -10 - kCloseScores + 0.5, 1)}, false},
        {{set("a", -10, 0), set("b", -10, 0), set("c", -10 - kCloseScores, 1)}, true},
        {{set("a", -10, 0), set("b", -10, 0)}, true},
        {{}, false},
    };
    for (const auto& [ranked, clear] : cases) {
        Detection detection;
        detection.Kind = SampleKind::Text;
        detection.Ranked = ranked;
        EXPECT_EQ(HasClearBest(detection), clear) << ranked.size();
    }
}

TEST(ReadDetectionSample, TakesTheFirstBytesOfTheFile) {
    test::TempFolder folder;
    // The tail begins right after the last byte that may be taken, so reading one byte too many
    // would show.
    const std::string content = std::string(kDetectionSampleSize, 'x') + "tail";
    folder.Write("big.txt", content);
    folder.Write("small.txt", "short");
    auto files = MakeSystemFileSystem();
    EXPECT_EQ(ReadDetectionSample(*files, folder.Path("big.txt")), content.substr(0, kDetectionSampleSize));
    EXPECT_EQ(ReadDetectionSample(*files, folder.Path("small.txt")), "short");
    // A file that cannot be read gives no sample, which is not the same as an empty one.
    EXPECT_EQ(ReadDetectionSample(*files, folder.Path("missing.txt")), std::nullopt);
}

}  // namespace
}  // namespace vkt

namespace vkt {
namespace {

TEST(LoadDetectableSet, ReadsTheTableAnEntryNamesOrTakesTheBuiltInSet) {
    test::TempFolder folder;
    // The line has the Unicode value first and the code second, so code C0 reads as U+0410.
    folder.Write("a.tab", "#A\r\n0410 C0\r\n");
    auto files = MakeSystemFileSystem();
    // An entry is a title padded with blanks, then the table's file name in angle brackets.
    const std::string entry = "A" + std::string(38, ' ') + " <a.tab>";
    const DataFolders folders{folder.Path(), ""};
    // Loading takes two steps: ResolveCharSet finds what the name refers to, then
    // LoadDetectableSet reads the table or takes the built-in set.
    const auto load = [&](const std::string& name) {
        return LoadDetectableSet(*files, ResolveCharSet(*files, folders, name));
    };
    const auto table = load(entry);
    ASSERT_TRUE(table.has_value());
    // The set keeps the whole entry as its name, padding and file name included.
    EXPECT_EQ(table->Name, entry);
    EXPECT_EQ(table->Decode[0xC0], U'\u0410');
    EXPECT_EQ(load("UNICODE")->Form, TextForm::Utf16);
    // A table that cannot be found gives no set, and does not fall back to a built-in one.
    EXPECT_FALSE(load(" <missing.tab>").has_value());
}

TEST(ReadSampleAs, ReadsEachFormAsItsOwnRulesSay) {
    const auto latin = EightBitSet("latin", kLatin);
    const auto utf8 = BuiltInSet("UTF-8", TextForm::Utf8);
    const auto utf16 = BuiltInSet("UNICODE", TextForm::Utf16);
    struct Case {
        std::string sample;
        // Points to one of the sets above, which outlive the cases.
        const DetectableSet* set;
        std::u32string text;
    };
    // A byte order mark is dropped from the text. In UTF-8 a bad sequence gives one kNoCharacter
    // for each of its bytes: two for C0 AF, three for ED A0 80. In UTF-16 the halves D83D DE00
    // join as 10000 + 3D * 400 + 200 = 1F600, all in hex, while a low half on its own and an odd
    // last byte give one kNoCharacter each.
    const std::vector<Case> cases = {
        {"a\xE9\xFF", &latin, {U'a', U'é', kNoCharacter}},
        {"\xEF\xBB\xBF" "a\xC3\xA9", &utf8, U"aé"},
        {"a\xC3", &utf8, {U'a', kNoCharacter}},             // cut by the end of a short file
        {"\xC0\xAF" "b", &utf8, {kNoCharacter, kNoCharacter, U'b'}},  // overlong
        {"\xED\xA0\x80", &utf8, {kNoCharacter, kNoCharacter, kNoCharacter}},  // a surrogate
        {std::string("\xFF\xFE" "a\0", 4), &utf16, U"a"},
        {std::string("a\0\x3D\xD8\x00\xDE", 6), &utf16, U"a\U0001F600"},
        {std::string("\xFF\xFE\x00\xDC" "b", 5), &utf16, {kNoCharacter, kNoCharacter}},  // lone low half, odd byte
        {std::string("\0a\0b\x04\x10", 6), &utf16, U"ab\u0410"},  // no mark: the zero bytes say big-endian
    };
    for (const auto& [sample, set, text] : cases) EXPECT_EQ(ReadSampleAs(sample, *set), text) << set->Name << " " << sample;
}

TEST(PreviewSample, ShowsTheFirstLinesAsTheSetReadsThem) {
    const auto latin = EightBitSet("latin", kLatin);
    struct Case {
        std::string sample;
        std::size_t lines;
        std::size_t width;
        // In UTF-8, whatever set the sample was read with.
        std::string shown;
    };
    // CR LF, a lone CR and a lone LF all end a line and are shown as LF. A line cut at the width
    // gets an ellipsis after it, so a width of 4 shows five characters. A tab is kept, but zero
    // bytes, other controls and codes the set lacks appear as U+FFFD, the bytes EF BF BD.
    const std::vector<Case> cases = {
        {"caf\xE9\r\nnext\rthird\nfourth", 3, 80, "caf\xC3\xA9\nnext\nthird"},
        {"one\r\n", 2, 80, "one\n"},
        {"abcdef", 1, 4, "abcd\xE2\x80\xA6"},
        {std::string("a\tb\0c\x1A\xFF", 7), 1, 80, "a\tb\xEF\xBF\xBD" "c\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"", 5, 80, ""},
    };
    for (const auto& [sample, lines, width, shown] : cases) EXPECT_EQ(PreviewSample(sample, latin, lines, width), shown) << sample;
}

}  // namespace
}  // namespace vkt
