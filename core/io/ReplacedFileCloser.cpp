#include "io/ReplacedFileCloser.h"

#include <signal.h>
#include <unistd.h>

#include <system_error>

namespace vkt {

ReplacedFileCloser::~ReplacedFileCloser() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    waiting_.notify_one();
    if (worker_.joinable()) worker_.join();
}

void ReplacedFileCloser::Close(int fd) {
    if (!worker_.joinable() && !StartWorker()) {
        ::close(fd);  // no thread to be had: the freeing is waited for here
        return;
    }
    bool enough = false;
    {
        std::lock_guard lock(mutex_);
        open_.push_back(fd);
        enough = open_.size() >= kFilesPerWaking;
    }
    if (enough) waiting_.notify_one();
}

// The thread starts with every signal blocked: signals are for the threads that own the run,
// and a stop delivered here would end the program without the run's cleanup.
bool ReplacedFileCloser::StartWorker() {
    sigset_t all, previous;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &previous);
    bool started = true;
    try {
        worker_ = std::thread([this] { CloseUntilStopped(); });
    } catch (const std::system_error&) {
        started = false;
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return started;
}

void ReplacedFileCloser::CloseUntilStopped() {
    std::vector<int> closing;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            waiting_.wait(lock, [this] { return stopping_ || !open_.empty(); });
            if (open_.empty()) return;
            closing.swap(open_);
        }
        for (const int fd : closing) ::close(fd);
        closing.clear();
    }
}

}  // namespace vkt
