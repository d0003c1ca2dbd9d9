// The window's background work on one thread of its own: the pieces run one after another on
// the program's own files; each Finish waits here until the window's procedure runs it on
// kWorkDoneMessage, which the thread posts to the window. Stopping waits for the piece that
// runs and drops every piece and Finish not yet run.
#pragma once

#include <windows.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "window/BackgroundWork.h"

namespace vkt {

inline constexpr UINT kWorkDoneMessage = WM_APP + 1;

class Win32BackgroundWork : public BackgroundWork {
public:
    Win32BackgroundWork();
    ~Win32BackgroundWork() override;
    Win32BackgroundWork(const Win32BackgroundWork&) = delete;
    Win32BackgroundWork& operator=(const Win32BackgroundWork&) = delete;

    // The window told of finished work; none before this is set.
    void SetWindow(HWND window) { Window = window; }
    void Start(Work work) override;
    // On kWorkDoneMessage: the Finish of every piece done so far.
    void RunFinished();
    void Stop();

private:
    void Serve();

    std::unique_ptr<FileSystem> Files;  // used by the work's thread only
    std::atomic<HWND> Window = nullptr;
    std::mutex Lock;
    std::condition_variable Wake;
    std::deque<Work> Waiting;
    std::deque<Finish> Finished;
    bool Stopping = false;
    std::thread Thread;
};

}  // namespace vkt
