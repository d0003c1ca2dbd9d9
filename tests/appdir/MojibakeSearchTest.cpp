// The search for mis-read text among the shipped code tables and UTF-8: the common chains of
// one and two mis-readings are undone exactly, clean text of every family is left alone.
#include <gtest/gtest.h>

#include "tests/support/MisreadText.h"
#include "detection/MojibakeSearch.h"
#include "text/Unicode.h"

namespace vkt {
namespace {

using test::FromUtf8;

// Damages known texts on purpose and checks that MojibakeSearch restores them exactly, while clean
// text gets no repair. Broken sends a text through a chain of mis-readings; Find returns the
// repaired text with the chain it undid, and Undo applies such a chain again. FindByLine does the
// search for each line of a mixed text. IsWindowsCodePage is tested apart, on names alone.
struct ChainCase {
    std::string Text;  // UTF-8
    // Each pair gives the set the text was written in, then the set it was wrongly read in.
    test::MisreadChain Chain;  // in the order they happened
};

class MojibakeSearchTest : public ::testing::Test {
protected:
    // Must stay ahead of the search, which is built from it.
    std::vector<DetectableSet> sets_ = test::InstalledSets(VKT_PROGRAM_DIR);
    MojibakeSearch search_{sets_};

    static std::u32string Broken(const ChainCase& c) { return FromUtf8(test::Misread(c.Text, c.Chain, VKT_PROGRAM_DIR)); }
};

const std::string kRussian = "Вчера вечером мы долго гуляли по старому парку у реки. Листья уже пожелтели.";
const std::string kCapitalI = "Иван и Ирина ИЗ ИРКУТСКА: Информация о поездке придёт завтра утром.";
const std::string kGerman = "Die Bäume am Fluss werden gelb, und über die Brücke gehen Kinder zur Schule.";
const std::string kGreek = "Χθες το βράδυ περπατήσαμε πολύ στο παλιό πάρκο δίπλα στο ποτάμι.";
const std::string kPolish = "Wczoraj wieczorem długo spacerowaliśmy po starym parku nad rzeką.";
// The capitals matter here: koi8-u writes "У" as F5 and "Т" as F4, which cp1125 reads as є and Є.
// In cp866 those letters are F3 and F2, so undoing through it would yield "Счора" and "Репер".
const std::string kUkrainian = "Учора ввечері ми довго гуляли старим парком біля річки. Тепер у саду стоять вулики.";
const std::string kSwedish = "Vi köpte apelsiner, mogna tomater och en bit lagrad ost på torget i går.";
const std::string kPortuguese = "Comprámos laranjas, um melão e um pedaço de queijo da serra na feira.";
const std::string kIcelandic = "Við keyptum appelsínur, melónu og bita af gömlum osti á markaðnum.";

TEST_F(MojibakeSearchTest, UndoesTheCommonChainsExactly) {
    // In the first case "В" is D0 92 in UTF-8, and cp1251 shows it as "Р’". In a chain of two, the
    // broken result of the first pair is what the second one writes and mis-reads.
    const std::vector<ChainCase> cases = {
        {kRussian, {{"UTF-8", "cp1251"}}},
        {kRussian, {{"koi8-r", "cp1251"}}},
        {kRussian, {{"cp1251", "iso-8859-1"}}},
        {kRussian, {{"UTF-8", "cp1252"}}},
        {kRussian, {{"cp866", "cp1251"}}},
        {kCapitalI, {{"UTF-8", "cp1251"}}},  // И is D0 98, and cp1251 has no 98
        {kGerman, {{"UTF-8", "cp1252"}}},
        {kGreek, {{"UTF-8", "cp1253"}}},
        {kPolish, {{"cp1250", "iso-8859-2"}, {"UTF-8", "cp1250"}}},
        {kRussian, {{"UTF-8", "cp1251"}, {"UTF-8", "cp1251"}}},
        {kRussian, {{"koi8-r", "cp1251"}, {"UTF-8", "cp1251"}}},
        {kSwedish, {{"UTF-8", "cp1252"}}},
        {kPortuguese, {{"cp850", "cp1252"}}},
        {kIcelandic, {{"cp1252", "cp850"}}},
        // cp866 and cp1125 hold Є and є at different codes: the Ukrainian page's reading is meant.
        {kUkrainian, {{"koi8-u", "cp1125"}}},
    };
    for (const auto& c : cases) {
        const auto broken = Broken(c);
        const auto repair = search_.Find(broken);
        ASSERT_TRUE(repair.has_value()) << c.Text << " through " << c.Chain.front().first << " > " << c.Chain.front().second;
        EXPECT_EQ(repair->Text, FromUtf8(c.Text)) << c.Text;
        // Only the length is compared, since different sets can undo the same damage: cp1252 and
        // iso-8859-1 agree on C0 to FF, where cp1251 keeps the Russian letters except Ё and ё.
        EXPECT_EQ(repair->Chain.size(), c.Chain.size()) << c.Text;
        EXPECT_GT(repair->Gain, 0);
        // The chain alone must be enough to repeat the repair on the same broken text.
        EXPECT_EQ(search_.Undo(broken, repair->Chain), repair->Text);
    }
}

TEST_F(MojibakeSearchTest, NamesTheSetsOfTheChain) {
    const auto repair = search_.Find(Broken({kRussian, {{"koi8-r", "cp1251"}}}));
    ASSERT_TRUE(repair.has_value());
    ASSERT_EQ(repair->Chain.size(), 1u);
    // koi8-u has the same codes for the Russian letters, so the text alone cannot decide; this
    // fixes which name is given.
    EXPECT_EQ(search_.SetName(repair->Chain[0].Written), "koi8-r");
    EXPECT_EQ(search_.SetName(repair->Chain[0].Read), "cp1251");
}

TEST_F(MojibakeSearchTest, LeavesCleanTextAlone) {
    for (const auto& text : {kRussian, kCapitalI, kGerman, kGreek, kPolish, std::string("plain ASCII text."),
                             std::string("Ünïcödé façade, naïve café: déjà vu — «Ça va?»")}) {
        EXPECT_FALSE(search_.Find(FromUtf8(text)).has_value()) << text;
    }
}

// The languages of the Western pages beside German and French, and lines of formulas and
// units, whose few signs beyond ASCII other pages read as letters.
TEST_F(MojibakeSearchTest, LeavesOtherLanguagesAndFormulasAlone) {
    // For example, "²" is B2 in cp1252, which cp1251 reads as the letter "І".
    for (const auto& text : {kSwedish, kPortuguese, kIcelandic, std::string("São Paulo, España"), std::string("Ñandú"),
                             std::string("Å Ø Æ"), std::string("Ærø"), std::string("Smørrebrød og æbleskiver på Østerbro"),
                             std::string("x² + y² = z²"), std::string("Ω ≈ 3 µF"), std::string("E = mc², α + β = γ"),
                             std::string("Größe: 5 µm ± 0,2 µm"), std::string("The 3rd Δ value is 25 °C"),
                             std::string("iPhone 15 Pro — лучший")}) {
        EXPECT_FALSE(search_.Find(FromUtf8(text)).has_value()) << text;
    }
}

TEST_F(MojibakeSearchTest, UndoRefusesAStepThatIsNotExact) {
    // "Ж" has no code in cp1252, so the text cannot have been read in it.
    const auto repair = search_.Find(Broken({kRussian, {{"UTF-8", "cp1252"}}}));
    ASSERT_TRUE(repair.has_value());
    // Undo first needs the bytes in the set of the reading. One character without a code there
    // makes it return nothing, not a partly repaired text.
    EXPECT_FALSE(search_.Undo(FromUtf8("Жж"), repair->Chain).has_value());
}

TEST_F(MojibakeSearchTest, RepairsTheBrokenLinesBesideCleanOnes) {
    const std::u32string clean = FromUtf8(kRussian);
    const std::u32string broken = Broken({kRussian, {{"UTF-8", "cp1251"}}});
    const std::u32string text = clean + U"\n" + broken + U"\n" + clean + U"\n> " + broken + U"\n";
    // No single chain fits the whole text: the clean "Вч" is C2 F7 in cp1251, and F7 cannot follow
    // C2 in UTF-8.
    EXPECT_FALSE(search_.Find(text).has_value());
    const auto lines = search_.FindByLine(text);
    ASSERT_EQ(lines.Lines.size(), 2u);
    // Lines count from 0, so the broken ones are 1 and 3. The quote sign before the second does
    // not hinder its repair.
    EXPECT_EQ(lines.Lines[0].Line, 1u);
    EXPECT_EQ(lines.Lines[1].Line, 3u);
    // Both lines were damaged the same way, and the chain is listed once for them.
    ASSERT_EQ(lines.Chains.size(), 1u);
    EXPECT_EQ(search_.SetName(lines.Chains[0][0].Written), "UTF-8");
}

TEST(IsWindowsCodePage, KnowsThePagesByFileNameOrDescription) {
    EXPECT_TRUE(IsWindowsCodePage("Cyrillic (Windows-1251) <cp1251.tab>"));
    EXPECT_TRUE(IsWindowsCodePage("<CP1252.TAB>"));
    EXPECT_TRUE(IsWindowsCodePage("My own page (windows-1250) <mine.tab>"));
    EXPECT_TRUE(IsWindowsCodePage("cp1257"));
    EXPECT_FALSE(IsWindowsCodePage("Cyrillic (DOS 866) <cp866.tab>"));
    // The name begins with "cp1251", but the extra digit makes it another number, so a matching
    // beginning is not enough.
    EXPECT_FALSE(IsWindowsCodePage("<cp12510.tab>"));
    EXPECT_FALSE(IsWindowsCodePage("UTF-8"));
    EXPECT_FALSE(IsWindowsCodePage("Western European (ISO 8859-1) <iso-8859-1.tab>"));
}

}  // namespace
}  // namespace vkt
