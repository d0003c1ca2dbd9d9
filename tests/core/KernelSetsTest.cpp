#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kernels/KernelSets.h"
#include "kernels/UnicodeKernels.h"

namespace vkt::kernels {
namespace {

using Bytes = std::vector<std::uint8_t>;
using UnitTable = std::array<std::uint16_t, 256>;

// A fixed pseudo-random sequence, so that every run sees the same tables and texts.
class Numbers {
public:
    std::uint32_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    std::uint8_t Byte() { return static_cast<std::uint8_t>(Next() >> 24); }
    std::uint16_t Unit() { return static_cast<std::uint16_t>(Next() >> 16); }

private:
    std::uint32_t state_ = 2463534242u;
};

struct NamedByteTable {
    std::string Name;
    ByteTable Table;
};

std::vector<NamedByteTable> ByteTables() {
    Numbers numbers;
    NamedByteTable identity{"identity", {}}, upperOnly{"upper half moved", {}}, random{"random", {}},
        constant{"constant", {}}, repeatedRows{"repeated rows", {}};
    for (unsigned b = 0; b < 256; ++b) {
        identity.Table[b] = static_cast<std::uint8_t>(b);
        upperOnly.Table[b] = static_cast<std::uint8_t>(b < 128 ? b : 128 + (b * 37 + 11) % 128);
        random.Table[b] = numbers.Byte();
        constant.Table[b] = '?';
        repeatedRows.Table[b] = static_cast<std::uint8_t>(b < 200 ? b & 0x0F : 0xF0);
    }
    return {identity, upperOnly, random, constant, repeatedRows};
}

struct NamedUnitTable {
    std::string Name;
    UnitTable Units;
    ByteTable Bytes;
};

// Unit tables as code tables give them: Latin-1, a Cyrillic one with punctuation from a third
// page and characters listed twice, the same with ASCII kept as it is (a page whose lower half
// needs no lookup), units scattered over many pages, and one unit everywhere.
std::vector<NamedUnitTable> UnitTables() {
    Numbers numbers;
    NamedUnitTable latin{"latin", {}, {}}, cyrillic{"cyrillic", {}, {}}, keptAscii{"cyrillic, ASCII kept", {}, {}},
        scattered{"scattered", {}, {}}, single{"single unit", {}, {}};
    for (unsigned b = 0; b < 256; ++b) {
        latin.Units[b] = static_cast<std::uint16_t>(b);
        cyrillic.Units[b] = static_cast<std::uint16_t>(b < 128 ? b : b < 192 ? 0x2000 + b % 48 : 0x0410 + b % 40);
        scattered.Units[b] = numbers.Unit();
        single.Units[b] = 0x0401;
        for (auto* table : {&latin, &cyrillic, &scattered, &single}) table->Bytes[b] = numbers.Byte();
        keptAscii.Units[b] = cyrillic.Units[b];
        keptAscii.Bytes[b] = b < 128 ? static_cast<std::uint8_t>(b) : cyrillic.Bytes[b];
    }
    keptAscii.Units[0x80] = 0;  // so that the unit 0 too becomes byte 0
    keptAscii.Bytes[0x80] = 0;
    return {latin, cyrillic, keptAscii, scattered, single};
}

// Every length from 0 to a few vectors of the widest kernel, from unaligned starts.
constexpr std::size_t kMaxLength = 3 * 64 + 5;
constexpr std::array<std::size_t, 4> kStarts{0, 1, 7, 33};
constexpr std::uint8_t kUntouched = 0xA5;

// Runs the kernel and the reference over every start and length; the output buffers reach past
// the output, so that a byte written beyond it shows.
void ExpectSameAsReference(const Bytes& input, std::size_t inputBytesPer, std::size_t outputBytesPer,
                           const std::function<void(const KernelSet&, const std::uint8_t*, std::size_t, std::uint8_t*)>& run,
                           const KernelSet& kernels) {
    for (const std::size_t start : kStarts) {
        for (std::size_t length = 0; length <= kMaxLength; ++length) {
            ASSERT_LE(start + inputBytesPer * length, input.size());
            Bytes expected(outputBytesPer * length + 70, kUntouched), actual = expected;
            run(ScalarKernelSet(), input.data() + start, length, expected.data() + 1);
            run(kernels, input.data() + start, length, actual.data() + 1);
            ASSERT_EQ(actual, expected) << "start " << start << ", length " << length;
        }
    }
}

// Every byte value, then bytes in a scrambled order.
Bytes ByteText() {
    Numbers numbers;
    Bytes text;
    for (unsigned b = 0; b < 256; ++b) text.push_back(static_cast<std::uint8_t>(b));
    while (text.size() < 2 * kMaxLength + 64) text.push_back(numbers.Byte());
    return text;
}

void AppendUnit(Bytes& text, std::uint16_t unit, bool highByteFirst) {
    const auto low = static_cast<std::uint8_t>(unit & 0xFF), high = static_cast<std::uint8_t>(unit >> 8);
    text.push_back(highByteFirst ? high : low);
    text.push_back(highByteFirst ? low : high);
}

// Texts of units: the table's own units in order (on its pages); the same with a unit from
// elsewhere now and then; units of page 0 only; and units from anywhere.
std::vector<Bytes> UnitTexts(const UnitTable& units, bool highByteFirst) {
    Numbers numbers;
    std::vector<Bytes> texts(4);
    for (std::size_t i = 0; i < kMaxLength + 40; ++i) {
        const std::uint16_t own = units[(i * 7) % 256];
        AppendUnit(texts[0], own, highByteFirst);
        AppendUnit(texts[1], i % 50 == 49 ? static_cast<std::uint16_t>(0xFF00 + i % 256) : own, highByteFirst);
        AppendUnit(texts[2], numbers.Byte(), highByteFirst);
        AppendUnit(texts[3], numbers.Unit(), highByteFirst);
    }
    return texts;
}

// A table step of a kernel set with its lookup, as ExpectSameAsReference runs it.
template <typename Lookup>
auto TableStep(void (*KernelSet::*step)(const Lookup&, const std::uint8_t*, std::size_t, std::uint8_t*),
               const Lookup& lookup) {
    return [step, &lookup](const KernelSet& kernels, const std::uint8_t* input, std::size_t count,
                           std::uint8_t* output) { (kernels.*step)(lookup, input, count, output); };
}

class KernelSetsTest : public ::testing::TestWithParam<const KernelSet*> {};

TEST_P(KernelSetsTest, TranslateBytesAsTheReference) {
    const Bytes text = ByteText();
    for (const auto& [name, table] : ByteTables()) {
        SCOPED_TRACE(name);
        const ByteLookup lookup = MakeByteLookup(table);
        ExpectSameAsReference(text, 1, 1, TableStep(&KernelSet::TranslateBytes, lookup), *GetParam());
    }
}

TEST_P(KernelSetsTest, TranslateBytesInPlace) {
    const ByteLookup lookup = MakeByteLookup(ByteTables()[2].Table);
    const Bytes text = ByteText();
    Bytes expected = text, inPlace = text;
    ScalarKernelSet().TranslateBytes(lookup, text.data(), text.size(), expected.data());
    GetParam()->TranslateBytes(lookup, inPlace.data(), inPlace.size(), inPlace.data());
    EXPECT_EQ(inPlace, expected);
}

TEST_P(KernelSetsTest, TranslateToUnitsAsTheReference) {
    const Bytes text = ByteText();
    for (const auto& [name, units, bytes] : UnitTables()) {
        SCOPED_TRACE(name);
        const UnitLookup lookup = MakeUnitLookup(units);
        ExpectSameAsReference(text, 1, 2, TableStep(&KernelSet::TranslateToUnits, lookup), *GetParam());
    }
}

TEST_P(KernelSetsTest, TranslateFromUnitsAsTheReferenceInBothByteOrders) {
    for (const bool highByteFirst : {false, true}) {
        for (const auto& [name, units, bytes] : UnitTables()) {
            SCOPED_TRACE(name + (highByteFirst ? ", big-endian" : ", little-endian"));
            const ReverseLookup lookup = MakeReverseLookup(units, bytes, '#', highByteFirst);
            if (units[0x80] == 0) {
                ASSERT_EQ(lookup.Pages[0].Bytes.Lower.Shape, ByteLookup::Form::Identity);
            }
            const auto step = TableStep(&KernelSet::TranslateFromUnits, lookup);
            for (const Bytes& text : UnitTexts(units, highByteFirst)) ExpectSameAsReference(text, 2, 1, step, *GetParam());
        }
    }
}

// Flag tables: none, a few codes (one of them 0, which the widest kernel's tail must not
// count for the bytes past the text), every code, and one code alone (0 too), which the sets
// compare with instead of looking it up.
TEST_P(KernelSetsTest, CountFlaggedAsTheReference) {
    ByteTable none{}, few{}, all{}, one{}, zero{};
    for (const unsigned code : {0u, 0x41u, 0x98u, 0xFFu}) few[code] = 1;
    all.fill(0xFF);
    one[0x98] = 1;
    zero[0] = 0x20;
    ASSERT_EQ(MakeByteLookup(zero).Sole, std::uint8_t{0});
    ASSERT_FALSE(MakeByteLookup(few).Sole.has_value());
    const Bytes text = ByteText();
    for (const ByteTable* flags : {&none, &few, &all, &one, &zero}) {
        const ByteLookup lookup = MakeByteLookup(*flags);
        for (const std::size_t start : kStarts) {
            for (std::size_t length = 0; length <= kMaxLength; ++length) {
                const FlagCount expected = ScalarKernelSet().CountFlagged(lookup, text.data() + start, length);
                const FlagCount actual = GetParam()->CountFlagged(lookup, text.data() + start, length);
                ASSERT_EQ(actual.Count, expected.Count) << "start " << start << ", length " << length;
                if (expected.Count > 0) {
                    ASSERT_EQ(actual.First, expected.First) << "start " << start << ", length " << length;
                }
            }
        }
    }
}

void ExpectSameLineEnds(const LineEnds& actual, const LineEnds& expected, std::size_t start, std::size_t length) {
    ASSERT_EQ(actual.Count, expected.Count) << "start " << start << ", length " << length;
    ASSERT_EQ(actual.After, expected.After) << "start " << start << ", length " << length;
}

// Texts thick with CR, LF and CR LF, so that pairs fall across every vector edge; as units, the
// bytes 0A and 0D also stand in the other half of a unit, where they end no line.
TEST_P(KernelSetsTest, CountLineEndsAsTheReference) {
    Numbers numbers;
    const std::uint8_t choices[] = {'\r', '\n', 'a', 0x0A};
    Bytes text;
    for (std::size_t i = 0; i < 2 * kMaxLength + 64; ++i) text.push_back(choices[numbers.Next() % 4]);
    Bytes sparse(2 * kMaxLength + 64, 'x');
    sparse[63] = '\r';
    sparse[64] = '\n';
    sparse[127] = '\r';
    for (const Bytes* input : {&text, &sparse}) {
        for (const std::size_t start : kStarts) {
            for (std::size_t length = 0; length <= kMaxLength; ++length) {
                ExpectSameLineEnds(GetParam()->CountLineEnds(input->data() + start, length),
                                   ScalarKernelSet().CountLineEnds(input->data() + start, length), start, length);
                for (const bool highByteFirst : {false, true}) {
                    ExpectSameLineEnds(GetParam()->CountUnitLineEnds(input->data() + start, length / 2, highByteFirst),
                                       ScalarKernelSet().CountUnitLineEnds(input->data() + start, length / 2, highByteFirst),
                                       start, length);
                }
            }
        }
    }
}

void ExpectSameReport(const KernelResult& actual, const KernelResult& expected) {
    EXPECT_EQ(actual.Replaced, expected.Replaced);
    EXPECT_EQ(actual.First, expected.First);
    EXPECT_EQ(actual.FirstKind, expected.FirstKind);
    EXPECT_EQ(actual.FirstValue, expected.FirstValue);
}

TEST_P(KernelSetsTest, ScanFlaggedBytesAsTheScalarVersion) {
    const Bytes text = ByteText();
    CodeFlags none{}, few{}, many{};
    for (const unsigned code : {0x41u, 0x98u, 0xFFu}) few[code] = true;
    for (std::size_t code = 0; code < 256; code += 7) many[code] = true;
    for (const CodeFlags* flags : {&none, &few, &many}) {
        const ByteLookup lookup = MakeByteLookup(FlagBytes(*flags));
        for (const std::size_t start : kStarts) {
            for (const std::size_t length : {std::size_t{0}, std::size_t{1}, std::size_t{63}, kMaxLength}) {
                SCOPED_TRACE("start " + std::to_string(start) + ", length " + std::to_string(length));
                ExpectSameReport(ScanFlaggedBytes(*GetParam(), lookup, text.data() + start, length),
                                 scalar::ScanFlaggedBytes(text.data() + start, length, *flags));
            }
        }
    }
}

// Replaced: the units the table does not hold, and every fifth unit that it does. The texts
// run over several of the scan's pieces, with replaced units only in a later one too.
TEST_P(KernelSetsTest, ScanReplacedUnitsAsTheScalarVersion) {
    for (const auto order : {UnitOrder::LowByteFirst, UnitOrder::HighByteFirst}) {
        const bool highByteFirst = order == UnitOrder::HighByteFirst;
        for (const auto& [name, units, bytes] : UnitTables()) {
            SCOPED_TRACE(name + (highByteFirst ? ", big-endian" : ", little-endian"));
            const ReverseLookup reverse = MakeReverseLookup(units, bytes, '#', highByteFirst);
            auto index = std::make_unique<UnitIndex>();
            index->Byte = *reverse.Owned;
            for (std::uint32_t unit = 0; unit < 65536; ++unit) {
                const bool replaced = index->Byte[unit] == '#' || unit % 5 == 0;
                const std::uint64_t bit = std::uint64_t{1} << (unit & 63);
                index->Replaced[unit >> 6] = replaced ? index->Replaced[unit >> 6] | bit : index->Replaced[unit >> 6] & ~bit;
            }
            const ByteLookup suspects = MakeByteLookup(ReplacementBytes(*index));
            std::vector<Bytes> texts = UnitTexts(units, highByteFirst);
            Bytes late;
            for (std::size_t i = 0; i < 5000; ++i) {
                const std::uint16_t own = units[1 + i % 255];
                AppendUnit(late, i == 4500 ? 0xFFFF : own == 0 || own % 5 == 0 ? 'a' : own, highByteFirst);
            }
            texts.push_back(late);
            for (const Bytes& text : texts) {
                Bytes translated(text.size() / 2);
                GetParam()->TranslateFromUnits(reverse, text.data(), translated.size(), translated.data());
                for (const std::size_t start : {std::size_t{0}, std::size_t{2}}) {
                    const std::size_t length = text.size() - start;
                    ExpectSameReport(ScanReplacedUnits(*GetParam(), suspects, text.data() + start, length,
                                                       translated.data() + start / 2, *index, order),
                                     scalar::ScanReplacedUnits(text.data() + start, length, *index, order));
                }
            }
        }
    }
}

// UTF-8 texts: Cyrillic with ASCII between (two-byte forms), ASCII only, a mixture with forms
// of three and four bytes, ill-formed sequences at the edges of 64-byte vectors (a lone trail,
// a lead without its trail, C0, an overlong E0 80, a surrogate ED A0), overlong two-byte forms
// (C0, C1) in plain text, and every byte value. Then faults where 32-byte vectors meet: a lead
// in the last byte of one without its trail, a lone trail first in one, an overlong C1 and a
// surrogate across the edge, and a pair across the edge whose vector then holds a fault; and
// runs of ASCII between the Cyrillic, long enough for whole vectors of ASCII, cut by pairs
// across the edges.
std::vector<std::string> Utf8Texts() {
    std::string cyrillic, ascii, mixed, broken, punctuated, everyByte;
    const std::string words[] = {"\xD0\x9F\xD1\x80\xD0\xB8", " ", "\xD1\x91\xD0\xB6", ", ", "abc", "\r\n", "\xD0\xAF"};
    const std::string wide[] = {"\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\xD0\x96", "x", "\xC3\xA9"};
    for (std::size_t i = 0; cyrillic.size() < 2 * kMaxLength + 64; ++i) {
        cyrillic += words[(i * 5) % 7];
        ascii += "The quick brown fox. ";
        mixed += wide[(i * 3) % 5] + words[i % 7];
        // Dashes, numero signs and euro signs (three bytes) between Cyrillic and ASCII.
        punctuated += i % 3 == 0 ? "\xE2\x80\x94" : i % 3 == 1 ? "\xD0\x96 " : "\xE2\x84\x96\xE2\x82\xAC";
    }
    broken = cyrillic;
    for (const auto& [at, bad] : std::vector<std::pair<std::size_t, std::string>>{
             {63, "\xD0"}, {64, "\x80"}, {127, "\xC0\xAF"}, {190, "\xE0\x80"}, {200, "\xED\xA0\x80"}, {255, "\xD1"}}) {
        broken.replace(at, bad.size(), bad);
    }
    // Overlong forms whose leads look like those of two bytes, in text that is plain around them.
    std::string overlong = ascii;
    for (const std::size_t at : {10u, 70u, 141u}) overlong.replace(at, 2, at % 2 == 0 ? "\xC1\xBF" : "\xC0\x80");
    for (unsigned b = 0; b < 256; ++b) everyByte.push_back(static_cast<char>(b));
    everyByte += cyrillic;
    std::string edges = cyrillic;
    for (const auto& [at, bad] : std::vector<std::pair<std::size_t, std::string>>{
             {31, "\xD0" "a"}, {64, "\x80"}, {95, "\xC1\x81"}, {126, "\xED\xA0\x80"}, {159, "\xD0\x90\xFF"}, {191, "\xE0"}}) {
        edges.replace(at, bad.size(), bad);
    }
    std::string runs;
    for (std::size_t i = 0; runs.size() < 2 * kMaxLength + 64; ++i) {
        runs += std::string(20 + (i * 13) % 50, 'a' + static_cast<char>(i % 26));
        runs += i % 2 == 0 ? "\xD0\x96" : "\xC3\xA9\xD1\x8F";
    }
    return {cyrillic, ascii, mixed, broken, overlong, punctuated, everyByte, edges, runs};
}

void ExpectSameResult(const KernelResult& actual, const KernelResult& expected, const Bytes& actualOut,
                      const Bytes& expectedOut, std::size_t bound) {
    EXPECT_EQ(actual.Read, expected.Read);
    ASSERT_EQ(actual.Written, expected.Written);
    ExpectSameReport(actual, expected);
    EXPECT_EQ(Bytes(actualOut.begin(), actualOut.begin() + static_cast<std::ptrdiff_t>(actual.Written)),
              Bytes(expectedOut.begin(), expectedOut.begin() + static_cast<std::ptrdiff_t>(expected.Written)));
    for (std::size_t i = bound; i < actualOut.size(); ++i) ASSERT_EQ(actualOut[i], kUntouched) << "written past the bound at " << i;
}

using Utf8Kernel = std::function<KernelResult(const std::uint8_t*, std::size_t, bool, std::uint8_t*)>;

// Every start and length of each text, ending the text or not, against the scalar version;
// bound(length) is the room the kernel may use.
void ExpectSameAsScalarVersion(const std::vector<std::string>& texts, const Utf8Kernel& kernel, const Utf8Kernel& reference,
                               const std::function<std::size_t(std::size_t)>& bound) {
    for (std::size_t t = 0; t < texts.size(); ++t) {
        const auto* text = reinterpret_cast<const std::uint8_t*>(texts[t].data());
        for (const std::size_t start : kStarts) {
            for (std::size_t length = 0; length <= kMaxLength && start + length <= texts[t].size(); ++length) {
                for (const bool atEnd : {true, false}) {
                    SCOPED_TRACE("text " + std::to_string(t) + ", start " + std::to_string(start) + ", length " +
                                 std::to_string(length) + (atEnd ? ", at the end" : ""));
                    Bytes actualOut(bound(length) + 70, kUntouched), expectedOut = actualOut;
                    const KernelResult expected = reference(text + start, length, atEnd, expectedOut.data());
                    const KernelResult actual = kernel(text + start, length, atEnd, actualOut.data());
                    ExpectSameResult(actual, expected, actualOut, expectedOut, bound(length));
                    if (::testing::Test::HasFailure()) return;
                }
            }
        }
    }
}

TEST_P(KernelSetsTest, Utf8ToUnitsAsTheScalarVersion) {
    const KernelSet& set = *GetParam();
    ExpectSameAsScalarVersion(
        Utf8Texts(), [&](const std::uint8_t* in, std::size_t length, bool atEnd, std::uint8_t* out) {
            return Utf8ToUnits(set, in, length, atEnd, out);
        },
        scalar::Utf8ToUnits, [](std::size_t length) { return 2 * length; });
}

// Texts longer than the pieces that UTF-8 to an 8-bit table converts at a time (4096 bytes):
// pairs across the pieces' edges, faults just before and after them and an unmapped character
// in a later piece, from starts that move the edges; to UTF-16 and to bytes, whole and cut.
TEST_P(KernelSetsTest, Utf8KernelsAcrossPiecesAsTheScalarVersions) {
    const KernelSet& set = *GetParam();
    std::string text;
    for (std::size_t i = 0; text.size() < 9000; ++i) text += i % 5 == 4 ? " abc, " : "\xD0\x9F\xD1\x80\xD0\xB8";
    for (const auto& [at, bad] : std::vector<std::pair<std::size_t, std::string>>{
             {4090, "\xD0"}, {4097, "\xC0\xAF"}, {6000, "\xD4\x80"}, {8188, "\xED\xA0\x80"}, {8195, "\x80"}}) {
        text.replace(at, bad.size(), bad);
    }
    UnitTable units{};
    auto index = std::make_unique<UnitIndex>();
    index->Byte.fill('?');
    index->Replaced.fill(~std::uint64_t{0});
    for (unsigned code = 0; code < 256; ++code) {
        units[code] = static_cast<std::uint16_t>(code < 192 ? code : 0x0410 + code - 192);
        index->Byte[units[code]] = static_cast<std::uint8_t>(code);
        index->Replaced[units[code] >> 6] &= ~(std::uint64_t{1} << (units[code] & 63));
    }
    const Utf8ByteLookups lookups = MakeUtf8ByteLookups(*index, units);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    for (const std::size_t start : {0, 1, 2, 3, 5}) {
        for (const std::size_t length : {text.size() - start, text.size() - start - 1, std::size_t{4097}, std::size_t{8193}}) {
            for (const bool atEnd : {true, false}) {
                SCOPED_TRACE("start " + std::to_string(start) + ", length " + std::to_string(length) + (atEnd ? ", at the end" : ""));
                Bytes actual(2 * length + 70, kUntouched), expected = actual;
                ExpectSameResult(Utf8ToUnits(set, bytes + start, length, atEnd, actual.data()),
                                 scalar::Utf8ToUnits(bytes + start, length, atEnd, expected.data()), actual, expected, 2 * length);
                actual.assign(length + 70, kUntouched);
                expected = actual;
                ExpectSameResult(Utf8ToBytes(set, lookups, bytes + start, length, atEnd, actual.data(), *index, '?'),
                                 scalar::Utf8ToBytes(bytes + start, length, atEnd, expected.data(), *index, '?'), actual,
                                 expected, length);
                if (::testing::Test::HasFailure()) return;
            }
        }
    }
}

// A Cyrillic table whose default byte is also the byte of a character it holds: only the
// scalar reading tells those apart from replacements. Its characters of three bytes lie on two
// pages, the dash and the euro sign on one, the numero sign on another.
TEST_P(KernelSetsTest, Utf8ToBytesAsTheScalarVersion) {
    const KernelSet& set = *GetParam();
    UnitTable units{};
    auto index = std::make_unique<UnitIndex>();
    index->Byte.fill('?');
    index->Replaced.fill(~std::uint64_t{0});
    for (unsigned code = 0; code < 256; ++code) {
        units[code] = static_cast<std::uint16_t>(code < 128 ? code : code < 192 ? 0x00A0 + code % 32 : 0x0410 + code - 192);
        if (code == 0x88 || code == 0x97 || code == 0xB9) units[code] = code == 0x88 ? 0x20AC : code == 0x97 ? 0x2014 : 0x2116;
        if (code == 0xFE) continue;  // left out: its character is a replacement
        index->Byte[units[code]] = static_cast<std::uint8_t>(code == 0xC5 ? '?' : code);
        index->Replaced[units[code] >> 6] &= ~(std::uint64_t{1} << (units[code] & 63));
    }
    const Utf8ByteLookups lookups = MakeUtf8ByteLookups(*index, units);
    ExpectSameAsScalarVersion(
        Utf8Texts(), [&](const std::uint8_t* in, std::size_t length, bool atEnd, std::uint8_t* out) {
            return Utf8ToBytes(set, lookups, in, length, atEnd, out, *index, '?');
        },
        [&](const std::uint8_t* in, std::size_t length, bool atEnd, std::uint8_t* out) {
            return scalar::Utf8ToBytes(in, length, atEnd, out, *index, '?');
        },
        [](std::size_t length) { return length; });
}

// Units below 80, below 800, above, lone and paired surrogates, and runs of ASCII, in both
// byte orders; the lengths take in odd ones.
TEST_P(KernelSetsTest, UnitsToUtf8AsTheScalarVersion) {
    const KernelSet& set = *GetParam();
    for (const auto order : {UnitOrder::LowByteFirst, UnitOrder::HighByteFirst}) {
        const bool highByteFirst = order == UnitOrder::HighByteFirst;
        std::vector<std::string> texts(5);
        for (std::size_t i = 0; i < kMaxLength + 40; ++i) {
            const std::uint16_t ascii = static_cast<std::uint16_t>(' ' + i % 90);
            const std::uint16_t cyrillic = static_cast<std::uint16_t>(i % 4 == 0 ? ascii : 0x0410 + i % 64);
            const std::uint16_t any = i % 9 == 8 ? static_cast<std::uint16_t>(0x20AC) : cyrillic;
            const std::uint16_t surrogates = i % 31 == 30 ? static_cast<std::uint16_t>(0xD83D) : i % 31 == 0 ? 0xDE00 : i == 70 ? 0xDC00 : cyrillic;
            // Runs of ASCII long enough for whole vectors of it, then Cyrillic, a euro sign at 95.
            const std::uint16_t runs = i == 95 ? static_cast<std::uint16_t>(0x20AC) : i % 48 < 36 ? ascii : cyrillic;
            const std::uint16_t chosen[] = {ascii, cyrillic, any, surrogates, runs};
            for (std::size_t t = 0; t < 5; ++t) {
                Bytes unit;
                AppendUnit(unit, chosen[t], highByteFirst);
                texts[t].append(unit.begin(), unit.end());
            }
        }
        ExpectSameAsScalarVersion(
            texts, [&](const std::uint8_t* in, std::size_t length, bool atEnd, std::uint8_t* out) {
                return UnitsToUtf8(set, in, length, atEnd, out, order);
            },
            [&](const std::uint8_t* in, std::size_t length, bool atEnd, std::uint8_t* out) {
                return scalar::UnitsToUtf8(in, length, atEnd, out, order);
            },
            [](std::size_t length) { return 3 * length / 2 + 3; });
    }
}

// Tables as code tables give them: Cyrillic (one- and two-byte forms and a euro sign of three),
// ASCII only, and the upper half of two-byte forms only.
TEST_P(KernelSetsTest, TranslateToUtf8AsTheScalarVersion) {
    const KernelSet& set = *GetParam();
    std::vector<std::array<std::uint16_t, 256>> tables(3);
    for (unsigned code = 0; code < 256; ++code) {
        tables[0][code] = static_cast<std::uint16_t>(code < 128 ? code : code == 0x88 ? 0x20AC : 0x0400 + code % 96);
        tables[1][code] = static_cast<std::uint16_t>(code % 128);
        tables[2][code] = static_cast<std::uint16_t>(code < 128 ? 0x0100 + code : 0x07FF - code);
    }
    const Bytes text = ByteText();
    for (std::size_t t = 0; t < tables.size(); ++t) {
        Utf8Table utf8{};
        for (std::size_t code = 0; code < 256; ++code) {
            std::uint16_t unit = tables[t][code];
            std::uint8_t* form = utf8.Bytes[code].data();
            if (unit < 0x80) {
                form[0] = static_cast<std::uint8_t>(unit);
                utf8.Length[code] = 1;
            } else if (unit < 0x800) {
                form[0] = static_cast<std::uint8_t>(0xC0 | unit >> 6);
                form[1] = static_cast<std::uint8_t>(0x80 | (unit & 0x3F));
                utf8.Length[code] = 2;
            } else {
                form[0] = static_cast<std::uint8_t>(0xE0 | unit >> 12);
                form[1] = static_cast<std::uint8_t>(0x80 | ((unit >> 6) & 0x3F));
                form[2] = static_cast<std::uint8_t>(0x80 | (unit & 0x3F));
                utf8.Length[code] = 3;
            }
        }
        const Utf8Lookup lookup = MakeUtf8Lookup(utf8);
        for (const std::size_t start : kStarts) {
            for (std::size_t length = 0; length <= kMaxLength; ++length) {
                SCOPED_TRACE("table " + std::to_string(t) + ", start " + std::to_string(start) + ", length " + std::to_string(length));
                Bytes actual(3 * length + 70, kUntouched), expected = actual;
                const std::size_t written = TranslateToUtf8(set, lookup, text.data() + start, length, actual.data(), utf8);
                ASSERT_EQ(written, scalar::TranslateToUtf8(text.data() + start, length, expected.data(), utf8));
                ASSERT_EQ(Bytes(actual.begin(), actual.begin() + static_cast<std::ptrdiff_t>(written)),
                          Bytes(expected.begin(), expected.begin() + static_cast<std::ptrdiff_t>(written)));
                for (std::size_t i = 3 * length + 1; i < actual.size(); ++i) ASSERT_EQ(actual[i], kUntouched) << i;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryKernelSetOfThisProcessor, KernelSetsTest, ::testing::ValuesIn(AvailableKernelSets()),
                         [](const auto& info) { return std::string(info.param->Name); });

// The reference itself, against the rules written out: the byte's table entry; its unit, low
// byte first; for a unit, the byte of the lowest code from 1 to 255 that holds it, else the
// default byte.
TEST(ScalarKernelSet, FollowTheTablesRules) {
    const Bytes text = ByteText();
    const auto tables = ByteTables();
    const ByteTable& table = tables[2].Table;
    Bytes output(text.size());
    ScalarKernelSet().TranslateBytes(MakeByteLookup(table), text.data(), text.size(), output.data());
    for (std::size_t i = 0; i < text.size(); ++i) ASSERT_EQ(output[i], table[text[i]]) << i;

    for (const auto& [unitsName, units, bytes] : UnitTables()) {
        SCOPED_TRACE(unitsName);
        Bytes unitsOut(2 * text.size());
        ScalarKernelSet().TranslateToUnits(MakeUnitLookup(units), text.data(), text.size(), unitsOut.data());
        for (std::size_t i = 0; i < text.size(); ++i) {
            ASSERT_EQ(unitsOut[2 * i] | unitsOut[2 * i + 1] << 8, units[text[i]]) << i;
        }
        const Bytes unitText = UnitTexts(units, false)[1];
        Bytes back(unitText.size() / 2);
        ScalarKernelSet().TranslateFromUnits(MakeReverseLookup(units, bytes, '#', false), unitText.data(),
                                                back.size(), back.data());
        for (std::size_t i = 0; i < back.size(); ++i) {
            const unsigned unit = unitText[2 * i] | unitText[2 * i + 1] << 8;
            std::uint8_t byte = '#';
            for (unsigned j = 255; j >= 1; --j) {
                if (units[j] == unit) byte = bytes[j];
            }
            ASSERT_EQ(back[i], byte) << i;
        }
    }
}

TEST(ScalarKernelSet, CountsTheFlaggedBytesAndFindsTheFirst) {
    ByteTable flags{};
    flags['x'] = 1;
    const std::string text = "abxcxxd";
    const FlagCount found = ScalarKernelSet().CountFlagged(MakeByteLookup(flags),
                                                           reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    EXPECT_EQ(found.Count, 3u);
    EXPECT_EQ(found.First, 2u);
}

// LF, lone CR and CR LF each end one line; After is where the last line begins.
TEST(ScalarKernelSet, CountsLineEnds) {
    const std::string text = "a\r\nb\nc\rd\n\re";
    const LineEnds bytes = ScalarKernelSet().CountLineEnds(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    EXPECT_EQ(bytes.Count, 5u);
    EXPECT_EQ(bytes.After, text.size() - 1);
    const std::string units("\0\r\0\n\r\n\n\0\0\r", 10);
    const LineEnds bigEndian = ScalarKernelSet().CountUnitLineEnds(reinterpret_cast<const std::uint8_t*>(units.data()), 5, true);
    EXPECT_EQ(bigEndian.Count, 2u);  // 000D 000A as one, then 000D; 0D0A and 0A00 end none
    EXPECT_EQ(bigEndian.After, 5u);
    const LineEnds none = ScalarKernelSet().CountLineEnds(reinterpret_cast<const std::uint8_t*>("abc"), 3);
    EXPECT_EQ(none.Count, 0u);
    EXPECT_EQ(none.After, 0u);
}

TEST(KernelSetChoice, TheBestSetComesFirstAndTheReferenceLast) {
    const auto sets = AvailableKernelSets();
    ASSERT_FALSE(sets.empty());
    EXPECT_EQ(&BestKernelSet(), sets.front());
    EXPECT_EQ(sets.back(), &ScalarKernelSet());
}

}  // namespace
}  // namespace vkt::kernels
