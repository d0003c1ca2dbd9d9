#include "io/ReplacedFileCloser.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <system_error>

namespace vkt {

ReplacedFileCloser::~ReplacedFileCloser() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    waiting_.notify_all();
    for (auto& worker : workers_) worker.join();
}

void ReplacedFileCloser::Close(int fd) {
    if (workers_.empty() && !StartWorkers()) {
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

// The threads start with every signal blocked: signals are for the threads that own the run,
// and a stop delivered here would end the program without the run's cleanup.
bool ReplacedFileCloser::StartWorkers() {
    sigset_t all, previous;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &previous);
    try {
        while (workers_.size() < kThreads) workers_.emplace_back([this] { CloseUntilStopped(); });
    } catch (const std::system_error&) {
        // As many as there are.
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return !workers_.empty();
}

void ReplacedFileCloser::CloseUntilStopped() {
    std::vector<int> closing;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            waiting_.wait(lock, [this] { return stopping_ || open_.size() >= kFilesPerWaking; });
            if (open_.empty()) return;
            const auto taken = static_cast<std::ptrdiff_t>(std::min(open_.size(), kFilesPerWaking));
            closing.assign(open_.end() - taken, open_.end());
            open_.erase(open_.end() - taken, open_.end());
        }
        for (const int fd : closing) ::close(fd);
    }
}

}  // namespace vkt
