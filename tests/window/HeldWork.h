// The window's background work as a test holds it: nothing runs until the test says so, so
// that a test decides how long a look-up takes and what happens meanwhile.
#pragma once

#include <deque>
#include <utility>

#include "window/BackgroundWork.h"

namespace vkt::test {

class HeldWork : public BackgroundWork {
public:
    explicit HeldWork(FileSystem& files) : files_(files) {}

    void Start(Work work) override { waiting_.push_back(std::move(work)); }

    std::size_t Waiting() const { return waiting_.size(); }
    // The oldest piece runs, then its Finish, as the window's thread would run it; false when
    // nothing waits.
    bool RunNext() {
        if (waiting_.empty()) return false;
        Work work = std::move(waiting_.front());
        waiting_.pop_front();
        work(files_)();
        return true;
    }
    // Until nothing waits, also what a Finish started.
    void RunAll() {
        while (RunNext()) {
        }
    }

private:
    FileSystem& files_;
    std::deque<Work> waiting_;
};

}  // namespace vkt::test
