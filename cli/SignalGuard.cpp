#include "SignalGuard.h"

#include <signal.h>
#include <unistd.h>

namespace vkt {
namespace {

// The signal mask is the one piece of process-wide state here: the three signals are
// blocked in every thread and taken by sigwait on the guard's own thread, which may then
// lock the run's state like any other thread, something a signal handler could never do.
sigset_t StopSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGHUP);
    return signals;
}

}  // namespace

SignalGuard::SignalGuard(FileSystem& files) : files_(files) {
    const sigset_t signals = StopSignals();
    if (pthread_sigmask(SIG_BLOCK, &signals, nullptr) != 0) return;
    const auto start = [](void* self) -> void* {
        static_cast<SignalGuard*>(self)->WaitForSignal();
        return nullptr;
    };
    waiting_ = pthread_create(&waiter_, nullptr, start, this) == 0;
    if (!waiting_) pthread_sigmask(SIG_UNBLOCK, &signals, nullptr);
}

SignalGuard::~SignalGuard() {
    if (!waiting_) return;
    {
        std::lock_guard lock(mutex_);
        finished_ = true;
        if (committed_.owns_lock()) committed_.unlock();
    }
    pthread_kill(waiter_, SIGTERM);
    pthread_join(waiter_, nullptr);
}

void SignalGuard::WaitForSignal() {
    const sigset_t signals = StopSignals();
    int signal = 0;
    while (sigwait(&signals, &signal) != 0) {
    }
    std::lock_guard lock(mutex_);
    if (finished_) return;
    for (const auto& name : madeByRun_) ::unlink(name.c_str());
    ::_exit(128 + signal);
}

bool SignalGuard::DeleteFile(const std::string& path) {
    std::lock_guard lock(mutex_);
    const bool deleted = files_.DeleteFile(path);
    if (deleted) madeByRun_.erase(path);
    return deleted;
}

bool SignalGuard::RenameFile(const std::string& from, const std::string& to) {
    std::lock_guard lock(mutex_);
    return files_.RenameFile(from, to);
}

FileHandlePtr SignalGuard::Create(const std::string& path) {
    std::lock_guard lock(mutex_);
    const bool isNew = !files_.FileExists(path);
    auto file = files_.Create(path);
    if (file && isNew) madeByRun_.insert(path);
    return file;
}

std::optional<TemporaryFile> SignalGuard::CreateTemporaryBeside(const std::string& path) {
    std::lock_guard lock(mutex_);
    auto temporary = files_.CreateTemporaryBeside(path);
    if (temporary) madeByRun_.insert(temporary->Name);
    return temporary;
}

bool SignalGuard::CopyPermissions(const std::string& model, const std::string& file) {
    std::lock_guard lock(mutex_);
    return files_.CopyPermissions(model, file);
}

bool SignalGuard::ReplaceFile(const std::string& from, const std::string& to) {
    std::unique_lock lock(mutex_);
    if (!files_.ReplaceFile(from, to)) return false;
    madeByRun_.erase(from);
    Commit(std::move(lock));
    return true;
}

bool SignalGuard::LinkOrMove(const std::string& path, const std::string& to) {
    std::unique_lock lock(mutex_);
    if (!files_.LinkOrMove(path, to)) return false;
    Commit(std::move(lock));
    return true;
}

void SignalGuard::Commit(std::unique_lock<std::recursive_mutex> lock) {
    if (!committed_.owns_lock()) committed_ = std::move(lock);
}

bool SignalGuard::WriteFileAtomically(const std::string& path, const std::string& content) {
    std::lock_guard lock(mutex_);
    return files_.WriteFileAtomically(path, content);
}

}  // namespace vkt
