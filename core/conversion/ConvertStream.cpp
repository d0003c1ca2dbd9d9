#include "conversion/ConvertStream.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <string_view>

#include "conversion/KernelTables.h"
#include "conversion/TextPosition.h"
#include "kernels/KernelSets.h"
#include "kernels/UnicodeKernels.h"

namespace vkt {
namespace {

using kernels::KernelResult;
using kernels::UnitOrder;

// Blocks are read, converted and written in runs of kBlocksPerRun, so that a large file costs
// few system calls; each block still counts on its own: the progress advances by one block
// size per block, and after a failed read exactly the blocks before it are in the output.
constexpr std::size_t kBlocksPerRun = 16;
// Room in front of a run for the bytes that the previous run left unread: a cut UTF-8
// sequence, a high surrogate waiting for its partner, or the first bytes of a source that
// turned out to have no byte-order mark.
constexpr std::size_t kCarryRoom = 8;
constexpr std::size_t kMarkRoom = 3;

constexpr std::string_view kUtf16Mark = "\xFF\xFE";
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// How one direction turns a buffer of source text into destination text.
struct Transcoder {
    std::size_t BlockSize = kByteBlockSize;
    std::size_t OutputPerByte = 1;        // at most, rounded up
    std::size_t FixedOutputPerBlock = 0;  // when every block gives the same output, else 0
    std::string_view Mark;                // written before the first output
    std::function<KernelResult(const std::uint8_t* in, std::size_t length, bool atEnd, std::uint8_t* out)> Convert;
};

// The tables a direction's kernels read, made once per conversion.
struct Tables {
    const kernels::KernelSet& Kernels = kernels::BestKernelSet();
    kernels::ByteLookup Flags;  // the codes or translated bytes that may stand for a replacement
    kernels::ByteLookup Bytes;
    kernels::UnitLookup Units;
    kernels::ReverseLookup Reverse;
    std::unique_ptr<kernels::UnitIndex> Index;
    kernels::Utf8Table Utf8{};
    kernels::Utf8Lookup Utf8Forms;
    std::unique_ptr<kernels::Utf8ByteLookups> FromUtf8;
};

struct ReadResult {
    std::size_t Got = 0;
    bool Failed = false;
};

// As many bytes as asked for, fewer only at the end of the source or before a read error.
ReadResult ReadFull(FileHandle& file, std::uint8_t* buffer, std::size_t count) {
    ReadResult result;
    while (result.Got < count) {
        const auto got = file.ReadSome(buffer + result.Got, count - result.Got);
        if (!got) {
            result.Failed = true;
            break;
        }
        if (*got == 0) break;
        result.Got += *got;
    }
    return result;
}

// The beginning of a source: its byte-order mark, or the first bytes of its text.
struct SourceStart {
    std::size_t MarkLength = 0;
    std::array<std::uint8_t, 4> Text{};  // read while looking for a mark, but text
    std::size_t TextLength = 0;
    UnitOrder Order = UnitOrder::LowByteFirst;
    bool Failed = false;
};

// Reads as many bytes as the form's mark has (one byte of an 8-bit source, to tell an empty one).
SourceStart ReadSourceStart(FileHandle& source, TextForm form) {
    SourceStart start;
    const std::string_view mark = form == TextForm::Utf8 ? kUtf8Mark : form == TextForm::Utf16 ? kUtf16Mark : "";
    const ReadResult read = ReadFull(source, start.Text.data(), std::max<std::size_t>(mark.size(), 1));
    start.Failed = read.Failed;
    const std::string_view head(reinterpret_cast<const char*>(start.Text.data()), read.Got);
    if (!mark.empty() && head == mark) {
        start.MarkLength = read.Got;
    } else if (form == TextForm::Utf16 && head == "\xFE\xFF") {
        start.MarkLength = read.Got;
        start.Order = UnitOrder::HighByteFirst;
    } else {
        start.TextLength = read.Got;
    }
    return start;
}

// Fills in what a flagged code of an 8-bit source stands for.
KernelResult Described(KernelResult scan, const std::uint8_t* in, const ConversionMaps& maps) {
    if (scan.First == kernels::kNone) return scan;
    const std::uint8_t code = in[scan.First];
    const std::uint16_t unit = maps.UnicodeMap[code];
    if (maps.Replaced[code] == CodeReplacement::LeftOut) {
        scan.FirstKind = ReplacedKind::Undefined;
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
        scan.FirstKind = ReplacedKind::IllFormed;
        scan.FirstValue = unit;
    } else {
        scan.FirstValue = unit;
    }
    return scan;
}

Transcoder FromBytes(ConversionDirection direction, const ConversionMaps& maps, Tables& tables) {
    tables.Flags = kernels::MakeByteLookup(kernels::FlagBytes(ReplacedCodes(maps, direction)));
    const auto scan = [&maps, &tables](const std::uint8_t* in, std::size_t length, std::size_t written) {
        KernelResult result = Described(kernels::ScanFlaggedBytes(tables.Kernels, tables.Flags, in, length), in, maps);
        result.Read = length;
        result.Written = written;
        return result;
    };
    switch (direction) {
    case ConversionDirection::ByteToUnicode:
        tables.Units = kernels::MakeUnitLookup(maps.UnicodeMap);
        return {kByteBlockSize, 2, 2 * kByteBlockSize, kUtf16Mark,
                [&tables, scan](const std::uint8_t* in, std::size_t length, bool, std::uint8_t* out) {
                    tables.Kernels.TranslateToUnits(tables.Units, in, length, out);
                    return scan(in, length, 2 * length);
                }};
    case ConversionDirection::ByteToUtf8:
        tables.Utf8 = BuildUtf8Table(maps);
        tables.Utf8Forms = kernels::MakeUtf8Lookup(tables.Utf8);
        return {kByteBlockSize, 3, 0, {},
                [&tables, scan](const std::uint8_t* in, std::size_t length, bool, std::uint8_t* out) {
                    return scan(in, length,
                                kernels::TranslateToUtf8(tables.Kernels, tables.Utf8Forms, in, length, out, tables.Utf8));
                }};
    default:
        tables.Bytes = kernels::MakeByteLookup(maps.ByteMap);
        return {kByteBlockSize, 1, kByteBlockSize, {},
                [&tables, scan](const std::uint8_t* in, std::size_t length, bool, std::uint8_t* out) {
                    tables.Kernels.TranslateBytes(tables.Bytes, in, length, out);
                    return scan(in, length, length);
                }};
    }
}

Transcoder FromUnits(ConversionDirection direction, UnitOrder order, const ConversionMaps& maps,
                     std::uint8_t defaultChar, Tables& tables) {
    if (direction == ConversionDirection::UnicodeToUtf8) {
        return {kUnicodeBlockSize, 2, 0, {},
                [order, &tables](const std::uint8_t* in, std::size_t length, bool atEnd, std::uint8_t* out) {
                    return kernels::UnitsToUtf8(tables.Kernels, in, length, atEnd, out, order);
                }};
    }
    tables.Reverse = kernels::MakeReverseLookup(maps.UnicodeMap, maps.ByteMap, defaultChar,
                                                order == UnitOrder::HighByteFirst);
    tables.Index = BuildUnitIndex(maps, defaultChar, TextForm::Utf16);
    tables.Flags = kernels::MakeByteLookup(kernels::ReplacementBytes(*tables.Index));
    // Every unit is translated by itself; an odd last byte is dropped.
    return {kUnicodeBlockSize, 1, kUnicodeBlockSize / 2, {},
            [order, &tables](const std::uint8_t* in, std::size_t length, bool atEnd, std::uint8_t* out) {
                const std::size_t whole = length - length % 2;
                tables.Kernels.TranslateFromUnits(tables.Reverse, in, whole / 2, out);
                KernelResult result =
                    kernels::ScanReplacedUnits(tables.Kernels, tables.Flags, in, whole, out, *tables.Index, order);
                result.Read = whole;
                result.Written = whole / 2;
                if (atEnd && whole < length) {
                    result.Note(whole, ReplacedKind::IllFormed, in[whole]);
                    result.Read = length;
                }
                return result;
            }};
}

Transcoder FromUtf8(ConversionDirection direction, const ConversionMaps& maps, std::uint8_t defaultChar,
                    Tables& tables) {
    if (direction == ConversionDirection::Utf8ToUnicode) {
        return {kByteBlockSize, 2, 0, kUtf16Mark,
                [&tables](const std::uint8_t* in, std::size_t length, bool atEnd, std::uint8_t* out) {
                    return kernels::Utf8ToUnits(tables.Kernels, in, length, atEnd, out);
                }};
    }
    tables.Index = BuildUnitIndex(maps, defaultChar, TextForm::Utf8);
    tables.FromUtf8 = std::make_unique<kernels::Utf8ByteLookups>(kernels::MakeUtf8ByteLookups(*tables.Index, maps.UnicodeMap));
    return {kByteBlockSize, 1, 0, {},
            [&tables, defaultChar](const std::uint8_t* in, std::size_t length, bool atEnd, std::uint8_t* out) {
                return kernels::Utf8ToBytes(tables.Kernels, *tables.FromUtf8, in, length, atEnd, out, *tables.Index,
                                            defaultChar);
            }};
}

Transcoder TranscoderFor(const StreamOptions& options, UnitOrder order, const ConversionMaps& maps, Tables& tables) {
    Transcoder transcoder;
    switch (SourceForm(maps.Direction)) {
    case TextForm::Bytes: transcoder = FromBytes(maps.Direction, maps, tables); break;
    case TextForm::Utf16: transcoder = FromUnits(maps.Direction, order, maps, maps.DefaultChar, tables); break;
    case TextForm::Utf8: transcoder = FromUtf8(maps.Direction, maps, maps.DefaultChar, tables); break;
    }
    if (DestinationForm(maps.Direction) == TextForm::Utf8 && options.WriteUtf8Mark) transcoder.Mark = kUtf8Mark;
    return transcoder;
}

// One conversion from the first run to the last.
class StreamRun {
public:
    StreamRun(FileHandle& source, FileHandle& destination, const ConversionMaps& maps, const StreamOptions& options,
              ProgressSink& progress)
        : source_(source), destination_(destination), maps_(maps), options_(options), progress_(progress),
          position_(SourceForm(maps.Direction), UnitOrder::LowByteFirst) {}

    StreamOutcome Run();
    const ReplacementReport& Report() const { return report_; }

private:
    bool ConvertAndWrite(std::size_t length, bool atEnd);
    void NoteReplacements(const KernelResult& result);
    void AdvanceProgressTo(std::uint64_t blocks);

    FileHandle& source_;
    FileHandle& destination_;
    const ConversionMaps& maps_;
    const StreamOptions& options_;
    ProgressSink& progress_;
    Transcoder transcoder_;
    std::unique_ptr<std::uint8_t[]> input_;
    std::unique_ptr<std::uint8_t[]> output_;
    std::size_t markLength_ = 0;
    std::uint64_t consumed_ = 0;  // text bytes that runs have converted
    std::uint64_t reportedBlocks_ = 0;
    bool markWritten_ = false;
    TextPosition position_;
    ReplacementReport report_;
};

StreamOutcome StreamRun::Run() {
    const SourceStart start = ReadSourceStart(source_, SourceForm(maps_.Direction));
    if (start.Failed) return StreamOutcome::ReadFailed;
    // An empty source leaves the destination empty.
    if (start.MarkLength + start.TextLength == 0) return StreamOutcome::Completed;
    Tables tables;
    transcoder_ = TranscoderFor(options_, start.Order, maps_, tables);
    position_ = TextPosition(SourceForm(maps_.Direction), start.Order);
    markLength_ = start.MarkLength;
    const std::size_t runSize = transcoder_.BlockSize * kBlocksPerRun;
    input_ = std::make_unique_for_overwrite<std::uint8_t[]>(runSize + kCarryRoom);
    output_ = std::make_unique_for_overwrite<std::uint8_t[]>(kMarkRoom + (runSize + kCarryRoom) * transcoder_.OutputPerByte + 8);
    std::memcpy(input_.get(), start.Text.data(), start.TextLength);

    std::uint64_t textRead = start.TextLength;  // the bytes after the mark
    std::size_t carried = start.TextLength;     // read but not yet converted
    const std::uint64_t blockSize = transcoder_.BlockSize;
    for (;;) {
        // Runs end on block boundaries of the text, whatever came before them.
        const std::size_t wanted = runSize - static_cast<std::size_t>(textRead % runSize);
        const ReadResult read = ReadFull(source_, input_.get() + carried, wanted);
        if (read.Failed) {
            const std::uint64_t boundary = (textRead + read.Got) / blockSize * blockSize;
            if (boundary > textRead && ConvertAndWrite(carried + static_cast<std::size_t>(boundary - textRead), false)) {
                AdvanceProgressTo(boundary / blockSize);
            }
            return StreamOutcome::ReadFailed;
        }
        textRead += read.Got;
        const bool atEnd = read.Got < wanted;
        const std::size_t length = carried + read.Got;
        if (!ConvertAndWrite(length, atEnd)) return StreamOutcome::WriteFailed;
        AdvanceProgressTo(atEnd ? (textRead + blockSize - 1) / blockSize : textRead / blockSize);
        if (atEnd) break;
        const std::size_t used = static_cast<std::size_t>(consumed_ - (textRead - length));
        carried = length - used;
        std::memmove(input_.get(), input_.get() + used, carried);
    }
    const std::uint64_t sourceBytes = markLength_ + textRead;
    if (options_.SourceSize && (sourceBytes != *options_.SourceSize || source_.Size() != options_.SourceSize)) {
        return StreamOutcome::ReadFailed;
    }
    return StreamOutcome::Completed;
}

// Converts the first length bytes of the input and writes the result; false when the write fails.
bool StreamRun::ConvertAndWrite(std::size_t length, bool atEnd) {
    std::uint8_t* out = output_.get() + kMarkRoom;
    const KernelResult result = transcoder_.Convert(input_.get(), length, atEnd, out);
    NoteReplacements(result);
    consumed_ += result.Read;
    std::size_t markBytes = 0;
    if (!markWritten_) {
        markBytes = transcoder_.Mark.size();
        out -= markBytes;
        std::copy(transcoder_.Mark.begin(), transcoder_.Mark.end(), out);
        markWritten_ = true;
    }
    const std::size_t total = markBytes + result.Written;
    const std::size_t written = destination_.WriteUpTo(out, total);
    if (written == total) return true;
    // The blocks whose whole output reached the destination still count.
    if (transcoder_.FixedOutputPerBlock > 0 && written > markBytes) {
        AdvanceProgressTo(reportedBlocks_ + (written - markBytes) / transcoder_.FixedOutputPerBlock);
    }
    return false;
}

void StreamRun::NoteReplacements(const KernelResult& result) {
    const std::uint8_t* in = input_.get();
    if (report_.Count == 0 && result.Replaced > 0) {
        position_.Advance(in, result.First);
        report_.Offset = markLength_ + consumed_ + result.First;
        report_.Line = position_.Line();
        report_.Column = position_.Column();
        report_.Kind = result.FirstKind;
        report_.Value = result.FirstValue;
    } else if (report_.Count == 0) {
        position_.Advance(in, result.Read);
    }
    report_.Count += result.Replaced;
}

void StreamRun::AdvanceProgressTo(std::uint64_t blocks) {
    for (; reportedBlocks_ < blocks; ++reportedBlocks_) progress_.AdvanceProgress(transcoder_.BlockSize);
}

}  // namespace

StreamResult ConvertStream(FileHandle& source, FileHandle& destination, const ConversionMaps& maps,
                           const StreamOptions& options, ProgressSink& progress) {
    if (options.SourceSize) progress.SetProgressMax(*options.SourceSize);
    StreamRun run(source, destination, maps, options, progress);
    const StreamOutcome outcome = run.Run();
    return {outcome, run.Report()};
}

}  // namespace vkt
