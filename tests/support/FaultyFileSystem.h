// The real file system with faults put in on request: files the user may not write, refused
// deletes, renames and replacements, and files whose reads or writes fail after a number of bytes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "io/ForwardingFileSystem.h"

namespace vkt::test {

class FaultyFileSystem : public ForwardingFileSystem {
public:
    FaultyFileSystem();

    // The user may not write these names, as for a read-only file.
    std::set<std::string> ReadOnlyNames;
    // The user may not read these files: opening them fails with "Permission denied", which
    // stays the reason until the next open or existence test.
    std::set<std::string> UnreadableNames;
    int FailingDeletes = 0;       // the next n deletes fail
    int FailingRenames = 0;       // the next n renames fail
    int FailingReplaces = 0;      // the next n ReplaceFile calls fail
    int FailingLinkOrMoves = 0;   // the next n LinkOrMove calls fail
    bool FailingPermissions = false;  // CopyPermissions and GiveNewFilePermissions fail
    bool FailingFlushes = false;      // FlushFiles fails
    int FlushFilesCalls = 0;          // how often FlushFiles was called
    bool NoSecondNames = false;   // LinkOrMove moves, as on a file system without hard links
    std::optional<std::uint64_t> ReadFailsAfter;   // files opened for reading
    std::optional<std::uint64_t> WriteFailsAfter;  // outputs made by Create and CreateTemporaryBeside
    // Called after the given number of bytes were written to an output, e.g. to change the
    // source while it is converted.
    std::uint64_t CallbackAfterWritten = 0;
    std::function<void()> OnWritten;

    bool FileExists(const std::string& path) override;
    bool DeleteFile(const std::string& path) override;
    bool RenameFile(const std::string& from, const std::string& to) override;
    FileHandlePtr OpenForReading(const std::string& path) override;
    FileHandlePtr Create(const std::string& path) override;
    bool MayWrite(const std::string& path) override;
    std::optional<TemporaryFile> CreateTemporaryBeside(const std::string& path) override;
    bool CopyPermissions(const std::string& model, const std::string& file) override;
    bool GiveNewFilePermissions(const std::string& model, const std::string& file) override;
    bool ReplaceFile(const std::string& from, const std::string& to) override;
    bool LinkOrMove(const std::string& path, const std::string& to) override;
    bool FlushFiles(const std::vector<std::string>& paths) override;
    bool WriteFileAtomically(const std::string& path, const std::string& content) override;
    // The real file system's reason for its last operation.
    std::string FailureReason() const override;

private:
    FileHandlePtr WrapOutput(FileHandlePtr handle);
    bool refused_ = false;
};

}  // namespace vkt::test
