// How the guard learns of a stop on Linux: the three signals, taken by sigwait.
#include "cli/SignalGuard.h"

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

// The value that the guard's end sends along, so that its waiting thread tells it from a stop.
constexpr int kGuardsEnd = 0x766b74;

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

SignalGuard::~SignalGuard() { Finish(); }

int SignalGuard::Finish() {
    if (!waiting_) return stoppedBy_;
    {
        std::lock_guard lock(mutex_);
        finished_ = true;
        if (committed_.owns_lock()) committed_.unlock();
    }
    pthread_sigqueue(waiter_, SIGTERM, sigval{.sival_int = kGuardsEnd});
    pthread_join(waiter_, nullptr);
    waiting_ = false;
    return stoppedBy_;
}

void SignalGuard::WaitForSignal() {
    const sigset_t signals = StopSignals();
    siginfo_t info {};
    int signal = -1;
    while (signal < 0) signal = sigwaitinfo(&signals, &info);
    std::lock_guard lock(mutex_);
    // The guard's own end wakes this thread; a stop that came while the run put its files in
    // place still ends the program, now that they are all in place.
    if (finished_) {
        const bool guardsEnd =
            info.si_code == SI_QUEUE && info.si_pid == ::getpid() && info.si_value.sival_int == kGuardsEnd;
        if (!guardsEnd) stoppedBy_ = signal;
        return;
    }
    for (const auto& name : madeByRun_) ::unlink(name.c_str());
    ::_exit(128 + signal);
}

}  // namespace vkt
