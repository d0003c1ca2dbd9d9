// How the guard learns of a stop on Linux: the three signals, taken by sigwait.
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

SignalGuard::SignalGuard(FileSystem& files) : ForwardingFileSystem(files) {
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

}  // namespace vkt
