/*
 * Queues work for a single thread, which is started by the first Start and sleeps until woken.
 * Results go back through a second queue, emptied by RunFinished on its caller's thread. One mutex
 * guards both queues and the stop flag.
 */
#include "ui/win32/Win32BackgroundWork.h"

#include <utility>

namespace vkt {

Win32BackgroundWork::Win32BackgroundWork() : Files(MakeSystemFileSystem()) {}

Win32BackgroundWork::~Win32BackgroundWork() { Stop(); }

void Win32BackgroundWork::Start(Work work) {
    {
        std::lock_guard<std::mutex> hold(Lock);
        if (Stopping) return;
        Waiting.push_back(std::move(work));
    }
    if (!Thread.joinable()) Thread = std::thread([this] { Serve(); });
    Wake.notify_one();
}

void Win32BackgroundWork::Serve() {
    std::unique_lock<std::mutex> hold(Lock);
    for (;;) {
        Wake.wait(hold, [this] { return Stopping || !Waiting.empty(); });
        if (Stopping) return;
        Work work = std::move(Waiting.front());
        Waiting.pop_front();
        // Unlocked while the piece runs, so that Start and RunFinished need not wait for it.
        hold.unlock();
        Finish finish = work(*Files);
        hold.lock();
        if (Stopping) return;
        Finished.push_back(std::move(finish));
        // Window is read once, so it cannot turn null between the test and the post.
        if (HWND window = Window) PostMessageW(window, kWorkDoneMessage, 0, 0);
    }
}

void Win32BackgroundWork::RunFinished() {
    std::deque<Finish> finished;
    {
        std::lock_guard<std::mutex> hold(Lock);
        finished.swap(Finished);
    }
    // Run without the lock: a Finish that calls Start would otherwise deadlock on it.
    for (Finish& finish : finished) finish();
}

void Win32BackgroundWork::Stop() {
    {
        std::lock_guard<std::mutex> hold(Lock);
        Stopping = true;
        Waiting.clear();
    }
    Wake.notify_one();
    // Not joinable if no work was ever started or an earlier Stop has joined it, so Stop can be
    // repeated.
    if (Thread.joinable()) Thread.join();
    Finished.clear();
}

}  // namespace vkt
