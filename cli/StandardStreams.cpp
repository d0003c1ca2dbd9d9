/*
 * Requests that concern the two stream names are answered here: reading, writing and stamps reach
 * the process's own streams, while operations that need a real directory entry are refused. Input
 * passes through ReplayedInput handles, which share one InputReplay per source, so that a second
 * handle starts with the bytes the first one kept. Pipes and devices opened by name get the same
 * treatment through named_. Each check by IsStream also records whether a stream was concerned,
 * which decides what the failure queries report afterwards.
 */
#include "cli/StandardStreams.h"

#include <algorithm>
#include <cstring>

namespace vkt {
namespace {

// Standard input read from the start: first what was kept, then, while there is room, bytes
// read and kept, then the rest straight from the stream.
class ReplayedInput final : public FileHandle {
public:
    // The handle borrows the replay and has only its own offset, so it must not outlive the
    // StandardStreams that holds the replay.
    explicit ReplayedInput(InputReplay& replay) : replay_(replay) {}

    std::optional<std::uint64_t> Size() override { return replay_.Input->Size(); }
    bool Seek(std::uint64_t) override { return false; }
    // A call serves either kept bytes or new ones, never both, so it may return less than asked
    // before the end. Bytes past the limit are not kept: a handle opened after they were read
    // cannot get them again.
    std::optional<std::size_t> ReadSome(void* buffer, std::size_t count) override {
        if (offset_ < replay_.Kept.size()) return Replay(buffer, count);
        // The end is remembered for later handles too, so the stream is not asked again; a
        // terminal could otherwise wait for more input.
        if (replay_.Ended) return 0;
        const bool keep = offset_ < replay_.Limit;
        // Clipping the request keeps Kept within the limit: with a limit of 10, 4 bytes kept and
        // 100 asked for, 6 are read and stored, and the next call reads straight from the stream.
        if (keep) count = std::min(count, replay_.Limit - offset_);
        const auto got = replay_.Input->ReadSome(buffer, count);
        if (!got) return got;
        if (*got == 0) replay_.Ended = true;
        if (keep) replay_.Kept.append(static_cast<const char*>(buffer), *got);
        offset_ += *got;
        return got;
    }
    std::optional<std::size_t> WriteSome(const void*, std::size_t) override { return std::nullopt; }
    bool Sync() override { return true; }
    std::string FailureReason() const override { return replay_.Input->FailureReason(); }

private:
    std::size_t Replay(void* buffer, std::size_t count) {
        // ReadSome calls this only while offset_ is below the kept size, so the subtraction cannot
        // wrap.
        const std::size_t length = std::min(count, replay_.Kept.size() - offset_);
        std::memcpy(buffer, replay_.Kept.data() + offset_, length);
        offset_ += length;
        return length;
    }

    InputReplay& replay_;
    std::size_t offset_ = 0;
};

}  // namespace

bool IsStandardStream(const std::string& argument) { return argument == "-"; }

std::string ApartFromTheStreams(const std::string& argument) {
    const bool taken = argument == kStandardInputName || argument == kStandardOutputName;
    return taken ? "./" + argument : argument;
}

std::string SourceNameOf(const std::string& argument) {
    return IsStandardStream(argument) ? kStandardInputName : argument;
}

std::string DestinationNameOf(const std::string& argument) {
    return IsStandardStream(argument) ? kStandardOutputName : argument;
}

StandardStreams::StandardStreams(FileSystem& files, std::size_t replayLimit) : ForwardingFileSystem(files) {
    input_.Input = StandardInput();
    input_.Limit = replayLimit;
}

bool StandardStreams::IsNamedStream(const std::string& path) {
    // A name opened once stays a stream for the run, whatever its stamp would now say.
    if (named_.contains(path)) return true;
    const auto stamp = Below().StampOf(path);
    return stamp && !stamp->Regular && !stamp->Folder;
}

bool StandardStreams::IsStream(const std::string& path) {
    // Callers that test two names stop at the first stream, so the flag stays true for the name
    // that caused the refusal.
    lastOnStream_ = path == kStandardInputName || path == kStandardOutputName;
    return lastOnStream_;
}

bool StandardStreams::FileExists(const std::string& path) {
    if (IsStream(path)) return path == kStandardInputName;
    // The file system's answer comes last, so that its reason stands for a name that fails.
    return IsNamedStream(path) || Below().FileExists(path);
}

bool StandardStreams::DeleteFile(const std::string& path) { return !IsStream(path) && Below().DeleteFile(path); }

bool StandardStreams::RenameFile(const std::string& from, const std::string& to) {
    return !IsStream(from) && !IsStream(to) && Below().RenameFile(from, to);
}

FileHandlePtr StandardStreams::OpenForReading(const std::string& path) {
    if (IsStream(path)) {
        if (path != kStandardInputName) return nullptr;
        return std::make_unique<ReplayedInput>(input_);
    }
    if (!IsNamedStream(path)) return Below().OpenForReading(path);
    auto found = named_.find(path);
    if (found == named_.end()) {
        auto input = Below().OpenForReading(path);
        if (!input) return nullptr;
        // Only a successful open is recorded, so a failed one is tried afresh next time. Map
        // entries do not move when others are added, which keeps the references held by earlier
        // handles valid. The limit is the one set for standard input.
        found = named_.emplace(path, InputReplay{std::move(input), {}, input_.Limit, false}).first;
    }
    return std::make_unique<ReplayedInput>(found->second);
}

FileHandlePtr StandardStreams::Create(const std::string& path) {
    if (!IsStream(path)) return Below().Create(path);
    return path == kStandardOutputName ? StandardOutput() : nullptr;
}

bool StandardStreams::MayWrite(const std::string& path) { return !IsStream(path) && Below().MayWrite(path); }

std::optional<TemporaryFile> StandardStreams::CreateTemporaryBeside(const std::string& path) {
    if (IsStream(path)) return std::nullopt;
    return Below().CreateTemporaryBeside(path);
}

bool StandardStreams::CopyPermissions(const std::string& model, const std::string& file) {
    return !IsStream(model) && !IsStream(file) && Below().CopyPermissions(model, file);
}

bool StandardStreams::GiveNewFilePermissions(const std::string& model, const std::string& file) {
    const bool fromInput = model == kStandardInputName;
    // Standard input is no file to copy permissions from, so an empty model goes below in its
    // place. Only the target is tested with IsStream, so a failure below still reports its own
    // reason.
    return !IsStream(file) && Below().GiveNewFilePermissions(fromInput ? std::string{} : model, file);
}

FileHandlePtr StandardStreams::OpenForWritingOnly(const std::string& path) {
    if (!IsStream(path)) return Below().OpenForWritingOnly(path);
    return path == kStandardOutputName ? StandardOutput() : nullptr;
}

std::optional<FileStamp> StandardStreams::StampOf(const std::string& path) {
    if (!IsStream(path)) return Below().StampOf(path);
    return (path == kStandardInputName ? StandardInput() : StandardOutput())->Stamp();
}

bool StandardStreams::IsOtherThanFile(const std::string& path) { return IsStream(path) || Below().IsOtherThanFile(path); }

bool StandardStreams::ReplaceFile(const std::string& from, const std::string& to) {
    return !IsStream(from) && !IsStream(to) && Below().ReplaceFile(from, to);
}

bool StandardStreams::LinkOrMove(const std::string& path, const std::string& to) {
    return !IsStream(path) && !IsStream(to) && Below().LinkOrMove(path, to);
}

std::optional<std::string> StandardStreams::ResolveLink(const std::string& path) {
    if (IsStream(path)) return path;
    return Below().ResolveLink(path);
}

bool StandardStreams::SameFile(const std::string& a, const std::string& b) {
    // A stream name counts as the same file as nothing, not even itself.
    return !IsStream(a) && !IsStream(b) && Below().SameFile(a, b);
}

bool StandardStreams::WriteFileAtomically(const std::string& path, const std::string& content) {
    return !IsStream(path) && Below().WriteFileAtomically(path, content);
}

std::string StandardStreams::FailureReason() const {
    // A refusal made here never reached the file system below, whose reason could belong to an
    // earlier operation, so the text is empty.
    return lastOnStream_ ? std::string{} : Below().FailureReason();
}

bool StandardStreams::FailureHeldOpen() const { return !lastOnStream_ && Below().FailureHeldOpen(); }

}  // namespace vkt
