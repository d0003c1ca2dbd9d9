// A file system that passes every operation to another one below it. Decorators (the standard
// streams, the signal guard, repair's repaired source, the tests' faulty file system) derive
// from it and override only the operations they change.
#pragma once

#include <memory>
#include <utility>

#include "io/FileSystem.h"

namespace vkt {

// A call reaches a derived class's override only when it arrives through the decorator itself. If
// the file system below carries out one operation by calling another of its own, that inner call
// stays below. A decorator that must catch every way of changing a file therefore has to override
// each of those operations: RenameFile, ReplaceFile and LinkOrMove, for example, are forwarded
// independently of each other.
class ForwardingFileSystem : public FileSystem {
public:
    // The caller keeps ownership here: owned_ stays null, so the file system below must outlive
    // this object.
    explicit ForwardingFileSystem(FileSystem& below) : below_(below) {}
    // Owns the file system below.
    explicit ForwardingFileSystem(std::unique_ptr<FileSystem> below) : owned_(std::move(below)), below_(*owned_) {}

    [[nodiscard]] bool FileExists(const std::string& path) override { return below_.FileExists(path); }
    [[nodiscard]] bool DeleteFile(const std::string& path) override { return below_.DeleteFile(path); }
    [[nodiscard]] bool RenameFile(const std::string& from, const std::string& to) override {
        return below_.RenameFile(from, to);
    }
    // The handle comes straight from the file system below, so later reads through it do not pass
    // through this class. A decorator that changes what is read has to return a handle of its own.
    [[nodiscard]] FileHandlePtr OpenForReading(const std::string& path) override { return below_.OpenForReading(path); }
    [[nodiscard]] FileHandlePtr Create(const std::string& path) override { return below_.Create(path); }
    [[nodiscard]] bool MayWrite(const std::string& path) override { return below_.MayWrite(path); }
    [[nodiscard]] std::optional<TemporaryFile> CreateTemporaryBeside(const std::string& path) override {
        return below_.CreateTemporaryBeside(path);
    }
    [[nodiscard]] bool CopyPermissions(const std::string& model, const std::string& file) override {
        return below_.CopyPermissions(model, file);
    }
    [[nodiscard]] bool GiveNewFilePermissions(const std::string& model, const std::string& file) override {
        return below_.GiveNewFilePermissions(model, file);
    }
    [[nodiscard]] FileHandlePtr OpenForWritingOnly(const std::string& path) override {
        return below_.OpenForWritingOnly(path);
    }
    [[nodiscard]] std::optional<FileStamp> StampOf(const std::string& path) override { return below_.StampOf(path); }
    [[nodiscard]] std::vector<std::string> NamesBeginning(const std::string& folder,
                                                          const std::string& prefix) override {
        return below_.NamesBeginning(folder, prefix);
    }
    [[nodiscard]] bool IsOtherThanFile(const std::string& path) override { return below_.IsOtherThanFile(path); }
    [[nodiscard]] bool ReplaceFile(const std::string& from, const std::string& to) override {
        return below_.ReplaceFile(from, to);
    }
    [[nodiscard]] bool LinkOrMove(const std::string& path, const std::string& to) override {
        return below_.LinkOrMove(path, to);
    }
    [[nodiscard]] bool FlushFiles(const std::vector<std::string>& paths) override { return below_.FlushFiles(paths); }
    [[nodiscard]] bool FlushFolders(const std::vector<std::string>& paths) override {
        return below_.FlushFolders(paths);
    }
    [[nodiscard]] std::optional<std::string> ResolveLink(const std::string& path) override {
        return below_.ResolveLink(path);
    }
    [[nodiscard]] bool SameFile(const std::string& a, const std::string& b) override { return below_.SameFile(a, b); }
    [[nodiscard]] std::vector<std::string> ListFiles(const std::string& folder, const std::string& extension) override {
        return below_.ListFiles(folder, extension);
    }
    // Path and content go down in one call, without passing through this object's Create or
    // ReplaceFile; overriding those two does not affect this operation.
    [[nodiscard]] bool WriteFileAtomically(const std::string& path, const std::string& content) override {
        return below_.WriteFileAtomically(path, content);
    }
    [[nodiscard]] std::string CurrentDirectory() override { return below_.CurrentDirectory(); }
    // The answer describes the file system below. An override that fails by itself, without
    // calling below, needs its own version of this and of FailureHeldOpen, or callers get an
    // answer unrelated to that failure.
    std::string FailureReason() const override { return below_.FailureReason(); }
    bool FailureHeldOpen() const override { return below_.FailureHeldOpen(); }

protected:
    // For overrides that do their own work and then pass the call on. Calling the same operation
    // on this object instead would enter the override again and recurse without end.
    FileSystem& Below() const { return below_; }

private:
    // Must stay declared before below_: members are initialised in declaration order, and the
    // owning constructor binds below_ to *owned_. That constructor dereferences the pointer, so it
    // must not be null.
    std::unique_ptr<FileSystem> owned_;
    FileSystem& below_;
};

}  // namespace vkt
