/*
 * Passes file calls on to the system file system and makes chosen ones fail, as the public fields
 * ask. Operations on whole files are refused before they reach the layer below, so a refused call
 * changes nothing on disk. Streams fail part way instead: an opened handle is wrapped in one that
 * counts the bytes going through it. The limits and the callback are copied into that handle when
 * it is opened, so a test has to set them before the open; later changes reach only later handles.
 */
#include "tests/support/FaultyFileSystem.h"

#include <algorithm>
#include <filesystem>

namespace vkt::test {
namespace {

// Owns the real handle and counts the bytes moved over its whole life, not the position in the
// file, so seeking back does not win back any of the allowance. A limit without a value never
// fails.
class FaultyHandle final : public FileHandle {
public:
    FaultyHandle(FileHandlePtr real, std::optional<std::uint64_t> readLimit, std::optional<std::uint64_t> writeLimit,
                 std::uint64_t callbackAfter, std::function<void()> callback)
        : real_(std::move(real)), readLimit_(readLimit), writeLimit_(writeLimit), callbackAfter_(callbackAfter),
          callback_(std::move(callback)) {}

    std::optional<std::uint64_t> Size() override { return real_->Size(); }
    bool Seek(std::uint64_t offset) override { return real_->Seek(offset); }
    std::optional<std::size_t> ReadSome(void* buffer, std::size_t count) override {
        // With a limit of 10 and reads of 8, the first gives up to 8 bytes, the second is cut to
        // the 2 that are left and the third fails. At the limit the read fails without asking the
        // real handle, even if the file ends just there.
        if (readLimit_) {
            if (read_ >= *readLimit_) return std::nullopt;
            count = std::min<std::size_t>(count, *readLimit_ - read_);
        }
        const auto got = real_->ReadSome(buffer, count);
        if (got) read_ += *got;
        return got;
    }
    std::optional<std::size_t> WriteSome(const void* buffer, std::size_t count) override {
        if (writeLimit_) {
            if (written_ >= *writeLimit_) return std::nullopt;
            count = std::min<std::size_t>(count, *writeLimit_ - written_);
        }
        const auto put = real_->WriteSome(buffer, count);
        if (!put) return put;
        // The callback runs once, on the write that crosses the threshold. With a threshold of 100
        // and writes of 64 bytes the count goes 0, 64, 128, so the second write calls it and the
        // third, starting at 128, does not.
        const std::uint64_t before = written_;
        written_ += *put;
        if (callback_ && before < callbackAfter_ && written_ >= callbackAfter_) callback_();
        return put;
    }
    bool Sync() override { return real_->Sync(); }
    std::string FailureReason() const override { return real_->FailureReason(); }

private:
    FileHandlePtr real_;
    std::optional<std::uint64_t> readLimit_;
    std::optional<std::uint64_t> writeLimit_;
    std::uint64_t callbackAfter_;
    std::function<void()> callback_;
    std::uint64_t read_ = 0;
    std::uint64_t written_ = 0;
};

}  // namespace

FaultyFileSystem::FaultyFileSystem() : ForwardingFileSystem(MakeSystemFileSystem()) {}

bool FaultyFileSystem::FileExists(const std::string& path) {
    // Ends an earlier refusal, so that FailureReason asks the layer below again.
    refused_ = false;
    return Below().FileExists(path);
}

namespace {
// Counts one failure down; true while failures are left.
bool TakeFailure(int& failures) {
    if (failures <= 0) return false;
    --failures;
    return true;
}
}  // namespace

bool FaultyFileSystem::DeleteFile(const std::string& path) {
    // A counted failure is used up by the call it refuses, and the short circuit keeps that call
    // from the layer below. With FailingDeletes at 2, two calls return false and leave the file,
    // and the third deletes it.
    return !TakeFailure(FailingDeletes) && Below().DeleteFile(path);
}

bool FaultyFileSystem::RenameFile(const std::string& from, const std::string& to) {
    return !TakeFailure(FailingRenames) && Below().RenameFile(from, to);
}

bool FaultyFileSystem::ReplaceFile(const std::string& from, const std::string& to) {
    return !TakeFailure(FailingReplaces) && Below().ReplaceFile(from, to);
}

bool FaultyFileSystem::LinkOrMove(const std::string& path, const std::string& to) {
    if (TakeFailure(FailingLinkOrMoves)) return false;
    if (!NoSecondNames) return Below().LinkOrMove(path, to);
    std::error_code error;
    // The overload with an error code reports a failed move as false, like the other operations,
    // instead of throwing.
    std::filesystem::rename(path, to, error);
    return !error;
}

bool FaultyFileSystem::MayWrite(const std::string& path) {
    return !ReadOnlyNames.contains(path) && Below().MayWrite(path);
}

bool FaultyFileSystem::GiveNewFilePermissions(const std::string& model, const std::string& file) {
    return !FailingPermissions && Below().GiveNewFilePermissions(model, file);
}

bool FaultyFileSystem::FlushFiles(const std::vector<std::string>& paths) {
    // Counted before the fault is looked at, so refused flushes count too.
    ++FlushFilesCalls;
    return !FailingFlushes && Below().FlushFiles(paths);
}

bool FaultyFileSystem::CopyPermissions(const std::string& model, const std::string& file) {
    return !FailingPermissions && Below().CopyPermissions(model, file);
}

FileHandlePtr FaultyFileSystem::OpenForReading(const std::string& path) {
    // Set anew by every open, so that an open which is let through also clears an earlier refusal.
    refused_ = UnreadableNames.contains(path);
    if (refused_) return nullptr;
    auto handle = Below().OpenForReading(path);
    if (!handle || !ReadFailsAfter) return handle;
    return std::make_unique<FaultyHandle>(std::move(handle), ReadFailsAfter, std::nullopt, 0, nullptr);
}

// A null handle is passed on as it is, so the caller still sees that the open failed. Without a
// limit or a callback the real handle is used unwrapped.
FileHandlePtr FaultyFileSystem::WrapOutput(FileHandlePtr handle) {
    if (!handle || (!WriteFailsAfter && !OnWritten)) return handle;
    return std::make_unique<FaultyHandle>(std::move(handle), std::nullopt, WriteFailsAfter, CallbackAfterWritten,
                                          OnWritten);
}

FileHandlePtr FaultyFileSystem::Create(const std::string& path) { return WrapOutput(Below().Create(path)); }

std::optional<TemporaryFile> FaultyFileSystem::CreateTemporaryBeside(const std::string& path) {
    auto temporary = Below().CreateTemporaryBeside(path);
    if (temporary) temporary->Handle = WrapOutput(std::move(temporary->Handle));
    return temporary;
}

bool FaultyFileSystem::WriteFileAtomically(const std::string& path, const std::string& content) {
    // There is no handle here to count on, so the whole size is compared beforehand: content of
    // exactly the limit is written, one byte more fails with nothing written.
    if (WriteFailsAfter && content.size() > *WriteFailsAfter) return false;
    return Below().WriteFileAtomically(path, content);
}

std::string FaultyFileSystem::FailureReason() const {
    return refused_ ? "Permission denied" : Below().FailureReason();
}

}  // namespace vkt::test
