#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "kernels/KernelSets.h"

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
// page and characters listed twice, units scattered over many pages, and one unit everywhere.
std::vector<NamedUnitTable> UnitTables() {
    Numbers numbers;
    NamedUnitTable latin{"latin", {}, {}}, cyrillic{"cyrillic", {}, {}}, scattered{"scattered", {}, {}},
        single{"single unit", {}, {}};
    for (unsigned b = 0; b < 256; ++b) {
        latin.Units[b] = static_cast<std::uint16_t>(b);
        cyrillic.Units[b] = static_cast<std::uint16_t>(b < 128 ? b : b < 192 ? 0x2000 + b % 48 : 0x0410 + b % 40);
        scattered.Units[b] = numbers.Unit();
        single.Units[b] = 0x0401;
        for (auto* table : {&latin, &cyrillic, &scattered, &single}) table->Bytes[b] = numbers.Byte();
    }
    return {latin, cyrillic, scattered, single};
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

class KernelSetsTest : public ::testing::TestWithParam<const KernelSet*> {};

TEST_P(KernelSetsTest, TranslateBytesAsTheReference) {
    const Bytes text = ByteText();
    for (const auto& [name, table] : ByteTables()) {
        SCOPED_TRACE(name);
        const ByteLookup lookup = MakeByteLookup(table);
        const auto run = [&](const KernelSet& kernels, const std::uint8_t* input, std::size_t count,
                             std::uint8_t* output) { kernels.TranslateBytes(lookup, input, count, output); };
        ExpectSameAsReference(text, 1, 1, run, *GetParam());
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
        const auto run = [&](const KernelSet& kernels, const std::uint8_t* input, std::size_t count,
                             std::uint8_t* output) { kernels.TranslateToUnits(lookup, input, count, output); };
        ExpectSameAsReference(text, 1, 2, run, *GetParam());
    }
}

TEST_P(KernelSetsTest, TranslateFromUnitsAsTheReferenceInBothByteOrders) {
    for (const bool highByteFirst : {false, true}) {
        for (const auto& [name, units, bytes] : UnitTables()) {
            SCOPED_TRACE(name + (highByteFirst ? ", big-endian" : ", little-endian"));
            const ReverseLookup lookup = MakeReverseLookup(units, bytes, '#', highByteFirst);
            const auto run = [&](const KernelSet& kernels, const std::uint8_t* input, std::size_t count,
                                 std::uint8_t* output) { kernels.TranslateFromUnits(lookup, input, count, output); };
            for (const Bytes& text : UnitTexts(units, highByteFirst)) ExpectSameAsReference(text, 2, 1, run, *GetParam());
        }
    }
}

// Flag tables: none, a few codes (one of them 0, which the widest kernel's tail must not
// count for the bytes past the text), every code.
TEST_P(KernelSetsTest, CountFlaggedAsTheReference) {
    ByteTable none{}, few{}, all{};
    for (const unsigned code : {0u, 0x41u, 0x98u, 0xFFu}) few[code] = 1;
    all.fill(0xFF);
    const Bytes text = ByteText();
    for (const ByteTable* flags : {&none, &few, &all}) {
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

TEST(KernelSetChoice, TheBestSetComesFirstAndTheReferenceLast) {
    const auto sets = AvailableKernelSets();
    ASSERT_FALSE(sets.empty());
    EXPECT_EQ(&BestKernelSet(), sets.front());
    EXPECT_EQ(sets.back(), &ScalarKernelSet());
}

}  // namespace
}  // namespace vkt::kernels
