// A file system that passes every operation to another one below it. Decorators (the standard
// streams, the signal guard, repair's repaired source, the tests' faulty file system) derive
// from it and override only the operations they change.
#pragma once

#include <memory>
#include <utility>

#include "io/FileSystem.h"

namespace vkt {

class ForwardingFileSystem : public FileSystem {
public:
    explicit ForwardingFileSystem(FileSystem& below) : below_(below) {}
    // Owns the file system below.
    explicit ForwardingFileSystem(std::unique_ptr<FileSystem> below) : owned_(std::move(below)), below_(*owned_) {}

    bool FileExists(const std::string& path) override { return below_.FileExists(path); }
    bool DeleteFile(const std::string& path) override { return below_.DeleteFile(path); }
    bool RenameFile(const std::string& from, const std::string& to) override { return below_.RenameFile(from, to); }
    FileHandlePtr OpenForReading(const std::string& path) override { return below_.OpenForReading(path); }
    FileHandlePtr Create(const std::string& path) override { return below_.Create(path); }
    bool MayWrite(const std::string& path) override { return below_.MayWrite(path); }
    std::optional<TemporaryFile> CreateTemporaryBeside(const std::string& path) override {
        return below_.CreateTemporaryBeside(path);
    }
    bool CopyPermissions(const std::string& model, const std::string& file) override {
        return below_.CopyPermissions(model, file);
    }
    bool GiveNewFilePermissions(const std::string& model, const std::string& file) override {
        return below_.GiveNewFilePermissions(model, file);
    }
    FileHandlePtr OpenForWritingOnly(const std::string& path) override { return below_.OpenForWritingOnly(path); }
    std::optional<FileStamp> StampOf(const std::string& path) override { return below_.StampOf(path); }
    std::vector<std::string> NamesBeginning(const std::string& folder, const std::string& prefix) override {
        return below_.NamesBeginning(folder, prefix);
    }
    bool IsOtherThanFile(const std::string& path) override { return below_.IsOtherThanFile(path); }
    bool ReplaceFile(const std::string& from, const std::string& to) override { return below_.ReplaceFile(from, to); }
    bool LinkOrMove(const std::string& path, const std::string& to) override { return below_.LinkOrMove(path, to); }
    bool FlushFiles(const std::vector<std::string>& paths) override { return below_.FlushFiles(paths); }
    bool FlushFolders(const std::vector<std::string>& paths) override { return below_.FlushFolders(paths); }
    std::optional<std::string> ResolveLink(const std::string& path) override { return below_.ResolveLink(path); }
    bool SameFile(const std::string& a, const std::string& b) override { return below_.SameFile(a, b); }
    std::vector<std::string> ListFiles(const std::string& folder, const std::string& extension) override {
        return below_.ListFiles(folder, extension);
    }
    bool WriteFileAtomically(const std::string& path, const std::string& content) override {
        return below_.WriteFileAtomically(path, content);
    }
    std::string CurrentDirectory() override { return below_.CurrentDirectory(); }
    std::string FailureReason() const override { return below_.FailureReason(); }
    bool FailureHeldOpen() const override { return below_.FailureHeldOpen(); }

protected:
    FileSystem& Below() const { return below_; }

private:
    std::unique_ptr<FileSystem> owned_;
    FileSystem& below_;
};

}  // namespace vkt
