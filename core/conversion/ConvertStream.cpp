#include "conversion/ConvertStream.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "conversion/TextPosition.h"
#include "conversion/Transcoder.h"
#include "conversion/LackingCharacters.h"
#include "conversion/MarkComposer.h"
#include "text/Unicode.h"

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

constexpr std::string_view kUtf16BigEndianMark = "\xFE\xFF";
// The text that tells the order of a UTF-16 source without a mark.
constexpr std::size_t kOrderSample = 4096;

// The beginning of a source: its byte-order mark, or the first bytes of its text.
struct SourceStart {
    std::size_t MarkLength = 0;
    std::vector<std::uint8_t> Text;  // read while looking for a mark, but text
    UnitOrder Order = UnitOrder::LowByteFirst;
    bool GuessedBigEndian = false;  // no mark; the zero bytes say big-endian
    bool Failed = false;
};

// Reads as many bytes as the form's mark has (one byte of an 8-bit source, to tell an empty
// one), and of a UTF-16 source without a mark the text that tells its order.
SourceStart ReadSourceStart(FileHandle& source, TextForm form, bool bigEndian) {
    SourceStart start;
    const std::string_view mark = form == TextForm::Utf8    ? kUtf8Mark
                                  : form != TextForm::Utf16 ? ""
                                  : bigEndian               ? kUtf16BigEndianMark
                                                            : kUtf16Mark;
    start.Text.resize(std::max<std::size_t>(mark.size(), 1));
    ReadCount read = source.ReadUpTo(start.Text.data(), start.Text.size());
    start.Failed = read.Failed;
    start.Text.resize(read.Got);
    const std::string_view head(reinterpret_cast<const char*>(start.Text.data()), read.Got);
    if (form == TextForm::Utf16 && bigEndian) start.Order = UnitOrder::HighByteFirst;
    if (!mark.empty() && head == mark) {
        start.MarkLength = read.Got;
        start.Text.clear();
    } else if (form == TextForm::Utf16 && !bigEndian && head == kUtf16BigEndianMark) {
        start.MarkLength = read.Got;
        start.Text.clear();
        start.Order = UnitOrder::HighByteFirst;
    } else if (form == TextForm::Utf16 && !bigEndian && !start.Failed) {
        start.Text.resize(kOrderSample);
        read = source.ReadUpTo(start.Text.data() + head.size(), kOrderSample - head.size());
        start.Failed = read.Failed;
        start.Text.resize(head.size() + read.Got);
        start.Order = text::GuessUnitOrder(start.Text.data(), start.Text.size());
        start.GuessedBigEndian = start.Order == UnitOrder::HighByteFirst;
    }
    return start;
}

// Turns little-endian UTF-16 output into big-endian, in place.
void SwapUnits(std::uint8_t* text, std::size_t length) {
    for (std::size_t at = 0; at + 1 < length; at += 2) std::swap(text[at], text[at + 1]);
}

// The mark the output begins with: the form's own, unless the options ask otherwise.
std::string_view OutputMark(TextForm form, const StreamOptions& options) {
    switch (form) {
    case TextForm::Utf16:
        if (options.DestinationBigEndian) return options.WriteUtf8Mark ? kUtf16BigEndianMark : "";
        return options.OmitMark ? "" : kUtf16Mark;
    case TextForm::Utf8: return options.WriteUtf8Mark ? kUtf8Mark : "";
    case TextForm::Bytes: break;
    }
    return {};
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
    bool UnmarkedBigEndian() const { return unmarkedBigEndian_; }

private:
    bool ConvertAndWrite(std::size_t length, bool atEnd);
    bool Write(const std::uint8_t* text, std::size_t markBytes, std::size_t total, bool sameSizeAsConverted);
    void NoteReplacements(const KernelResult& result);
    void AdvanceProgressTo(std::uint64_t blocks);

    FileHandle& source_;
    FileHandle& destination_;
    const ConversionMaps& maps_;
    const StreamOptions& options_;
    ProgressSink& progress_;
    std::unique_ptr<Transcoder> transcoder_;
    std::unique_ptr<std::uint8_t[]> input_;
    std::unique_ptr<std::uint8_t[]> output_;
    bool swapOutput_ = false;  // UTF-16 output written high byte first
    std::optional<LineEndRewriter> lineEnds_;
    std::vector<std::uint8_t> rewritten_;  // the output after its mark, or with its line ends rewritten
    std::optional<LackingCharacters> lacking_;
    std::vector<std::uint8_t> lackingWritten_;  // the output with decompositions and fallback texts written in
    std::optional<MarkComposer> composer_;
    std::vector<std::uint8_t> composed_;  // the output with letters and marks composed
    std::size_t markLength_ = 0;
    std::uint64_t consumed_ = 0;  // text bytes that runs have converted
    std::uint64_t reportedBlocks_ = 0;
    bool markWritten_ = false;
    bool unmarkedBigEndian_ = false;
    TextPosition position_;
    ReplacementReport report_;
};

StreamOutcome StreamRun::Run() {
    const SourceStart start = ReadSourceStart(source_, SourceForm(maps_.Direction), options_.SourceBigEndian);
    if (start.Failed) return StreamOutcome::ReadFailed;
    // An empty source leaves the destination empty.
    if (start.MarkLength + start.Text.size() == 0) return StreamOutcome::Completed;
    unmarkedBigEndian_ = start.GuessedBigEndian;
    transcoder_ = MakeTranscoder(maps_, start.Order, options_.WriteUtf8Mark);
    transcoder_->SetMark(OutputMark(DestinationForm(maps_.Direction), options_));
    const TextForm destinationForm = DestinationForm(maps_.Direction);
    swapOutput_ = destinationForm == TextForm::Utf16 && options_.DestinationBigEndian;
    const bool rewritesLacking = options_.Transliterate || options_.DropUnwritable || !maps_.Decompositions.empty();
    if (destinationForm == TextForm::Bytes && rewritesLacking) {
        lacking_.emplace(*transcoder_, maps_.Decompositions, options_.Transliterate ? &maps_.Fallbacks : nullptr,
                         options_.DropUnwritable);
    }
    if (maps_.ComposeMarks && destinationForm != TextForm::Bytes) composer_.emplace(destinationForm);
    const Transcoder::Shape& shape = transcoder_->Layout();
    position_ = TextPosition(SourceForm(maps_.Direction), start.Order);
    markLength_ = start.MarkLength;
    if (options_.LineEnds) {
        lineEnds_.emplace(*options_.LineEnds, destinationForm,
                          swapOutput_ ? UnitOrder::HighByteFirst : UnitOrder::LowByteFirst);
    }
    const std::size_t runSize = shape.BlockSize * kBlocksPerRun;
    input_ = std::make_unique_for_overwrite<std::uint8_t[]>(runSize + kCarryRoom);
    output_ = std::make_unique_for_overwrite<std::uint8_t[]>((runSize + kCarryRoom) * shape.OutputPerByte + 8);
    std::memcpy(input_.get(), start.Text.data(), start.Text.size());

    std::uint64_t textRead = start.Text.size();  // the bytes after the mark
    std::size_t carried = start.Text.size();     // read but not yet converted
    const std::uint64_t blockSize = shape.BlockSize;
    for (;;) {
        // Runs end on block boundaries of the text, whatever came before them.
        const std::size_t wanted = runSize - static_cast<std::size_t>(textRead % runSize);
        const ReadCount read = source_.ReadUpTo(input_.get() + carried, wanted);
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
    if (options_.SourceSize && source_.Size() != options_.SourceSize) return StreamOutcome::SourceChanged;
    return StreamOutcome::Completed;
}

// Converts the first length bytes of the input and writes the result; false when the write fails.
bool StreamRun::ConvertAndWrite(std::size_t length, bool atEnd) {
    std::uint8_t* out = output_.get();
    KernelResult result = transcoder_->Convert(input_.get(), length, atEnd, out);
    std::uint8_t* text = out;
    std::size_t total = result.Written;
    bool sameSizeAsConverted = true;
    if (lacking_ && result.Replaced > 0) {
        lackingWritten_.clear();
        result = lacking_->Rewrite(input_.get(), atEnd, out, result, lackingWritten_, report_);
        text = lackingWritten_.data();
        total = lackingWritten_.size();
        sameSizeAsConverted = false;
    }
    if (composer_) {
        composed_.clear();
        composer_->Rewrite(text, total, atEnd, composed_);
        text = composed_.data();
        total = composed_.size();
        sameSizeAsConverted = false;
    }
    if (swapOutput_) SwapUnits(text, total);
    NoteReplacements(result);
    consumed_ += result.Read;
    std::string_view mark;
    if (!markWritten_) {
        mark = transcoder_->Layout().Mark;
        markWritten_ = true;
    }
    if (!lineEnds_ && mark.empty()) return Write(text, 0, total, sameSizeAsConverted);
    rewritten_.assign(mark.begin(), mark.end());
    if (lineEnds_) {
        lineEnds_->Rewrite(text, total, atEnd, rewritten_);
        sameSizeAsConverted = false;
    } else {
        rewritten_.insert(rewritten_.end(), text, text + total);
    }
    return Write(rewritten_.data(), mark.size(), rewritten_.size(), sameSizeAsConverted);
}

bool StreamRun::Write(const std::uint8_t* text, std::size_t markBytes, std::size_t total, bool sameSizeAsConverted) {
    const std::size_t written = destination_.WriteUpTo(text, total);
    if (written == total) return true;
    // The blocks whose whole output reached the destination still count.
    const std::size_t perBlock = sameSizeAsConverted ? transcoder_->Layout().FixedOutputPerBlock : 0;
    if (perBlock > 0 && written > markBytes) {
        AdvanceProgressTo(reportedBlocks_ + (written - markBytes) / perBlock);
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
    for (; reportedBlocks_ < blocks; ++reportedBlocks_) progress_.AdvanceProgress(transcoder_->Layout().BlockSize);
}

}  // namespace

StreamResult ConvertStream(FileHandle& source, FileHandle& destination, const ConversionMaps& maps,
                           const StreamOptions& options, ProgressSink& progress) {
    if (options.SourceSize) progress.SetProgressMax(*options.SourceSize);
    StreamRun run(source, destination, maps, options, progress);
    const StreamOutcome outcome = run.Run();
    return {outcome, run.Report(), run.UnmarkedBigEndian()};
}

}  // namespace vkt
