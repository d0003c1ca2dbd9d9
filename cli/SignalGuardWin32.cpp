// How the guard learns of a stop on Windows: the console's control events. Ctrl+C ends the
// program with 128 + SIGINT, Ctrl+Break with 128 + SIGBREAK, closing the console, logging off
// and shutting down with 128 + SIGTERM.
#include "cli/SignalGuard.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#undef DeleteFile

#include <atomic>
#include <csignal>
#include <cstdlib>

#include "io/WideText.h"

namespace vkt {
namespace {

// The one piece of process-wide state here: Windows calls the control handler, registered
// for the whole process, on a thread of its own; the handler passes the event on to the
// guard's waiting thread, which may lock the run's state like any other thread.
HANDLE stopEvent = nullptr;
std::atomic<int> stopSignal{SIGTERM};
std::atomic<bool> stopRequested{false};

BOOL WINAPI OnConsoleControl(DWORD event) {
    stopSignal = event == CTRL_C_EVENT ? SIGINT : event == CTRL_BREAK_EVENT ? SIGBREAK : SIGTERM;
    stopRequested = true;
    ::SetEvent(stopEvent);
    // The waiting thread removes the run's files and ends the process; Windows must not end
    // it before, as it would when the handler returned.
    ::Sleep(INFINITE);
    return TRUE;
}

}  // namespace

SignalGuard::SignalGuard(FileSystem& files) : ForwardingFileSystem(files) {
    stopEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!stopEvent || !::SetConsoleCtrlHandler(OnConsoleControl, TRUE)) return;
    const auto start = [](void* self) -> void* {
        static_cast<SignalGuard*>(self)->WaitForSignal();
        return nullptr;
    };
    waiting_ = pthread_create(&waiter_, nullptr, start, this) == 0;
    if (!waiting_) ::SetConsoleCtrlHandler(OnConsoleControl, FALSE);
}

SignalGuard::~SignalGuard() {
    Finish();
    if (stopEvent) ::CloseHandle(stopEvent);
    stopEvent = nullptr;
}

int SignalGuard::Finish() {
    if (!waiting_) return stoppedBy_;
    ::SetConsoleCtrlHandler(OnConsoleControl, FALSE);
    {
        std::lock_guard lock(mutex_);
        finished_ = true;
        if (committed_.owns_lock()) committed_.unlock();
    }
    ::SetEvent(stopEvent);
    pthread_join(waiter_, nullptr);
    waiting_ = false;
    if (stopRequested) stoppedBy_ = stopSignal;
    return stoppedBy_;
}

void SignalGuard::WaitForSignal() {
    ::WaitForSingleObject(stopEvent, INFINITE);
    std::lock_guard lock(mutex_);
    if (finished_) return;
    for (const auto& name : madeByRun_) ::DeleteFileW(WideFromUtf8(name).c_str());
    std::_Exit(128 + stopSignal);
}

}  // namespace vkt
