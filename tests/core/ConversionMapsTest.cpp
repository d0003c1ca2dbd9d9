#include <gtest/gtest.h>

#include "charsets/ConversionMaps.h"
#include "tests/support/TempFolder.h"

namespace vkt {
namespace {

std::string TableText(const std::vector<std::pair<unsigned, unsigned>>& unicodeAndCode) {
    std::string text = "# test\r\n";
    for (const auto& [unicode, code] : unicodeAndCode) {
        char line[16];
        std::snprintf(line, sizeof line, "%04X %02X\r\n", unicode, code);
        text += line;
    }
    return text;
}

class ConversionMapsTest : public ::testing::Test {
protected:
    BuiltMaps BuildSets(const std::string& source, const std::string& destination) {
        return BuildConversionMaps(*files, ResolveCharSet(*files, folders, source),
                                   ResolveCharSet(*files, folders, destination), options);
    }

    // The result; the maps when they are ready.
    BuildResult Build(const std::string& source, const std::string& destination) {
        const BuiltMaps built = BuildSets(source, destination);
        if (built.Result == BuildResult::MapsReady) maps = built.Maps;
        return built.Result;
    }

    test::TempFolder folder;
    DataFolders folders{folder.Path(), ""};
    std::unique_ptr<FileSystem> files = MakeSystemFileSystem();
    MapOptions options;
    ConversionMaps maps;
};

TEST_F(ConversionMapsTest, SameEntryReadsNoFile) {
    EXPECT_EQ(Build(" <missing.tab>", " <missing.tab>"), BuildResult::SameCharSet);
    EXPECT_EQ(Build("UNICODE", "UNICODE"), BuildResult::SameCharSet);
}

TEST_F(ConversionMapsTest, UnreadableTablesAreReportedSourceFirst) {
    folder.Write("b.tab", TableText({}));
    EXPECT_EQ(Build(" <a.tab>", " <missing.tab>"), BuildResult::SourceTableUnreadable);
    EXPECT_EQ(Build(" <a.tab>", "UNICODE"), BuildResult::SourceTableUnreadable);
    EXPECT_EQ(Build("UNICODE", " <a.tab>"), BuildResult::DestTableUnreadable);
    EXPECT_EQ(Build(" <b.tab>", " <a.tab>"), BuildResult::DestTableUnreadable);
}

TEST_F(ConversionMapsTest, ByteToBytePairsEntryLinesByPosition) {
    folder.Write("src.tab", TableText({{0x0410, 0xC0}, {0x0411, 0xC1}, {0x0042, 0x42}}));
    folder.Write("dst.tab", TableText({{0x0410, 0xE1}, {0x9999, 0xE2}, {0x0042, 0x62}}));
    ASSERT_EQ(Build(" <src.tab>", " <dst.tab>"), BuildResult::MapsReady);
    EXPECT_EQ(maps.ByteMap[0xC0], 0xE1);
    EXPECT_EQ(maps.ByteMap[0xC1], 0xE2);  // Unicode values are never compared
    EXPECT_EQ(maps.ByteMap[0x42], 0x62);  // an entry below 128 replaces the default
    EXPECT_EQ(maps.ByteMap[0x41], 0x41);
    EXPECT_EQ(maps.ByteMap[0xC2], '?');
}

TEST_F(ConversionMapsTest, NonUnicodeOptionDecidesUnmappedHighCodes) {
    folder.Write("a.tab", "; only comments\r\n\r\n# and more\r\n");
    folder.Write("b.tab", "// nothing\r\n");
    options.DefaultChar = '*';
    for (const bool nonUnicode : {true, false}) {
        options.NonUnicode = nonUnicode;
        ASSERT_EQ(Build(" <a.tab>", " <b.tab>"), BuildResult::MapsReady);
        for (unsigned code = 0; code < 256; ++code) {
            const unsigned expected = code >= 128 && nonUnicode ? '*' : code;
            EXPECT_EQ(maps.ByteMap[code], expected) << code;
        }
    }
}

TEST_F(ConversionMapsTest, ByteToUnicodeUsesTheSourceTableAndDefaultChar) {
    folder.Write("src.tab", TableText({{0x0410, 0xC0}, {0x0411, 0xC0}, {0x00E9, 0x41}}));
    options.DefaultChar = 0xE4;
    options.NonUnicode = false;  // not consulted for UNICODE
    ASSERT_EQ(Build(" <src.tab>", "UNICODE"), BuildResult::MapsReady);
    EXPECT_EQ(maps.UnicodeMap[0xC0], 0x0411);  // the later line wins
    EXPECT_EQ(maps.UnicodeMap[0x41], 0x00E9);
    EXPECT_EQ(maps.UnicodeMap[0x42], 0x0042);
    EXPECT_EQ(maps.UnicodeMap[0xC1], 0x00E4);
}

TEST_F(ConversionMapsTest, UnicodeToByteUsesTheDestinationTableAndIdentityByteMap) {
    folder.Write("dst.tab", TableText({{0x0410, 0xC0}}));
    maps.ByteMap.fill(7);
    ASSERT_EQ(Build("UNICODE", " <dst.tab>"), BuildResult::MapsReady);
    for (unsigned code = 0; code < 256; ++code) EXPECT_EQ(maps.ByteMap[code], code);
    EXPECT_EQ(maps.UnicodeMap[0xC0], 0x0410);
    EXPECT_EQ(maps.UnicodeMap[0xC1], '?');
}

TEST_F(ConversionMapsTest, IncompatibleTablesGiveNoMaps) {
    std::vector<std::pair<unsigned, unsigned>> entries;
    for (unsigned i = 0; i < 128; ++i) entries.emplace_back(0x400 + i, 128 + i);
    folder.Write("a.tab", TableText(entries));
    entries.pop_back();
    folder.Write("b.tab", TableText(entries));
    const BuiltMaps built = BuildSets(" <a.tab>", " <b.tab>");
    EXPECT_EQ(built.Result, BuildResult::TablesIncompatible);
    EXPECT_EQ(built.Maps.ByteMap, ConversionMaps{}.ByteMap);
    EXPECT_EQ(built.Maps.UnicodeMap, ConversionMaps{}.UnicodeMap);
}

// The maps carry the direction the two sets' forms give, and the default character.
TEST_F(ConversionMapsTest, MapsCarryTheDirectionOfTheirSets) {
    folder.Write("a.tab", TableText({{0x0410, 0xC0}}));
    folder.Write("b.tab", TableText({{0x0410, 0xE1}}));
    options.DefaultChar = '*';
    const struct {
        std::string source, destination;
        ConversionDirection direction;
    } cases[] = {
        {" <a.tab>", " <b.tab>", ConversionDirection::ByteToByte},
        {" <a.tab>", "UNICODE", ConversionDirection::ByteToUnicode},
        {"UNICODE", " <b.tab>", ConversionDirection::UnicodeToByte},
        {"UTF-8", "UNICODE", ConversionDirection::Utf8ToUnicode},
        {"UNICODE", "UTF-8", ConversionDirection::UnicodeToUtf8},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Build(c.source, c.destination), BuildResult::MapsReady) << c.source;
        EXPECT_EQ(maps.Direction, c.direction) << c.source << " " << c.destination;
        EXPECT_EQ(maps.DefaultChar, '*');
    }
}

// What converting to UNICODE and back would give, for the command line.
TEST_F(ConversionMapsTest, UnpairedTablesConvertThroughUnicodeWhenAsked) {
    folder.Write("a.tab", TableText({{0x0410, 0xC0}, {0x0411, 0xC1}, {0x00E9, 0xD0}}));
    folder.Write("b.tab", TableText({{0x0411, 0xE2}, {0x0410, 0xE1}, {0x0410, 0xF0}, {0x0041, 0x61}}));
    options.UnpairedThroughUnicode = true;
    options.DefaultChar = '*';
    options.NonUnicode = false;  // not consulted: the way goes through UNICODE
    ASSERT_EQ(Build(" <a.tab>", " <b.tab>"), BuildResult::MapsReady);
    EXPECT_EQ(maps.Direction, ConversionDirection::ByteToByte);
    const std::pair<unsigned, unsigned> expected[] = {
        {0xC0, 0xE1},  // the lowest code that holds the unit
        {0xC1, 0xE2},
        {0xD0, '*'},   // a character the destination lacks
        {0xC2, '*'},   // a code the source leaves unmapped, through the unit of '*'
        {0x41, 0x41},  // code 41 keeps its default unit and comes before 61
        {0x42, 0x42},
        {0x00, '*'},   // the unit 0000 has no way back
    };
    for (const auto& [code, byte] : expected) EXPECT_EQ(maps.ByteMap[code], byte) << code;
    // What the report counts: codes the source leaves out, and characters the destination lacks.
    const std::pair<unsigned, CodeReplacement> replaced[] = {
        {0xC0, CodeReplacement::None}, {0xD0, CodeReplacement::Lacking}, {0xC2, CodeReplacement::LeftOut},
        {0x41, CodeReplacement::None}, {0x00, CodeReplacement::Lacking},
    };
    for (const auto& [code, kind] : replaced) EXPECT_EQ(maps.Replaced[code], kind) << code;
    EXPECT_EQ(maps.UnicodeMap[0xD0], 0x00E9);  // names the character in the report
}

// A destination's lines that pair a character with 3F do not take the question mark's code.
TEST_F(ConversionMapsTest, UnpairedTablesKeepTheQuestionMarkWhateverTheDefaultChar) {
    folder.Write("a.tab", TableText({{0x0410, 0xC0}}));
    folder.Write("b.tab", TableText({{0x0411, 0x3F}, {0x0412, 0x3F}}));
    options.UnpairedThroughUnicode = true;
    options.DefaultChar = '*';
    ASSERT_EQ(Build(" <a.tab>", " <b.tab>"), BuildResult::MapsReady);
    EXPECT_EQ(maps.ByteMap['?'], '?');
    EXPECT_EQ(maps.Replaced['?'], CodeReplacement::None);
    EXPECT_EQ(maps.ByteMap[0xC0], '*');
}

// Between paired tables a character the destination lacks is paired with 3F; asked to, the
// default character takes its place. A real question mark stays.
TEST_F(ConversionMapsTest, LackingCharactersTakeTheDefaultCharWhenAsked) {
    folder.Write("src.tab", TableText({{0x0410, 0xC0}, {0x0411, 0xC1}, {0x003F, 0x3F}}));
    folder.Write("dst.tab", TableText({{0x0410, 0xE1}, {0x0411, 0x3F}, {0x003F, 0x3F}}));
    options.DefaultChar = '*';
    for (const bool asked : {false, true}) {
        options.LackingAsDefaultChar = asked;
        ASSERT_EQ(Build(" <src.tab>", " <dst.tab>"), BuildResult::MapsReady);
        EXPECT_EQ(maps.ByteMap[0xC1], asked ? '*' : 0x3F);
        EXPECT_EQ(maps.Replaced[0xC1], CodeReplacement::Lacking);
        EXPECT_EQ(maps.ByteMap[0x3F], 0x3F);
        EXPECT_EQ(maps.Replaced[0x3F], CodeReplacement::None);
        EXPECT_EQ(maps.ByteMap[0xC0], 0xE1);
    }
}

// Towards a table: each lacking character's first text that the table holds whole, in the
// table's codes; none for a character the table holds, nor towards UTF-8 or UNICODE.
TEST_F(ConversionMapsTest, FallbacksAreTheFirstTextsTheDestinationHolds) {
    folder.Write("src.tab", TableText({{0x0410, 0xC0}, {0x00AB, 0xAB}, {0x2014, 0x97}, {0x0041, 0x41}}));
    // U+0411 lacking (paired with 3F), U+00E9 held at E9 and nowhere lower, A3 left out.
    folder.Write("dst.tab", TableText({{0x0410, 0xE1}, {0x0411, 0x3F}, {0x00E9, 0xE9}, {0x00E9, 0xF0}}));
    FallbackTexts texts;
    texts.Texts = {{0x00AB, {U"\u00A3", U"\u0411", U"<<"}},
                   {0x2014, {U"\u00E9\u0410-"}},
                   {0x0410, {U"A"}},
                   {0x2603, {U"\u2603"}}};
    options.Fallbacks = &texts;
    ASSERT_EQ(Build(" <src.tab>", " <dst.tab>"), BuildResult::MapsReady);
    const std::unordered_map<char32_t, std::string> expected = {{0x00AB, "<<"}, {0x2014, "\xE9\xE1-"}};
    EXPECT_EQ(maps.Fallbacks, expected);
    ASSERT_EQ(Build("UTF-8", " <dst.tab>"), BuildResult::MapsReady);
    EXPECT_EQ(maps.Fallbacks, expected);
    ASSERT_EQ(Build(" <src.tab>", "UTF-8"), BuildResult::MapsReady);
    EXPECT_TRUE(maps.Fallbacks.empty());
    options.Fallbacks = nullptr;
    ASSERT_EQ(Build("UTF-8", " <dst.tab>"), BuildResult::MapsReady);
    EXPECT_TRUE(maps.Fallbacks.empty());
}

TEST_F(ConversionMapsTest, TablesOverTheEntryLimitPairOnlyWithTheSameLineCount) {
    std::vector<std::pair<unsigned, unsigned>> reversed, straight;
    for (unsigned i = 0; i < 256; ++i) {
        reversed.emplace_back(0x400 + i, 255 - i);
        straight.emplace_back(0x400 + i, i);
    }
    folder.Write("a.tab", TableText(reversed));
    folder.Write("b.tab", TableText(straight));
    straight.emplace_back(0x3F, 0x3F);
    folder.Write("c.tab", TableText(straight));
    EXPECT_EQ(Build(" <a.tab>", " <c.tab>"), BuildResult::TablesIncompatible);
    ASSERT_EQ(Build(" <a.tab>", " <b.tab>"), BuildResult::MapsReady);
    EXPECT_EQ(maps.ByteMap[255], 0);
    EXPECT_EQ(maps.ByteMap[1], 254);
    EXPECT_EQ(maps.ByteMap[0], 0);  // the 256th line (0 to 255) takes no part
}

TEST_F(ConversionMapsTest, TableChangesTakeEffectAtTheNextBuild) {
    folder.Write("a.tab", TableText({{0x0410, 0xC0}}));
    ASSERT_EQ(Build(" <a.tab>", "UNICODE"), BuildResult::MapsReady);
    EXPECT_EQ(maps.UnicodeMap[0xC0], 0x0410);
    folder.Write("a.tab", TableText({{0x0411, 0xC0}}));
    ASSERT_EQ(Build(" <a.tab>", "UNICODE"), BuildResult::MapsReady);
    EXPECT_EQ(maps.UnicodeMap[0xC0], 0x0411);
}

}  // namespace
}  // namespace vkt

namespace vkt {
namespace {

// Filling the maps from two tables of different lengths, which the build itself refuses,
// pairs only the lines both have instead of reading past the shorter table.
TEST(FillConversionMaps, TablesOfDifferentLengthsPairOnlyTheirCommonLines) {
    CodeTable longer, shorter;
    longer.Entries = {{0xC0, 0x0410}, {0xC1, 0x0411}, {0xC2, 0x0412}};
    longer.Count = 3;
    shorter.Entries = {{0xE1, 0x0410}};
    shorter.Count = 1;
    ConversionMaps maps;
    FillConversionMaps(ConversionDirection::ByteToByte, longer, shorter, MapOptions{'?', true}, maps);
    EXPECT_EQ(maps.ByteMap[0xC0], 0xE1);
    EXPECT_EQ(maps.ByteMap[0xC1], '?');
    EXPECT_EQ(maps.ByteMap[0xC2], '?');
}

TEST_F(ConversionMapsTest, TableWithLfLineEndsConvertsLikeCrLf) {
    const std::string crlf = TableText({{0x0410, 0xC0}, {0x0411, 0xC1}, {0x0412, 0xC2}});
    std::string lf;
    for (const char c : crlf) if (c != '\r') lf.push_back(c);
    folder.Write("crlf.tab", crlf);
    folder.Write("lf.tab", lf);
    folder.Write("dst.tab", TableText({{0x0410, 0xE1}, {0x0411, 0xE2}, {0x0412, 0xF7}}));
    for (const char* source : {" <crlf.tab>", " <lf.tab>"}) {
        ASSERT_EQ(Build(source, " <dst.tab>"), BuildResult::MapsReady) << source;
        EXPECT_EQ(maps.ByteMap[0xC0], 0xE1) << source;
        EXPECT_EQ(maps.ByteMap[0xC2], 0xF7) << source;
        ASSERT_EQ(Build(source, "UNICODE"), BuildResult::MapsReady) << source;
        EXPECT_EQ(maps.UnicodeMap[0xC1], 0x0411) << source;
    }
}

TEST_F(ConversionMapsTest, UsersOwnTableIsFoundBeforeTheShippedOne) {
    test::TempFolder mine;
    folder.Write("a.tab", TableText({{0x0410, 0xC0}}));
    folder.Write("b.tab", TableText({{0x0410, 0xE1}}));
    mine.Write("a.tab", TableText({{0x0410, 0xD5}}));
    folders.User = mine.Path();
    ASSERT_EQ(Build(" <a.tab>", " <b.tab>"), BuildResult::MapsReady);
    EXPECT_EQ(maps.ByteMap[0xD5], 0xE1);
    EXPECT_EQ(maps.ByteMap[0xC0], '?');
}

}  // namespace
}  // namespace vkt
