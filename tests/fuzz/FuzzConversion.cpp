// Map building and stream conversion on a random table pair and a random text, in every
// direction, against plain references of the rules: the linear search of the units, and a
// whole-text conversion that also counts and places the replaced characters; and every
// translation kernel this processor runs against the scalar kernels.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "charsets/CodeTable.h"
#include "charsets/ConversionMaps.h"
#include "conversion/ConvertStream.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/support/MemoryFile.h"
#include "tests/support/ReferenceConversion.h"
#include "kernels/KernelSets.h"

namespace {

// ConvertStream needs a sink; this one drops what it is told, as progress is not checked here.
class NoProgress : public vkt::ProgressSink {
public:
    void SetProgressMax(std::uint64_t) override {}
    void AdvanceProgress(std::uint64_t) override {}
};

// Takes a piece of the input whose length the next two bytes give.
std::string TakePiece(std::string& input) {
    // Too short to hold a length: the rest becomes the piece and the input is left empty, so later
    // pieces are empty too.
    if (input.size() < 2) return std::exchange(input, {});
    // The length is read low byte first and brought into 0 to size - 2, so the piece ends within
    // the input. Ten bytes that begin with 0C 00 give 12 % 9 = 3: bytes 2 to 4 are the piece and 5
    // bytes remain. With exactly two bytes the divisor is 1 and the piece is empty.
    const std::size_t length = (static_cast<unsigned char>(input[0]) | static_cast<unsigned char>(input[1]) << 8) %
                               (input.size() - 1);
    std::string piece = input.substr(2, length);
    input.erase(0, 2 + length);
    return piece;
}

// The text is a copy owned by this call, so it stays alive while the file over it is read.
vkt::CodeTable TableOf(std::string text) {
    vkt::test::MemoryFile file(text);
    return vkt::ReadCodeTable(file);
}

// Runs one conversion between two files in memory and leaves the written bytes in `output`, which
// the caller passes in empty.
vkt::StreamResult ConvertWithReport(std::string source, vkt::ConversionDirection direction,
                                    const vkt::ConversionMaps& maps, std::uint8_t defaultChar, bool utf8Mark,
                                    std::string& output) {
    vkt::test::MemoryFile in(source), out(output);
    NoProgress progress;
    // Direction and default are set on a copy, so the caller's maps stay as they were filled and
    // can serve further runs.
    vkt::ConversionMaps directed = maps;
    directed.Direction = direction;
    directed.DefaultChar = defaultChar;
    vkt::StreamOptions options;
    options.WriteUtf8Mark = utf8Mark;
    options.SourceSize = source.size();
    const vkt::StreamResult result = vkt::ConvertStream(in, out, directed, options, progress);
    // No input may end a run early: ill-formed text has to be replaced, not refused.
    FUZZ_CHECK(result.Outcome == vkt::StreamOutcome::Completed);
    return result;
}

// The short way for checks that look at the bytes alone; it asks for no UTF-8 mark.
std::string Convert(std::string source, vkt::ConversionDirection direction, const vkt::ConversionMaps& maps,
                    std::uint8_t defaultChar) {
    std::string output;
    // Its outcome is checked inside; here only the bytes count, not the report.
    static_cast<void>(ConvertWithReport(std::move(source), direction, maps, defaultChar, false, output));
    return output;
}

// The stream against the whole-text reference: the same bytes and the same report.
void CheckAgainstReference(const std::string& text, vkt::ConversionDirection direction, const vkt::CodeTable& first,
                           const vkt::CodeTable& second, const vkt::MapOptions& options, bool utf8Mark) {
    vkt::ConversionMaps maps;
    // The tables change places when the source is not bytes, since the 8-bit side is then the
    // destination. ByteToUtf8 passes first, second; UnicodeToByte passes second, first, just as
    // the entry point does when it fills those maps itself.
    const bool tableIsDestination = vkt::SourceForm(direction) != vkt::TextForm::Bytes;
    vkt::FillConversionMaps(direction, tableIsDestination ? second : first, tableIsDestination ? first : second, options,
                            maps);
    std::string output;
    const auto report = ConvertWithReport(text, direction, maps, options.DefaultChar, utf8Mark, output).Replacements;
    const auto expected = vkt::test::ReferenceConvert(text, direction, maps, options.DefaultChar, utf8Mark);
    FUZZ_CHECK(output == expected.Output);
    FUZZ_CHECK(report.Count == expected.Replacements.Count);
    // Without a replacement there is no first one, so its place, kind and value mean nothing and
    // are not compared.
    if (report.Count == 0) return;
    FUZZ_CHECK(report.Offset == expected.Replacements.Offset);
    FUZZ_CHECK(report.Line == expected.Replacements.Line);
    FUZZ_CHECK(report.Column == expected.Replacements.Column);
    FUZZ_CHECK(report.Kind == expected.Replacements.Kind);
    FUZZ_CHECK(report.Value == expected.Replacements.Value);
}

// The rule as written: the lowest code from 1 to 255 that holds the unit, DefaultChar when none does.
std::uint8_t ReferenceByteFor(std::uint16_t unit, const vkt::ConversionMaps& maps, std::uint8_t defaultChar) {
    // Starts at 1, so code 0 is not an answer even if it holds the unit. When codes 41 and 61 both
    // hold it, the search stops at 41 and gives ByteMap[0x41].
    for (unsigned j = 1; j < 256; ++j) {
        if (maps.UnicodeMap[j] == unit) return maps.ByteMap[j];
    }
    return defaultChar;
}

// Bytes 10 04 are 0x0410 with the low byte first and 0x1004 with the high byte first. The caller
// must make sure that at + 1 lies within the text.
std::uint16_t UnitAt(const std::string& bytes, std::size_t at, bool bigEndian) {
    const auto first = static_cast<unsigned char>(bytes[at]), second = static_cast<unsigned char>(bytes[at + 1]);
    return static_cast<std::uint16_t>(bigEndian ? (first << 8 | second) : (second << 8 | first));
}

// One byte in gives one byte out, so a position in the output is the same position in the text.
void CheckByteToByte(const std::string& text, const vkt::ConversionMaps& maps, std::uint8_t defaultChar) {
    const std::string output = Convert(text, vkt::ConversionDirection::ByteToByte, maps, defaultChar);
    FUZZ_CHECK(output.size() == text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        FUZZ_CHECK(static_cast<unsigned char>(output[i]) == maps.ByteMap[static_cast<unsigned char>(text[i])]);
    }
}

std::string CheckByteToUnicode(const std::string& text, const vkt::ConversionMaps& maps, std::uint8_t defaultChar) {
    const std::string output = Convert(text, vkt::ConversionDirection::ByteToUnicode, maps, defaultChar);
    // Two bytes of mark and two for each character: three bytes become 8. An empty text gets no
    // mark either, which is why it is a case of its own.
    FUZZ_CHECK(output.size() == (text.empty() ? 0 : 2 + 2 * text.size()));
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Units are written low byte first and begin behind the mark. The output is returned
        // because the way back starts from it.
        FUZZ_CHECK(UnitAt(output, 2 + 2 * i, false) == maps.UnicodeMap[static_cast<unsigned char>(text[i])]);
    }
    return output;
}

void CheckUnicodeToByte(const std::string& text, const vkt::ConversionMaps& maps, std::uint8_t defaultChar) {
    const std::string output = Convert(text, vkt::ConversionDirection::UnicodeToByte, maps, defaultChar);
    // A mark settles the byte order and is not converted. Without one, the order comes from the
    // same helper the tests share, and conversion starts at the first byte.
    const bool little = text.size() >= 2 && text.compare(0, 2, "\xFF\xFE") == 0;
    const bool marked = little || (text.size() >= 2 && text.compare(0, 2, "\xFE\xFF") == 0);
    const bool big = marked ? !little : vkt::test::UnmarkedLiesBigEndian(text);
    const std::size_t start = marked ? 2 : 0;
    // An odd last byte gives no output: 7 bytes with a mark give (7 - 2) / 2 = 2.
    FUZZ_CHECK(output.size() == (text.size() - start) / 2);
    for (std::size_t i = 0; i < output.size(); ++i) {
        const std::uint16_t unit = UnitAt(text, start + 2 * i, big);
        FUZZ_CHECK(static_cast<unsigned char>(output[i]) == ReferenceByteFor(unit, maps, defaultChar));
    }
}

// Each kernel set writes exactly the reference's bytes and nothing past them; run(set, input,
// output) translates the whole input with one kernel of the set.
template <typename Run>
void CheckKernels(const std::string& input, std::size_t outputSize, Run run) {
    const auto* from = reinterpret_cast<const std::uint8_t*>(input.data());
    // The 64 extra bytes catch writing past the end, as the whole buffers are compared. For 20
    // bytes of output, bytes 20 to 83 must still be A5 in both.
    std::string expected(outputSize + 64, '\xA5');
    run(vkt::kernels::ScalarKernelSet(), from, reinterpret_cast<std::uint8_t*>(expected.data()));
    for (const auto* kernels : vkt::kernels::AvailableKernelSets()) {
        std::string actual(outputSize + 64, '\xA5');
        run(*kernels, from, reinterpret_cast<std::uint8_t*>(actual.data()));
        FUZZ_CHECK(actual == expected);
    }
}

// Each lookup is built once from the maps and shared by all kernel sets, so a difference can only
// come from the kernels. The text is taken as raw bytes, whatever it holds.
void CheckKernels(const std::string& text, const vkt::ConversionMaps& maps, std::uint8_t defaultChar) {
    using vkt::kernels::KernelSet;
    const std::size_t size = text.size();
    const auto bytes = vkt::kernels::MakeByteLookup(maps.ByteMap);
    CheckKernels(text, size, [&](const KernelSet& set, const std::uint8_t* input, std::uint8_t* output) {
        set.TranslateBytes(bytes, input, size, output);
    });
    const auto units = vkt::kernels::MakeUnitLookup(maps.UnicodeMap);
    CheckKernels(text, 2 * size, [&](const KernelSet& set, const std::uint8_t* input, std::uint8_t* output) {
        set.TranslateToUnits(units, input, size, output);
    });
    vkt::kernels::ByteTable marks{};
    // Marks the codes that translate to the default, so the flagged count is the number of text
    // bytes that come out as it.
    for (std::size_t b = 0; b < 256; ++b) marks[b] = maps.ByteMap[b] == defaultChar ? 1 : 0;
    const auto flags = vkt::kernels::MakeByteLookup(marks);
    const auto* textBytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto expected = vkt::kernels::ScalarKernelSet().CountFlagged(flags, textBytes, size);
    for (const auto* set : vkt::kernels::AvailableKernelSets()) {
        const auto found = set->CountFlagged(flags, textBytes, size);
        // The place of the first flagged byte is compared only if there is one.
        FUZZ_CHECK(found.Count == expected.Count && (found.Count == 0 || found.First == expected.First));
    }
    // The byte order is built into the reverse lookup, so each order needs its own. An odd last
    // byte is left out by size / 2.
    for (const bool highByteFirst : {false, true}) {
        const auto reverse = vkt::kernels::MakeReverseLookup(maps.UnicodeMap, maps.ByteMap, defaultChar, highByteFirst);
        CheckKernels(text, size / 2, [&](const KernelSet& set, const std::uint8_t* input, std::uint8_t* output) {
            set.TranslateFromUnits(reverse, input, size / 2, output);
        });
    }
}

}  // namespace

// The first byte gives the options, two pieces with their own lengths give the tables, and what
// remains is the text. Short inputs still run, with empty tables or an empty text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    std::string input(reinterpret_cast<const char*>(data + 1), size - 1);
    // The low seven bits are the default character, 0 to 127, and the top bit is the second
    // option: BF gives 3F and true.
    const vkt::MapOptions options{static_cast<std::uint8_t>(data[0] & 0x7F), (data[0] & 0x80) != 0};
    const vkt::CodeTable first = TableOf(TakePiece(input));
    const vkt::CodeTable second = TableOf(TakePiece(input));
    // The two calls above have cut their pieces off `input`, so it now holds the text alone. It
    // must not change from here on, as `text` refers to it.
    const std::string& text = input;

    vkt::ConversionMaps maps;
    vkt::FillConversionMaps(vkt::ConversionDirection::ByteToByte, first, second, options, maps);
    CheckByteToByte(text, maps, options.DefaultChar);

    vkt::FillConversionMaps(vkt::ConversionDirection::ByteToUnicode, first, second, options, maps);
    const std::string units = CheckByteToUnicode(text, maps, options.DefaultChar);

    // `first` moves to the second place to be the 8-bit side again, so that `units`, made through
    // it, can be taken back below.
    vkt::FillConversionMaps(vkt::ConversionDirection::UnicodeToByte, second, first, options, maps);
    CheckUnicodeToByte(text, maps, options.DefaultChar);
    // Runs on the maps just filled; the lookups need both the byte map and the units in them.
    CheckKernels(text, maps, options.DefaultChar);
    // There and back through one table: every byte whose character the table lists at that
    // code and no lower one comes back as itself.
    const std::string back = Convert(units, vkt::ConversionDirection::UnicodeToByte, maps, options.DefaultChar);
    FUZZ_CHECK(back.size() == text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // The default passed here is 0 and byte 0 is left out, so a unit that is not found cannot
        // pass for a match. If 41 and 61 hold the same unit, 61 comes back as 41, and only 41 is
        // held to the rule.
        const bool lowestHolder = byte != 0 && ReferenceByteFor(maps.UnicodeMap[byte], maps, 0) == byte;
        if (lowestHolder) FUZZ_CHECK(static_cast<unsigned char>(back[i]) == byte);
    }

    // The mark option follows from the text's length, which spends no input byte on it: odd
    // lengths ask for the mark, even ones do not.
    const bool utf8Mark = text.size() % 2 == 1;
    for (const auto direction : {vkt::ConversionDirection::ByteToByte, vkt::ConversionDirection::ByteToUnicode,
                                 vkt::ConversionDirection::UnicodeToByte, vkt::ConversionDirection::ByteToUtf8,
                                 vkt::ConversionDirection::Utf8ToByte, vkt::ConversionDirection::UnicodeToUtf8,
                                 vkt::ConversionDirection::Utf8ToUnicode}) {
        // The same text goes through each direction even where it is not valid in that form, so
        // replacements are compared as well. The maps are filled afresh for each direction.
        CheckAgainstReference(text, direction, first, second, options, utf8Mark);
    }
    return 0;
}
