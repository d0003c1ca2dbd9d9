// The directions that read or write UTF-8, and the replaced characters that every direction
// counts and places.
#include <gtest/gtest.h>
// Windows has no iconv: the comparison with it runs in the Linux build, on the same code.
#ifndef _WIN32
#include <iconv.h>
#endif

#include <algorithm>
#include <cstring>

#include "conversion/ConvertStream.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/TempFolder.h"

namespace vkt {
namespace {

StreamOptions MarkedOptions(bool utf8Mark, std::optional<std::uint64_t> size) {
    StreamOptions options;
    options.WriteUtf8Mark = utf8Mark;
    options.SourceSize = size;
    return options;
}

// What one run of Convert leaves behind: the result of ConvertStream, the bytes of the output file
// and the position the host holds at the end. That position can lie past the end of the source,
// because reading UTF-16 advances it by whole blocks.
struct Converted {
    StreamOutcome Outcome;
    std::string Output;
    ReplacementReport Report;
    std::uint64_t Progress;
};

// Runs ConvertStream over real files in a temporary folder. The direction and default character
// given here replace those in maps, so a test that builds its maps with another default character
// must pass the same byte here too.
Converted Convert(const std::string& source, ConversionDirection direction, const ConversionMaps& maps = {},
                  bool utf8Mark = false, std::uint8_t defaultChar = '?') {
    test::TempFolder folder;
    folder.Write("in", source);
    auto files = MakeSystemFileSystem();
    test::RecordingHost host;
    StreamResult result;
    {
        // Both handles live only in this block, so the output file is closed before Read("out")
        // fetches its bytes.
        auto in = files->OpenForReading(folder.Path("in"));
        auto out = files->Create(folder.Path("out"));
        ConversionMaps directed = maps;
        directed.Direction = direction;
        directed.DefaultChar = defaultChar;
        result = ConvertStream(*in, *out, directed, MarkedOptions(utf8Mark, in->Size()), host);
    }
    EXPECT_EQ(host.ProgressMax, source.size());
    return {result.Outcome, folder.Read("out").value(), result.Replacements, host.Position};
}

#ifndef _WIN32
// What glibc's iconv makes of the bytes.
std::string Iconv(const char* from, const char* to, const std::string& bytes) {
    const iconv_t converter = ::iconv_open(to, from);
    EXPECT_NE(converter, reinterpret_cast<iconv_t>(-1));
    // Four output bytes for each input byte, and 8 more, are ample for UTF-8 to UTF-16, where one
    // byte gives at most two. A single iconv call therefore suffices.
    std::string in = bytes, out(4 * bytes.size() + 8, '\0');
    char* inPointer = in.data();
    char* outPointer = out.data();
    std::size_t inLeft = in.size(), outLeft = out.size();
    EXPECT_NE(::iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft), static_cast<std::size_t>(-1)) << from;
    ::iconv_close(converter);
    // iconv lowers outLeft by what it writes, so the difference is the length of the result; the
    // rest of the buffer is still zero filling.
    out.resize(out.size() - outLeft);
    return out;
}
#endif

// Lays the units out low byte first whatever the machine's own byte order, without a mark: U+0416
// gives the bytes 16 04.
std::string Units(std::u16string_view units) {
    std::string bytes;
    for (const char16_t unit : units) bytes += {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
    return bytes;
}

const std::string kUtf16Mark = "\xFF\xFE";
const std::string kUtf8Mark = "\xEF\xBB\xBF";
// Every length of sequence and the edges between them: 7F/80, 7FF/800, D7FF/E000, FFFF/10000, 10FFFF.
const std::string kEdges = std::string("\0 A\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBF", 20) +
                           "\xF0\x90\x80\x80\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF\r\n\xD0\x96";

#ifndef _WIN32
TEST(Utf8Conversion, WellFormedTextAgreesWithIconvBothWays) {
    // iconv writes no mark when the byte order is named in the encoding, as in UTF-16LE, so the
    // mark that Utf8ToUnicode puts first is added by hand.
    const std::string units = kUtf16Mark + Iconv("UTF-8", "UTF-16LE", kEdges);
    const struct {
        const char* name;
        std::string source;
    } cases[] = {{"without mark", kEdges}, {"with mark", kUtf8Mark + kEdges}};
    for (const auto& c : cases) {
        const auto there = Convert(c.source, ConversionDirection::Utf8ToUnicode);
        EXPECT_EQ(there.Outcome, StreamOutcome::Completed) << c.name;
        EXPECT_TRUE(there.Output == units) << c.name;
        EXPECT_EQ(there.Report.Count, 0u) << c.name;
    }
    const struct {
        const char* name;
        // The three sources hold the same text. The one without a mark, made by cutting the two
        // mark bytes off, must be read as low byte first.
        std::string source;
    } unitSources[] = {{"FF FE", units},
                       {"FE FF", "\xFE\xFF" + Iconv("UTF-8", "UTF-16BE", kEdges)},
                       {"no mark", units.substr(2)}};
    for (const auto& c : unitSources) {
        const auto back = Convert(c.source, ConversionDirection::UnicodeToUtf8);
        EXPECT_TRUE(back.Output == kEdges) << c.name;
        EXPECT_EQ(back.Report.Count, 0u) << c.name;
    }
}
#endif

TEST(Utf8Conversion, EmptySourceGivesEmptyOutputAndAMarkAloneGivesTheOtherMark) {
    for (const auto direction : {ConversionDirection::ByteToUtf8, ConversionDirection::Utf8ToByte,
                                 ConversionDirection::UnicodeToUtf8, ConversionDirection::Utf8ToUnicode}) {
        // Even with the UTF-8 mark asked for, an empty source gives no bytes at all. A mark is
        // written only once the source has something in it, if only its own mark.
        const auto result = Convert("", direction, {}, true);
        EXPECT_EQ(result.Outcome, StreamOutcome::Completed);
        EXPECT_EQ(result.Output, "");
    }
    EXPECT_EQ(Convert(kUtf8Mark, ConversionDirection::Utf8ToUnicode).Output, kUtf16Mark);
    EXPECT_EQ(Convert(kUtf16Mark, ConversionDirection::UnicodeToUtf8, {}, true).Output, kUtf8Mark);
    // The source's mark is never carried over as a character: without the option nothing is
    // written, and a table direction drops it as well.
    EXPECT_EQ(Convert(kUtf16Mark, ConversionDirection::UnicodeToUtf8).Output, "");
    EXPECT_EQ(Convert(kUtf8Mark, ConversionDirection::Utf8ToByte).Output, "");
}

// A sequence cut by the end of a run of blocks is read whole from the next one.
TEST(Utf8Conversion, SequencesCutByBlockEdgesStayWhole) {
    constexpr std::size_t kRun = 16 * kByteBlockSize;
    for (std::size_t before = 1; before <= 4; ++before) {
        // The four-byte character starts 1 to 4 bytes before the end of the run. With before = 1
        // only F0 lies in the first run and three bytes follow in the next; with before = 4 it
        // ends exactly at the edge and D0 96 opens the next run.
        const std::string text = std::string(kRun - before, 'a') + "\xF0\x9F\x98\x80\xD0\x96" + "b";
        const auto units = Convert(text, ConversionDirection::Utf8ToUnicode);
        EXPECT_EQ(units.Report.Count, 0u) << before;
        const std::u16string expected = std::u16string(kRun - before, u'a') + u"\U0001F600\u0416b";
        // Compared inside EXPECT_TRUE because EXPECT_EQ would print both texts on failure, and
        // each is longer than a whole run of blocks.
        EXPECT_TRUE(units.Output == kUtf16Mark + Units(expected)) << before;
        const auto back = Convert(units.Output, ConversionDirection::UnicodeToUtf8);
        EXPECT_EQ(back.Report.Count, 0u) << before;
        EXPECT_TRUE(back.Output == text) << before;
        // Progress leaves out the two bytes of the mark and counts a partly filled last block as a
        // whole one, hence the rounding up to a multiple of kUnicodeBlockSize.
        EXPECT_EQ(back.Progress, (units.Output.size() - 2 + kUnicodeBlockSize - 1) / kUnicodeBlockSize * kUnicodeBlockSize);
    }
}

// Each maximal ill-formed subpart is one replacement, as Python's decoder with
// errors="replace" and WHATWG's decoder have it.
TEST(Utf8Conversion, IllFormedSequencesGiveOneReplacementPerMaximalSubpart) {
    // A subpart ends before the first byte that cannot continue it, and that byte is then read
    // afresh. E2 80 61 gives one replacement and "a", since E2 80 could still have become a
    // character. E0 80 AF gives three: 80 may not follow E0, so E0 stands alone, and 80 and AF are
    // then stray continuations.
    const struct {
        const char* name;
        std::string source;
        std::u16string text;
    } cases[] = {
        {"stray continuation", "\x80", u"\uFFFD"},
        {"two stray continuations", "\xBF\x80", u"\uFFFD\uFFFD"},
        {"lead byte at the end", "a\xC3", u"a\uFFFD"},
        {"cut three-byte sequence", "\xE2\x80" "a", u"\uFFFDa"},
        {"cut four-byte sequence at the end", "\xF0\x9F\x98", u"\uFFFD"},
        {"overlong two-byte", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"overlong three-byte", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
        {"overlong four-byte", "\xF0\x8F\xBF\xBF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"high surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"low surrogate", "\xED\xBF\xBF", u"\uFFFD\uFFFD\uFFFD"},
        {"above 10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"lead F5", "\xF5\x80\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"bytes FE and FF", "\xFE\xFF", u"\uFFFD\uFFFD"},
        {"cut sequence before a whole one", "\xE2\xE2\x80\x94", u"\uFFFD\u2014"},
        {"Unicode's example", "a\xF1\x80\x80\xE1\x80\xC2" "b\x80" "c\x80\xBF" "d",
         u"a\uFFFD\uFFFD\uFFFDb\uFFFDc\uFFFD\uFFFDd"},
    };
    for (const auto& c : cases) {
        const auto result = Convert(c.source, ConversionDirection::Utf8ToUnicode);
        EXPECT_TRUE(result.Output == kUtf16Mark + Units(c.text)) << c.name;
        // No source here contains a real U+FFFD, so each one in the expected text stands for one
        // replacement and the count can be taken from it. The cast is needed because std::count
        // returns a signed number.
        EXPECT_EQ(result.Report.Count, static_cast<std::uint64_t>(std::count(c.text.begin(), c.text.end(), u'\uFFFD')))
            << c.name;
        EXPECT_EQ(result.Report.Kind, ReplacedKind::IllFormed) << c.name;
    }
}

TEST(Utf8Conversion, LoneSurrogatesAndAnOddByteBecomeTheReplacementCharacter) {
    // Four replacements: D800 before "b", DC00 with no high half before it, D83D with no low half
    // after it, and the single byte "z" that is left over. The valid pair between them stays one
    // character.
    const std::string source = kUtf16Mark + Units(u"a\xD800" u"b\xDC00" u"\U0001F600\xD83D") + "z";
    const auto result = Convert(source, ConversionDirection::UnicodeToUtf8);
    EXPECT_EQ(result.Output, "a\xEF\xBF\xBD" "b\xEF\xBF\xBD\xF0\x9F\x98\x80\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(result.Report.Count, 4u);
    // Offsets count source bytes from the start of the file, mark included: FF FE takes 0 and 1,
    // "a" takes 2 and 3, so D800 is at 4.
    EXPECT_EQ(result.Report.Offset, 4u);
    EXPECT_EQ(result.Report.Kind, ReplacedKind::IllFormed);
    EXPECT_EQ(result.Report.Value, 0xD800u);
}

// A table of Latin capitals A-C at C0-C2, and 80 that stands for U+00BF.
ConversionMaps SmallTable(ConversionDirection direction, const MapOptions& options = {}) {
    // Entries pair an 8-bit code with its Unicode value. U+0410 to U+0412 are D0 90 to D0 92 in
    // UTF-8, the sequences the tests below use. Code 80 with U+00BF shows whether a byte is really
    // looked up, as its value differs from the code.
    CodeTable table;
    table.Entries = {{0xC0, 0x0410}, {0xC1, 0x0411}, {0xC2, 0x0412}, {0x80, 0x00BF}};
    table.Count = 4;
    table.EntryLines = 4;
    ConversionMaps maps;
    // The same table serves as source and destination, so one helper covers the directions to and
    // from 8-bit text.
    FillConversionMaps(direction, table, table, options, maps);
    return maps;
}

TEST(Utf8Conversion, ToATableUnmappedAndIllFormedBecomeTheDefaultCharacter) {
    const auto maps = SmallTable(ConversionDirection::Utf8ToByte);
    const std::string source = kUtf8Mark + std::string("\0", 1) + "\xD0\x90\xD0\x91\xE2\x80\x94\xF0\x9F\x98\x80\xC2\xBF\xC3";
    const auto result = Convert(source, ConversionDirection::Utf8ToByte, maps);
    // The mark is dropped, 00 passes, and D0 90 and D0 91 become C0 and C1. U+2014 and U+1F600 are
    // not in the table and give one "?" each, U+00BF becomes 80, and the cut C3 at the end gives
    // the third "?". The length 7 is given because the text starts with a zero byte.
    EXPECT_EQ(result.Output, std::string("\0\xC0\xC1??\x80?", 7));
    EXPECT_EQ(result.Report.Count, 3u);
    // A default character above 7F is written for what is missing, never read as a character.
    const auto high = SmallTable(ConversionDirection::Utf8ToByte, {0xA4, true});
    // U+00A4 has the same number as the default character A4 but is not in the table. The output
    // byte is thus a replacement and must be counted, although it looks like a plain copy.
    EXPECT_EQ(Convert("\xC2\xA4\xD0\x92", ConversionDirection::Utf8ToByte, high, false, 0xA4).Output, "\xA4\xC2");
    EXPECT_EQ(Convert("\xC2\xA4", ConversionDirection::Utf8ToByte, high, false, 0xA4).Report.Count, 1u);
}

TEST(Utf8Conversion, FromATableWithAndWithoutTheMark) {
    const auto maps = SmallTable(ConversionDirection::ByteToUtf8);
    // "A" is not in the table's entries and still passes as itself, while FF, also not listed, is
    // undefined and becomes "?". The mark asked for below goes before the text and changes neither
    // the text nor the count.
    const std::string source = "A\xC0\xC2\x80\xFF";
    const std::string text = "A\xD0\x90\xD0\x92\xC2\xBF?";
    EXPECT_EQ(Convert(source, ConversionDirection::ByteToUtf8, maps).Output, text);
    const auto marked = Convert(source, ConversionDirection::ByteToUtf8, maps, true);
    EXPECT_EQ(marked.Output, kUtf8Mark + text);
    EXPECT_EQ(marked.Report.Count, 1u);
    EXPECT_EQ(marked.Report.Kind, ReplacedKind::Undefined);
    EXPECT_EQ(marked.Report.Value, 0xFFu);
}

// Count covers the whole source; the other fields describe the first replacement only. Offset is
// in source bytes, with lines and columns counted from 1. Value is the 8-bit code for Undefined,
// the offending byte or unit for IllFormed, and for Unmapped the character, or a single unit when
// the source is UTF-16.
struct PlaceCase {
    const char* Name;
    ConversionDirection Direction;
    std::string Source;
    std::uint64_t Count, Offset, Line, Column;
    ReplacedKind Kind;
    std::uint32_t Value;
};

// Lines end at LF; columns count characters, a surrogate pair or a UTF-8 sequence as one.
TEST(Utf8Conversion, TheFirstReplacementIsPlacedInEveryDirection) {
    const PlaceCase cases[] = {
        {"8-bit, code left out", ConversionDirection::ByteToUnicode, "ab\r\n\xC0\xFF\xFE", 2, 5, 2, 2,
         ReplacedKind::Undefined, 0xFF},
        {"8-bit to UTF-8", ConversionDirection::ByteToUtf8, "\n\n\xC1\xC1x\xFF", 1, 5, 3, 4, ReplacedKind::Undefined, 0xFF},
        {"UNICODE, unit missing", ConversionDirection::UnicodeToByte,
         kUtf16Mark + Units(u"a\n\u0410\U0001F600\u2014\u2014"), 4, 8, 2, 2, ReplacedKind::Unmapped, 0xD83D},
        {"UTF-8, character missing", ConversionDirection::Utf8ToByte,
         kUtf8Mark + "x\r\n\xD0\x90\xF0\x9F\x98\x80\xE2\x80\x94", 2, 8, 2, 2, ReplacedKind::Unmapped, 0x1F600},
        {"UTF-8, ill-formed", ConversionDirection::Utf8ToUnicode, "\xF0\x9F\x98\x80\xD0\x96\xC3\n\x80", 2, 6, 1, 3,
         ReplacedKind::IllFormed, 0xC3},
        {"UNICODE, lone surrogate", ConversionDirection::UnicodeToUtf8, Units(u"\U0001F600\n\n\xDC00"), 1, 8, 3, 1,
         ReplacedKind::IllFormed, 0xDC00},
    };
    for (const auto& c : cases) {
        const auto report = Convert(c.Source, c.Direction, SmallTable(c.Direction)).Report;
        EXPECT_EQ(report.Count, c.Count) << c.Name;
        EXPECT_EQ(report.Offset, c.Offset) << c.Name;
        EXPECT_EQ(report.Line, c.Line) << c.Name;
        EXPECT_EQ(report.Column, c.Column) << c.Name;
        EXPECT_EQ(report.Kind, c.Kind) << c.Name;
        EXPECT_EQ(report.Value, c.Value) << c.Name;
    }
}

TEST(Utf8Conversion, BetweenTwoTablesACharacterTheDestinationLacksIsCounted) {
    CodeTable source, destination;
    // C0 reaches E1 through U+0410. C1 is U+00E9, which the destination table pairs with 3F, the
    // code of "?" itself, so that output byte alone cannot tell a real question mark from a loss.
    source.Entries = {{0xC0, 0x0410}, {0xC1, 0x00E9}, {0x3F, 0x003F}};
    destination.Entries = {{0xE1, 0x0410}, {0x3F, 0x00E9}, {0x3F, 0x003F}};
    source.Count = destination.Count = 3;
    ConversionMaps maps;
    FillConversionMaps(ConversionDirection::ByteToByte, source, destination, {'*', false}, maps);
    const auto result = Convert("?\xC0\xC1\xFE", ConversionDirection::ByteToByte, maps);
    EXPECT_EQ(result.Output, "?\xE1?\xFE");  // 3F from a character other than "?", and FE passed unchanged
    // Only C1 counts: the leading "?" is a true match, and FE, which the source table does not
    // list, is passed through without being reported.
    EXPECT_EQ(result.Report.Count, 1u);
    EXPECT_EQ(result.Report.Column, 3u);
    EXPECT_EQ(result.Report.Kind, ReplacedKind::Unmapped);
    EXPECT_EQ(result.Report.Value, 0x00E9u);
    EXPECT_EQ(DescribeFirstReplaced(result.Report), "U+00E9");
}

// A source that can only be read forward, a few bytes at a time, and does not know its size.
class PipeFile final : public FileHandle {
public:
    explicit PipeFile(std::string bytes) : bytes_(std::move(bytes)) {}
    std::optional<std::uint64_t> Size() override { return std::nullopt; }
    // A refused seek means that bytes read while looking for a mark cannot be fetched again. When
    // they turn out to be text, they still have to be converted.
    bool Seek(std::uint64_t) override { return false; }
    std::optional<std::size_t> ReadSome(void* buffer, std::size_t count) override {
        // Three bytes at most, an odd number, so reads end in the middle of UTF-16 units: "ab" and
        // one more letter arrive as 3 + 3 bytes, with "b" split. position_ never passes the size,
        // so the subtraction cannot wrap, and at the end the result is 0 bytes, not a failure.
        const std::size_t got = std::min({count, std::size_t{3}, bytes_.size() - position_});
        std::memcpy(buffer, bytes_.data() + position_, got);
        position_ += got;
        return got;
    }
    std::optional<std::size_t> WriteSome(const void*, std::size_t) override { return std::nullopt; }
    bool Sync() override { return false; }

private:
    std::string bytes_;
    std::size_t position_ = 0;
};

TEST(Utf8Conversion, ASourceIsReadForwardOnlyWithoutItsSize) {
    const struct {
        const char* name;
        ConversionDirection direction;
        std::string source;
    } cases[] = {
        {"UNICODE without mark", ConversionDirection::UnicodeToUtf8, Units(u"ab\u0416")},
        {"UNICODE without mark to a table", ConversionDirection::UnicodeToByte, Units(u"ab\u0410")},
        {"UTF-8 with mark", ConversionDirection::Utf8ToUnicode, kUtf8Mark + "a\xD0\x96"},
        {"8-bit", ConversionDirection::ByteToUtf8, "a\xC0"},
    };
    // Each source goes through the pipe here and through an ordinary file in Convert, and both
    // outputs must be equal. None of the sources needs a replacement, so the default character
    // that Convert sets makes no difference.
    for (const auto& c : cases) {
        const auto maps = SmallTable(c.direction);
        test::TempFolder folder;
        auto files = MakeSystemFileSystem();
        test::RecordingHost host;
        PipeFile pipe(c.source);
        {
            auto out = files->Create(folder.Path("out"));
            EXPECT_EQ(ConvertStream(pipe, *out, maps, StreamOptions{}, host).Outcome,
                      StreamOutcome::Completed) << c.name;
        }
        EXPECT_EQ(folder.Read("out").value(), Convert(c.source, c.direction, maps).Output) << c.name;
        EXPECT_EQ(host.ProgressMax, 0u) << c.name;  // no maximum was set
    }
}

}  // namespace
}  // namespace vkt
