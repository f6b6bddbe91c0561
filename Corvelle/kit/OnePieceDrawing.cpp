/*
 * Counts the drawings the pool accepts and has wait() take one semaphore permit for each; a
 * drawing run on the caller's thread is finished on return and is not counted.
 */
#include "kit/OnePieceDrawing.h"

#include <QThread>
#include <QThreadPool>

namespace corvelle {

void OnePieceDrawings::start(const std::function<void()>& draw) {
    QThreadPool* pool = QThreadPool::globalInstance();
    if (!pool->contains(QThread::currentThread()) && pool->tryStart([this, draw] {
            draw();
            done_.release();
        })) {
        ++running_;
        return;
    }
    draw();
}

void OnePieceDrawings::wait() {
    done_.acquire(running_);
    running_ = 0;
}

} // namespace corvelle
