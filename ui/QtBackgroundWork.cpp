/*
 * Work runs on the pool's thread, and its Finish travels to Receiver as a queued event.
 */
#include "ui/QtBackgroundWork.h"

#include <QMetaObject>

namespace vkt {

QtBackgroundWork::QtBackgroundWork() : Files(MakeSystemFileSystem()) { Pool.setMaxThreadCount(1); }

QtBackgroundWork::~QtBackgroundWork() { Stop(); }

void QtBackgroundWork::Start(Work work) {
    Pool.start([this, work = std::move(work)] {
        Finish finish = work(*Files);
        QMetaObject::invokeMethod(&Receiver, std::move(finish), Qt::QueuedConnection);
    });
}

// Discards pieces not yet begun, then waits; a Finish already queued stays with Receiver.
void QtBackgroundWork::Stop() {
    Pool.clear();
    Pool.waitForDone();
}

}  // namespace vkt
