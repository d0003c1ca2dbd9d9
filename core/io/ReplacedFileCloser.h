// Replaced files, released on threads of their own. When a rename replaces a file's last
// name, the file system frees that file's blocks before the rename returns, and that costs
// several times the rename itself (more still where the freed blocks are discarded on the
// device, which is waited for). Holding the replaced file open moves the freeing to the moment
// it is closed; closing it here, beside the work that goes on, lets a folder of replacements
// proceed at the speed of the renames.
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
    // A thread is woken for several files at a time, not for each. Closing mostly waits for
    // the device, so a few threads wait side by side.
    static constexpr std::size_t kFilesPerWaking = 8;
    static constexpr std::size_t kThreads = 4;

    bool StartWorkers();
    void CloseUntilStopped();

    std::mutex mutex_;
    std::condition_variable waiting_;
    std::vector<int> open_;
    bool stopping_ = false;
    std::vector<std::thread> workers_;  // started with the first file
};

}  // namespace vkt
