// vkt-convert stopped by SIGINT, SIGTERM or SIGHUP: the run's own temporary files are
// removed, every other file stays as it was, and the program exits with 128 + the signal.
#pragma once

#include <mutex>
#include <pthread.h>
#include <set>
#include <string>

#include "io/FileSystem.h"

namespace vkt {

// The file system of one run, seen through a guard: it notes the files the run makes (its
// temporary files, a destination that did not exist) and takes each step that changes a
// name whole, so that a signal is handled only between two steps. Construct it before any other thread starts: it blocks the three
// signals in the calling thread and waits for them on a thread of its own.
class SignalGuard final : public FileSystem {
public:
    explicit SignalGuard(FileSystem& files);
    ~SignalGuard() override;
    SignalGuard(const SignalGuard&) = delete;
    SignalGuard& operator=(const SignalGuard&) = delete;

    bool FileExists(const std::string& path) override { return files_.FileExists(path); }
    bool DeleteFile(const std::string& path) override;
    bool RenameFile(const std::string& from, const std::string& to) override;
    FileHandlePtr OpenForReading(const std::string& path) override { return files_.OpenForReading(path); }
    FileHandlePtr Create(const std::string& path) override;
    bool MayWrite(const std::string& path) override { return files_.MayWrite(path); }
    std::optional<TemporaryFile> CreateTemporaryBeside(const std::string& path) override;
    bool CopyPermissions(const std::string& model, const std::string& file) override;
    bool ReplaceFile(const std::string& from, const std::string& to) override;
    bool LinkOrMove(const std::string& path, const std::string& to) override;
    std::string ResolveLink(const std::string& path) override { return files_.ResolveLink(path); }
    bool SameFile(const std::string& a, const std::string& b) override { return files_.SameFile(a, b); }
    std::vector<std::string> ListFiles(const std::string& folder, const std::string& extension) override {
        return files_.ListFiles(folder, extension);
    }
    bool WriteFileAtomically(const std::string& path, const std::string& content) override;
    std::string CurrentDirectory() override { return files_.CurrentDirectory(); }
    std::string FailureReason() const override { return files_.FailureReason(); }

private:
    void WaitForSignal();
    // From the first step that puts the output or the backup in place, the run is finished
    // before a signal is handled: it keeps the lock until it ends.
    void Commit(std::unique_lock<std::recursive_mutex> lock);

    FileSystem& files_;
    // Recursive, since the run keeps it from its commit (see Commit) through its later steps.
    std::recursive_mutex mutex_;
    std::unique_lock<std::recursive_mutex> committed_;
    std::set<std::string> madeByRun_;
    bool finished_ = false;
    pthread_t waiter_{};
    bool waiting_ = false;
};

}  // namespace vkt
