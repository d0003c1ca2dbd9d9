/*
 * Lets a conversion read a source as if its text had never been decoded in the wrong set.
 * RepairSampleText decodes the sample, PlanRepair picks the chains to undo, and
 * RepairingFileSystem hands that plan to the handle it opens for the source. From there the reader
 * pulls: ReadSome calls Fill, which decodes a block into pending characters, cuts off a stretch,
 * undoes the chains on it and encodes the result. Sample and stream both go through
 * AsMojibakeIsRead, so that the plan is judged on the same characters it is later applied to.
 */
#include "conversion/RepairedSource.h"

#include <algorithm>
#include <cstdint>

#include "charsets/CharSet.h"
#include "text/Unicode.h"

namespace vkt {
namespace {

constexpr std::size_t kReadBlock = 65536;
// A stretch without a place to cut (a line end, or ASCII for a whole-text repair) is repaired
// as it stands once it is this long, so that memory stays bounded.
constexpr std::size_t kLongestStretch = 1 << 20;

bool HasBeyondAscii(std::u32string_view text) {
    return std::any_of(text.begin(), text.end(), [](char32_t c) { return c >= 0x80; });
}

// Reads the source's bytes into Unicode scalar values block by block, keeping a sequence that
// a block cuts for the next one; malformed text reads as U+FFFD.
class SourceDecoder {
public:
    // The set is held by reference and must outlive the decoder.
    explicit SourceDecoder(const DetectableSet& set) : set_(set) {}

    // Appends to out and keeps unfinished bytes in raw_ for the next call. The last call may bring
    // an empty block: with atEnd set it still settles what was kept.
    void Decode(std::string_view block, bool atEnd, std::u32string& out) {
        raw_.append(block);
        const auto* in = reinterpret_cast<const std::uint8_t*>(raw_.data());
        std::size_t at = 0;
        if (set_.Form == TextForm::Bytes) {
            for (; at < raw_.size(); ++at) {
                const char32_t c = set_.Decode[in[at]];
                out.push_back(c == kNoCharacter ? text::kReplacementCharacter : c);
            }
        } else if (set_.Form == TextForm::Utf8) {
            at = SkipMark(atEnd, "\xEF\xBB\xBF");
            while (at < raw_.size()) {
                const auto step = text::ReadUtf8(in + at, raw_.size() - at, atEnd);
                // No length means that the sequence goes on in the next block; its bytes stay in
                // raw_.
                if (step.Length == 0) break;
                out.push_back(step.WellFormed ? step.Scalar : text::kReplacementCharacter);
                at += step.Length;
            }
        } else {
            at = DecodeUtf16(atEnd, out);
        }
        raw_.erase(0, at);
        // Bytes that never became a character, such as the odd last byte of a UTF-16 text, give
        // one U+FFFD together.
        if (atEnd && !raw_.empty()) out.push_back(text::kReplacementCharacter);
        if (atEnd) raw_.clear();
    }

private:
    // Where the text begins: after the mark when the first bytes are it.
    std::size_t SkipMark(bool atEnd, std::string_view mark) {
        if (started_) return 0;
        // Too few bytes to tell: EF BB may still become the mark, so nothing is settled yet, while
        // a first byte of 41 rules the mark out at once.
        if (raw_.size() < mark.size() && !atEnd && std::string_view(mark).starts_with(raw_)) return 0;
        started_ = true;
        return raw_.starts_with(mark) ? mark.size() : 0;
    }

    std::size_t DecodeUtf16(bool atEnd, std::u32string& out) {
        std::size_t at = 0;
        if (!started_) {
            if (raw_.size() < 2 && !atEnd) return 0;
            started_ = true;
            // Without a mark, or with FF FE, the order stays low byte first.
            if (raw_.starts_with("\xFE\xFF")) order_ = text::UnitOrder::HighByteFirst;
            if (raw_.starts_with("\xFF\xFE") || raw_.starts_with("\xFE\xFF")) at = 2;
        }
        const auto* in = reinterpret_cast<const std::uint8_t*>(raw_.data());
        while (at + 1 < raw_.size()) {
            const std::uint32_t unit = text::UnitAt(in + at, 0, order_);
            if (text::IsHighSurrogate(unit)) {
                // The second half of a pair may be in the next block. At the end of the text there
                // is none, so low becomes 0 and the half is malformed.
                if (at + 3 >= raw_.size() && !atEnd) break;
                const std::uint32_t low = at + 3 < raw_.size() ? text::UnitAt(in + at + 2, 0, order_) : 0;
                if (text::IsLowSurrogate(low)) {
                    out.push_back(text::CombineSurrogates(unit, low));
                    at += 4;
                    continue;
                }
            }
            // A lone surrogate uses up its own two bytes and no more, so the unit after it is
            // still read: D83D 0041 gives U+FFFD and then A.
            out.push_back(text::IsSurrogate(unit) ? text::kReplacementCharacter : unit);
            at += 2;
        }
        return at;
    }

    const DetectableSet& set_;
    std::string raw_;
    bool started_ = false;
    text::UnitOrder order_ = text::UnitOrder::LowByteFirst;
};

// The source's text with the plan undone, in UTF-8 or in UNICODE behind its mark.
class RepairedText final : public FileHandle {
public:
    // The set, search, plan and count are kept by reference and must outlive this handle.
    RepairedText(FileHandlePtr source, const DetectableSet& sourceSet, const MojibakeSearch& search,
                 const RepairPlan& plan, bool asUtf16, RepairCount& count)
        : source_(std::move(source)), decoder_(sourceSet), search_(search), plan_(plan), asUtf16_(asUtf16),
          count_(count) {}

    // The repaired length is unknown until all is read, and the text can be read forwards only.
    std::optional<std::uint64_t> Size() override { return std::nullopt; }
    bool Seek(std::uint64_t) override { return false; }
    std::optional<std::size_t> WriteSome(const void*, std::size_t) override { return std::nullopt; }
    bool Sync() override { return false; }
    std::string FailureReason() const override { return source_->FailureReason(); }

    std::optional<std::size_t> ReadSome(void* buffer, std::size_t count) override {
        // A block without a cutting place adds to pending_ but gives no output. Returning 0 then
        // would look like the end of the file, so reading goes on until there are bytes or the
        // source has ended.
        while (at_ == out_.size() && !ended_) {
            out_.clear();
            at_ = 0;
            if (!Fill()) return std::nullopt;
        }
        const std::size_t given = std::min(count, out_.size() - at_);
        std::copy_n(out_.data() + at_, given, static_cast<char*>(buffer));
        at_ += given;
        return given;
    }

private:
    bool Fill() {
        block_.resize(kReadBlock);
        const auto read = source_->ReadSome(block_.data(), block_.size());
        if (!read) return false;
        // An empty read is the end: the decoder is flushed and everything pending is repaired
        // without looking for a cut.
        ended_ = *read == 0;
        decoder_.Decode(std::string_view(block_).substr(0, *read), ended_, pending_);
        const std::size_t cut = ended_ ? pending_.size() : CutPlace();
        Repair(std::u32string_view(pending_).substr(0, cut));
        // Erased after Repair, whose argument is a view into pending_.
        pending_.erase(0, cut);
        return true;
    }

    // After the last line end (or, for a whole-text repair, the last ASCII character, which
    // every step keeps as it is); nothing when there is none, unless the stretch is too long.
    std::size_t CutPlace() const {
        // The result counts the character found: by line, "ab\ncd" gives 3 and leaves "cd"
        // pending.
        for (std::size_t i = pending_.size(); i > 0; --i) {
            const char32_t c = pending_[i - 1];
            if (c == U'\n' || (!plan_.ByLine && c < 0x80)) return i;
        }
        return pending_.size() >= kLongestStretch ? pending_.size() : 0;
    }

    void Repair(std::u32string_view text) {
        if (text.empty()) return;
        if (!plan_.ByLine) {
            if (const auto whole = search_.Undo(text, plan_.Chains.front(), undoing_)) return Write(*whole);
        }
        // By line; or a whole-text repair that is not exact on this stretch: its lines that are.
        for (std::size_t start = 0; start < text.size();) {
            // Each line keeps its line end. In "ab\ncd" the first line ends at 3; the second finds
            // no line end, so the minimum picks the last index, 4, and the line ends at 5.
            const std::size_t end = std::min(text.find(U'\n', start), text.size() - 1) + 1;
            RepairLine(text.substr(start, end - start));
            start = end;
        }
    }

    void RepairLine(std::u32string_view line) {
        // A pure ASCII line goes out as it is, without a search.
        if (HasBeyondAscii(line)) {
            for (const auto& chain : plan_.Chains) {
                const auto repaired = search_.Undo(line, chain, undoing_);
                if (!repaired) continue;
                // By line, an exact undo is not enough: the search must also find the line better
                // for it. A whole-text plan that fell back to lines takes the first exact undo and
                // counts nothing.
                if (plan_.ByLine && !search_.RepairsLine(line, *repaired)) continue;
                if (plan_.ByLine) ++count_.Lines;
                return Write(*repaired);
            }
        }
        Write(line);
    }

    void Write(std::u32string_view text) {
        std::uint8_t buffer[4];
        // The mark goes before the first text written; a source without text gets none, as Repair
        // returns early.
        if (asUtf16_ && !markWritten_) {
            out_ += "\xFF\xFE";
            markWritten_ = true;
        }
        for (char32_t c : text) {
            if (!asUtf16_) {
                out_.append(reinterpret_cast<const char*>(buffer), text::PutUtf8(buffer, c));
                continue;
            }
            // Above U+FFFF a pair is needed: U+1F600 less 10000 is F600, whose upper bits 3D give
            // D83D and lower ten bits 200 give DE00.
            if (c >= 0x10000) {
                c -= 0x10000;
                text::PutUnit(buffer, 0xD800 + (c >> 10));
                text::PutUnit(buffer + 2, 0xDC00 + (c & 0x3FF));
                out_.append(reinterpret_cast<const char*>(buffer), 4);
                continue;
            }
            text::PutUnit(buffer, c);
            out_.append(reinterpret_cast<const char*>(buffer), 2);
        }
    }

    FileHandlePtr source_;
    SourceDecoder decoder_;
    const MojibakeSearch& search_;
    const RepairPlan& plan_;
    bool asUtf16_ = false;
    RepairCount& count_;
    std::string block_;
    // Decoded characters that are not repaired yet, waiting for a place to cut.
    std::u32string pending_;
    MojibakeSearch::UndoBuffers undoing_;
    std::string out_;
    // How many bytes of out_ have been handed to the reader; out_ is refilled once all of them
    // have.
    std::size_t at_ = 0;
    bool ended_ = false;
    bool markWritten_ = false;
};

// Built by appending: GCC 12 at -O3 warns falsely (-Wrestrict) about "literal" + string.
std::string StepsUndone(std::size_t steps) {
    std::string text = "(";
    text += std::to_string(steps);
    text += steps == 1 ? " step" : " steps";
    text += " undone)";
    return text;
}

}  // namespace

std::u32string RepairSampleText(std::string_view sample, const DetectableSet& source) {
    std::u32string text = ReadSampleAs(sample, AsMojibakeIsRead(source));
    // Undefined codes become U+FFFD, as SourceDecoder makes them.
    for (auto& c : text) {
        if (c == kNoCharacter) c = text::kReplacementCharacter;
    }
    // A sample of full size counts as cut from a longer file. If it has no line end at all, it is
    // kept whole.
    if (sample.size() >= kDetectionSampleSize) {
        const auto lineEnd = text.rfind(U'\n');
        if (lineEnd != std::u32string::npos) text.resize(lineEnd + 1);
    }
    return text;
}

std::optional<RepairPlan> PlanRepair(const MojibakeSearch& search, std::u32string_view sampleText) {
    const auto whole = search.Find(sampleText);
    // A whole-text chain through UTF-8 wins outright; any other whole-text chain has to wait until
    // the search by line has found nothing.
    if (whole && search.PassesUtf8(whole->Chain)) return RepairPlan{false, {whole->Chain}, 0};
    // Lines of UTF-8 read in a page beside lines of clean text: no chain through UTF-8 fits the
    // whole text, but one between 8-bit pages may, turning both into something else ("nÃºmero"
    // into "n√∫mero"); the lines are repaired, the rest left alone.
    auto lines = search.FindByLine(sampleText);
    if (!lines.Lines.empty()) return RepairPlan{true, std::move(lines.Chains), lines.Lines.size()};
    if (whole) return RepairPlan{false, {whole->Chain}, 0};
    return std::nullopt;
}

// Spells out the first chain, so the plan must hold at least one chain with at least one step.
std::string DescribeRepair(const RepairPlan& plan, const std::function<std::string(std::size_t)>& name) {
    const MisreadingChain& chain = plan.Chains.front();
    std::string text = name(chain.front().Written) + " text that had been read as " + name(chain.front().Read);
    for (std::size_t i = 1; i < chain.size(); ++i) {
        // A step equal to the one before is not named again, but the number of steps at the end
        // still includes it.
        if (chain[i] == chain[i - 1]) continue;
        text += ", then as ";
        text += name(chain[i].Written);
        text += " read as ";
        text += name(chain[i].Read);
    }
    text += ' ';
    text += StepsUndone(chain.size());
    if (plan.Chains.size() > 1) text += ", and other mis-readings";
    return text;
}

CharSet RepairedTextSet(const CharSet& destination) {
    if (destination.Form == TextForm::Utf8) return CharSet{std::string(kUnicodeSetName), TextForm::Utf16, {}};
    return CharSet{std::string(kUtf8SetName), TextForm::Utf8, {}};
}

// The search and the count are kept by reference and must outlive this object. Any handed-on set
// that is not UTF-16 makes the text come out as UTF-8.
RepairingFileSystem::RepairingFileSystem(FileSystem& files, std::string source, DetectableSet sourceSet,
                                         const MojibakeSearch& search, RepairPlan plan, const CharSet& handedOnSet,
                                         RepairCount& count)
    : ForwardingFileSystem(files), source_(std::move(source)), sourceSet_(AsMojibakeIsRead(std::move(sourceSet))), search_(search),
      plan_(std::move(plan)), handedOnAsUnicode_(handedOnSet.Form == TextForm::Utf16), count_(count) {}

FileHandlePtr RepairingFileSystem::OpenForReading(const std::string& path) {
    auto file = Below().OpenForReading(path);
    // Paths are compared as text, so the source must be opened under the very name given to the
    // constructor. A failed open is passed on as it is.
    if (!file || path != source_) return file;
    // The handle refers to this object's set and plan, so the file system must live as long as the
    // handle is read.
    return std::make_unique<RepairedText>(std::move(file), sourceSet_, search_, plan_,
                                          handedOnAsUnicode_, count_);
}

}  // namespace vkt
