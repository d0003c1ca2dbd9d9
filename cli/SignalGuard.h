// vkt-convert stopped by SIGINT, SIGTERM or SIGHUP: the run's own temporary files are
// removed, every other file stays as it was, and the program exits with 128 + the signal.
#pragma once

#include <mutex>
#include <pthread.h>
#include <set>
#include <string>

#include "io/ForwardingFileSystem.h"

namespace vkt {

// The file system of one run, seen through a guard: it notes the files the run makes (its
// temporary files, a destination that did not exist) and takes each step that changes a
// name whole, so that a signal is handled only between two steps. Construct it before any other thread starts: it blocks the three
// signals in the calling thread and waits for them on a thread of its own.
class SignalGuard final : public ForwardingFileSystem {
public:
    explicit SignalGuard(FileSystem& files);
    ~SignalGuard() override;
    SignalGuard(const SignalGuard&) = delete;
    // Ends the watch (the destructor does it too): the signal that came while the run put its
    // files in place, which held it back until they all were, or 0. The caller then stops.
    int Finish();
    SignalGuard& operator=(const SignalGuard&) = delete;

    bool DeleteFile(const std::string& path) override;
    bool RenameFile(const std::string& from, const std::string& to) override;
    FileHandlePtr Create(const std::string& path) override;
    std::optional<TemporaryFile> CreateTemporaryBeside(const std::string& path) override;
    bool CopyPermissions(const std::string& model, const std::string& file) override;
    bool GiveNewFilePermissions(const std::string& model, const std::string& file) override;
    bool ReplaceFile(const std::string& from, const std::string& to) override;
    bool LinkOrMove(const std::string& path, const std::string& to) override;
    bool WriteFileAtomically(const std::string& path, const std::string& content) override;

private:
    void WaitForSignal();
    // A step of the file system below that a signal does not interrupt.
    template <typename Step>
    auto UnderLock(Step step) {
        std::lock_guard lock(mutex_);
        return step(Below());
    }
    // From the first step that puts the output or the backup in place, the run is finished
    // before a signal is handled: it keeps the lock until it ends.
    void Commit(std::unique_lock<std::recursive_mutex> lock);

    // Recursive, since the run keeps it from its commit (see Commit) through its later steps.
    std::recursive_mutex mutex_;
    std::unique_lock<std::recursive_mutex> committed_;
    std::set<std::string> madeByRun_;
    bool finished_ = false;
    pthread_t waiter_{};
    bool waiting_ = false;
    int stoppedBy_ = 0;
};

}  // namespace vkt
