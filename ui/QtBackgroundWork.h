// The window's background work on one thread of a pool of its own: the pieces run one after
// another on the program's own files, each Finish is queued to the window's thread. Destroying
// it waits for the piece that runs and drops every Finish not yet run.
#pragma once

#include <QObject>
#include <QThreadPool>

#include <memory>

#include "window/BackgroundWork.h"

namespace vkt {

class QtBackgroundWork : public BackgroundWork {
public:
    QtBackgroundWork();
    ~QtBackgroundWork() override;
    QtBackgroundWork(const QtBackgroundWork&) = delete;
    QtBackgroundWork& operator=(const QtBackgroundWork&) = delete;

    void Start(Work work) override;
    // Waits until no piece runs or waits.
    void Stop();

private:
    QObject Receiver;  // lives on the window's thread; a Finish is an event for it
    std::unique_ptr<FileSystem> Files;  // used by the pool's one thread only
    QThreadPool Pool;
};

}  // namespace vkt
