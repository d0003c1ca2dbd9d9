// Work the window must not wait for (reading a source file, loading every code table, the
// search for mis-read text) runs on a thread of its own, one piece after another; what it
// gives back is applied on the window's thread, where the window's state lives.
#pragma once

#include <functional>

#include "io/FileSystem.h"

namespace vkt {

class BackgroundWork {
public:
    // Runs on the window's thread; it holds the work's result.
    using Finish = std::function<void()>;
    // Runs off the window's thread, on the files given, which are the work's own: it touches
    // nothing the window's thread uses, only what it was given (copies, or data no thread
    // changes).
    using Work = std::function<Finish(FileSystem& files)>;

    virtual ~BackgroundWork() = default;
    // Queues the work. Its Finish runs on the window's thread once the window handles its
    // events again, unless the window is gone by then.
    virtual void Start(Work work) = 0;
};

}  // namespace vkt
