// Replaced files, released on a thread of their own. When a rename replaces a file's last
// name, the file system frees that file's blocks before the rename returns, and that costs
// several times the rename itself. Holding the replaced file open moves the freeing to the
// moment it is closed; closing it here, beside the work that goes on, lets a folder of
// replacements proceed at the speed of the renames.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>
#include <vector>

namespace vkt {

class ReplacedFileCloser {
public:
    ReplacedFileCloser() = default;
    ~ReplacedFileCloser();  // closes what is left and waits for it
    ReplacedFileCloser(const ReplacedFileCloser&) = delete;
    ReplacedFileCloser& operator=(const ReplacedFileCloser&) = delete;

    // Takes an open descriptor of a file whose last name is about to be replaced.
    void Close(int fd);

private:
    // The thread is woken for several files at a time, not for each.
    static constexpr std::size_t kFilesPerWaking = 32;

    bool StartWorker();
    void CloseUntilStopped();

    std::mutex mutex_;
    std::condition_variable waiting_;
    std::vector<int> open_;
    bool stopping_ = false;
    std::thread worker_;  // started with the first file
};

}  // namespace vkt
