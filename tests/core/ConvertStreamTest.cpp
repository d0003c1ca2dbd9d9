/*
 * Runs ConvertStream over real files and checks the outcome, the output bytes and the progress the
 * host was told of. The Convert helpers write the source into a temporary folder, open both files
 * through a FileSystem, convert, close them and read the output back. A FaultyFileSystem in place
 * of the system one makes reads or writes fail after a given number of bytes, or runs a callback
 * that changes the source midway. The expected sizes rest on blocks of 16384 characters: 16384
 * source bytes when the source is bytes, 32768 when it is Unicode.
 */
#include <gtest/gtest.h>

#include "conversion/ConvertStream.h"
#include "tests/support/FaultyFileSystem.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/TempFolder.h"

namespace vkt {
namespace {

// The tests give the size the source had before the conversion began, also where the source then
// changes.
StreamOptions SizedOptions(std::optional<std::uint64_t> size) {
    StreamOptions options;
    options.SourceSize = size;
    return options;
}

// Progress and ProgressMax are what the host holds once the conversion has ended, so the tests
// compare the final position and not the steps on the way.
struct StreamResult {
    StreamOutcome Outcome;
    std::string Output;
    std::uint64_t Progress;
    std::uint64_t ProgressMax;
};

// Maps where every byte b stands for the unit 0x0400 + b, and ByteToByte adds one.
ConversionMaps ShiftedMaps() {
    ConversionMaps maps;
    // The counter is wider than a byte because an 8-bit one would wrap to 0 and never reach 256.
    for (unsigned b = 0; b < 256; ++b) {
        // The cast wraps at the top: byte FF becomes 00.
        maps.ByteMap[b] = static_cast<std::uint8_t>(b + 1);
        maps.UnicodeMap[b] = static_cast<std::uint16_t>(0x0400 + b);
    }
    return maps;
}

// Units 0000 to 00FF stand for the byte of the same value, so a test can write its expected output
// as plain text.
ConversionMaps IdentityUnicodeMaps() {
    ConversionMaps maps;
    for (unsigned b = 0; b < 256; ++b) {
        maps.ByteMap[b] = static_cast<std::uint8_t>(b);
        maps.UnicodeMap[b] = static_cast<std::uint16_t>(b);
    }
    return maps;
}

// Takes the file system from the caller, so that a test can pass one set to fail.
StreamResult Convert(const std::string& source, ConversionDirection direction, const ConversionMaps& maps,
                     FileSystem& files, std::uint8_t defaultChar = '?') {
    test::TempFolder folder;
    folder.Write("in", source);
    test::RecordingHost host;
    StreamOutcome outcome;
    {
        // Both handles live in this inner block so that they are closed before the output is read
        // back below.
        auto in = files.OpenForReading(folder.Path("in"));
        auto out = files.Create(folder.Path("out"));
        // The direction and the default character go into a copy, so a test can use one set of
        // maps for several calls.
        ConversionMaps directed = maps;
        directed.Direction = direction;
        directed.DefaultChar = defaultChar;
        outcome = ConvertStream(*in, *out, directed, SizedOptions(in->Size()), host).Outcome;
    }
    // value() throws when there is no output file, so the tests of failed conversions also show
    // that the partial output is still there.
    return {outcome, folder.Read("out").value(), host.Position, host.ProgressMax};
}

StreamResult Convert(const std::string& source, ConversionDirection direction, const ConversionMaps& maps) {
    auto files = MakeSystemFileSystem();
    return Convert(source, direction, maps, *files);
}

// Writes the units as they are given, without a mark and without making surrogate pairs. Unit
// 0x0410 becomes the bytes 10 04, or 04 10 when bigEndian is set.
std::string Utf16(std::initializer_list<std::uint16_t> units, bool bigEndian = false) {
    std::string bytes;
    for (const auto unit : units) {
        // Both halves are chars, so the braces below build a string of two characters and not one
        // of a count and a fill character.
        const char low = static_cast<char>(unit & 0xFF), high = static_cast<char>(unit >> 8);
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

const std::string kLittleMark = "\xFF\xFE";
const std::string kBigMark = "\xFE\xFF";

TEST(ConvertStream, EmptySourceGivesEmptyOutputInEveryDirection) {
    for (const auto direction : {ConversionDirection::ByteToByte, ConversionDirection::ByteToUnicode,
                                 ConversionDirection::UnicodeToByte}) {
        // ByteToUnicode writes a mark before its units, but an empty source must not get even
        // that.
        const auto result = Convert("", direction, ShiftedMaps());
        EXPECT_EQ(result.Outcome, StreamOutcome::Completed);
        EXPECT_EQ(result.Output, "");
    }
}

TEST(ConvertStream, ByteToByteTranslatesEveryByteOnce) {
    // The length is given because the literal holds a zero byte, which would otherwise end the
    // string. 1A and 00 are ordinary bytes here and do not stop the conversion: 41 1A 00 FF become
    // 42 1B 01 00.
    const auto result = Convert(std::string("A\x1A\0\xFF", 4), ConversionDirection::ByteToByte, ShiftedMaps());
    EXPECT_EQ(result.Outcome, StreamOutcome::Completed);
    EXPECT_EQ(result.Output, std::string("B\x1B\x01\x00", 4));
}

TEST(ConvertStream, ByteToUnicodeWritesTheMarkAndLittleEndianUnits) {
    // Bytes 00 41 FF become the units 0400 0441 04FF, written low byte first after the mark: 2 + 3
    // * 2 = 8 bytes.
    const auto result = Convert(std::string("\x00\x41\xFF", 3), ConversionDirection::ByteToUnicode, ShiftedMaps());
    EXPECT_EQ(result.Output, std::string("\xFF\xFE\x00\x04\x41\x04\xFF\x04", 8));
}

// A mark sets the byte order and is left out of the output; without one the units are read low
// byte first and the first of them is text. A lone last byte makes no unit, so it is dropped and
// the outcome is still Completed.
TEST(ConvertStream, UnicodeSourceByteOrderMarks) {
    const struct {
        const char* name;
        std::string source;
        std::string output;
    } cases[] = {
        {"little-endian mark", kLittleMark + Utf16({'a', 'b'}), "ab"},
        {"big-endian mark", kBigMark + Utf16({'a', 'b'}, true), "ab"},
        {"no mark: first character kept", Utf16({'a', 'b'}), "ab"},
        {"mark alone", kLittleMark, ""},
        {"one byte", "a", ""},
        {"mark and one unit", kLittleMark + Utf16({'z'}), "z"},
        {"odd last byte dropped", kLittleMark + Utf16({'a', 'b'}) + "c", "ab"},
        {"no mark, odd length", Utf16({'x'}) + "y", "x"},
    };
    for (const auto& c : cases) {
        const auto result = Convert(c.source, ConversionDirection::UnicodeToByte, IdentityUnicodeMaps());
        EXPECT_EQ(result.Outcome, StreamOutcome::Completed) << c.name;
        EXPECT_EQ(result.Output, c.output) << c.name;
    }
}

TEST(ConvertStream, UnicodeToByteTakesTheLowestCodeAndDefaultCharElsewhere) {
    ConversionMaps maps = IdentityUnicodeMaps();
    // Two codes now hold the same unit. The search goes upwards, so 0410 gives C0, while 0411,
    // which no entry holds, gives the default character.
    maps.UnicodeMap[0xC0] = 0x0410;
    maps.UnicodeMap[0xC1] = 0x0410;
    maps.UnicodeMap['A'] = 0x0041;
    const auto result = Convert(kLittleMark + Utf16({0x0410, 0x0411, 0x0000, 'A'}), ConversionDirection::UnicodeToByte,
                                maps);
    // Entry 0 of UnicodeMap holds 0000 but takes no part in the search.
    EXPECT_EQ(result.Output, "\xC0??A");
    // With 0000 in entry 80 as well, the same unit is found. So it is entry 0 that the search
    // leaves out, not the value 0000.
    maps.UnicodeMap[0x80] = 0x0000;
    const auto withZero = Convert(kLittleMark + Utf16({0x0000}), ConversionDirection::UnicodeToByte, maps);
    EXPECT_EQ(withZero.Output, "\x80");
}

TEST(ConvertStream, UnicodeToByteWritesTheByteMapEntryOfTheFoundCode) {
    ConversionMaps maps = ShiftedMaps();
    // 0441 is found at entry 41, and ByteMap[41] is 42, the letter B. 1234 is not found, and its
    // '?' is written as it is: passed through ByteMap it would come out as '@'.
    const auto result = Convert(kLittleMark + Utf16({0x0441, 0x1234}), ConversionDirection::UnicodeToByte, maps);
    EXPECT_EQ(result.Output, "B?");
}

struct BlockCase {
    ConversionDirection Direction;
    std::size_t SourceSize;
    std::size_t OutputSize;
    // Counts whole blocks, so it may end beyond SourceSize.
    std::uint64_t Progress;
};

TEST(ConvertStream, BlockEdgesAndProgress) {
    // 16385 bytes need a second block, so progress ends at 2 * 16384 = 32768. A Unicode source of
    // 32770 bytes is the mark and 16384 units, which is one block, as the mark is not counted. One
    // byte more starts a second block but adds no output; two bytes more add one character.
    const BlockCase cases[] = {
        {ConversionDirection::ByteToByte, 16384, 16384, 16384},
        {ConversionDirection::ByteToByte, 16385, 16385, 32768},
        {ConversionDirection::ByteToUnicode, 16384, 2 + 32768, 16384},
        {ConversionDirection::ByteToUnicode, 16385, 2 + 32770, 32768},
        {ConversionDirection::UnicodeToByte, 32770, 16384, 32768},
        {ConversionDirection::UnicodeToByte, 32771, 16384, 65536},
        {ConversionDirection::UnicodeToByte, 32772, 16385, 65536},
    };
    for (const auto& c : cases) {
        std::string source(c.SourceSize, 'x');
        // The mark takes the place of two bytes, so the size stays that of the case. The other
        // bytes pair up as unit 7878, which is not in the maps and gives '?'; only the length
        // matters here.
        if (c.Direction == ConversionDirection::UnicodeToByte) source.replace(0, 2, kLittleMark);
        const auto result = Convert(source, c.Direction, IdentityUnicodeMaps());
        EXPECT_EQ(result.Outcome, StreamOutcome::Completed);
        EXPECT_EQ(result.Output.size(), c.OutputSize) << c.SourceSize;
        EXPECT_EQ(result.Progress, c.Progress) << c.SourceSize;
        EXPECT_EQ(result.ProgressMax, c.SourceSize);
    }
}

// A source of several runs, each of which is read, converted and written in one go.
TEST(ConvertStream, LargeSourceKeepsEveryByteAcrossBlocks) {
    std::string source;
    // 7 has no factor in common with 256, so the bytes run through all 256 values before they
    // repeat. 600000 is no multiple of 16384, so the last block is a short one.
    for (std::size_t i = 0; i < 600000; ++i) source.push_back(static_cast<char>(i * 7 % 256));
    const auto there = Convert(source, ConversionDirection::ByteToUnicode, ShiftedMaps());
    ConversionMaps back = ShiftedMaps();
    // ShiftedMaps would add one to the bytes on the way back, so ByteMap is made to return the
    // code that was found.
    for (unsigned b = 0; b < 256; ++b) back.ByteMap[b] = static_cast<std::uint8_t>(b);
    // Unit 0x0400 is byte 0, which the search from entry 1 cannot find; use DefaultChar 0.
    auto files = MakeSystemFileSystem();
    const auto again = Convert(there.Output, ConversionDirection::UnicodeToByte, back, *files, 0);
    EXPECT_EQ(again.Output, source);
}

struct FailureCase {
    std::size_t SourceSize;
    // An empty limit means that this side does not fail.
    std::optional<std::uint64_t> WriteFailsAfter, ReadFailsAfter;
    StreamOutcome Outcome;
    std::size_t OutputSize;
    std::uint64_t Progress;
};

// A failure stops the conversion with the output of the whole blocks before it in place, and
// only their progress counted; in a source of a few blocks, and in one of several runs.
TEST(ConvertStream, FailedWritesAndReadsStopAtOnce) {
    // With writes failing after 300000 bytes, 18 whole blocks (294912 bytes) and 5088 bytes of the
    // next reach the file, but progress counts the 18 alone. A read that fails at 600000 leaves 36
    // whole blocks, and nothing of the block it broke off in. 262144 is 16 blocks, so those rows
    // fail exactly at a block's edge.
    const FailureCase cases[] = {
        {40000, 16384, {}, StreamOutcome::WriteFailed, 16384, 16384},
        {40000, {}, 20000, StreamOutcome::ReadFailed, 16384, 16384},
        {1 << 20, 300000, {}, StreamOutcome::WriteFailed, 300000, 18 * 16384},
        {1 << 20, 3 * 262144, {}, StreamOutcome::WriteFailed, 3 * 262144, 3 * 262144},
        {1 << 20, {}, 600000, StreamOutcome::ReadFailed, 36 * 16384, 36 * 16384},
        {1 << 20, {}, 262144, StreamOutcome::ReadFailed, 262144, 262144},
    };
    for (const auto& c : cases) {
        test::FaultyFileSystem files;
        files.WriteFailsAfter = c.WriteFailsAfter;
        files.ReadFailsAfter = c.ReadFailsAfter;
        const auto result = Convert(std::string(c.SourceSize, 'a'), ConversionDirection::ByteToByte, ShiftedMaps(), files);
        EXPECT_EQ(result.Outcome, c.Outcome) << c.SourceSize << " " << c.OutputSize;
        // ByteMap adds one, so a source of 'a' has to come out as 'b'.
        EXPECT_EQ(result.Output, std::string(c.OutputSize, 'b')) << c.SourceSize << " " << c.OutputSize;
        EXPECT_EQ(result.Progress, c.Progress) << c.SourceSize << " " << c.OutputSize;
    }
    test::FaultyFileSystem files;
    files.WriteFailsAfter = 1;
    EXPECT_EQ(Convert(std::string(40000, 'a'), ConversionDirection::ByteToUnicode, ShiftedMaps(), files).Outcome,
              StreamOutcome::WriteFailed);  // the mark itself
}

TEST(ConvertStream, WriteToAFullDeviceFails) {
    test::TempFolder folder;
    folder.Write("in", std::string(70000, 'q'));
    auto files = MakeSystemFileSystem();
    auto in = files->OpenForReading(folder.Path("in"));
    // On Linux this device can be opened but answers writes with "no space left", so the system's
    // own file handle meets a real error here.
    auto out = files->Create("/dev/full");
    ASSERT_TRUE(out);
    test::RecordingHost host;
    EXPECT_EQ(ConvertStream(*in, *out, ShiftedMaps(), SizedOptions(70000), host).Outcome,
              StreamOutcome::WriteFailed);
}

// A source whose size changes while it is converted was not converted whole.
TEST(ConvertStream, SourceThatChangesSizeDuringTheConversionSaysItChanged) {
    // One source grows and the other shrinks.
    for (const auto& [before, after] : {std::pair{20000, 30000}, std::pair{40000, 100}}) {
        test::TempFolder folder;
        folder.Write("in", std::string(static_cast<std::size_t>(before), 'a'));
        test::FaultyFileSystem files;
        files.CallbackAfterWritten = 1;
        // The callback refers to the folder and to this pass's size; both are declared before
        // files and so outlive it.
        files.OnWritten = [&] { test::WriteWholeFile(folder.Path("in"), std::string(static_cast<std::size_t>(after), 'a')); };
        auto in = files.OpenForReading(folder.Path("in"));
        auto out = files.Create(folder.Path("out"));
        test::RecordingHost host;
        // This is the size from before the change, as a caller would have measured it.
        const StreamOptions options = SizedOptions(static_cast<std::uint64_t>(before));
        EXPECT_EQ(ConvertStream(*in, *out, ShiftedMaps(), options, host).Outcome, StreamOutcome::SourceChanged)
            << before << " to " << after;
    }
}

}  // namespace
}  // namespace vkt
