#pragma once

#include <QSemaphore>

#include <functional>

namespace corvelle {

// Drawings into images, each run on a thread of Qt's global pool while the caller goes on with its own. Qt's
// raster engine splits a large fill across that pool and waits for the slowest part, except on the pool's own
// threads, where it draws in one piece, which is faster for the wheel's full-size gradients. A drawing must
// touch only its own images and painters. Without a free thread it runs at once on the caller's.
class OnePieceDrawings {
public:
    OnePieceDrawings() = default;
    ~OnePieceDrawings() { wait(); }
    OnePieceDrawings(const OnePieceDrawings&) = delete;
    OnePieceDrawings& operator=(const OnePieceDrawings&) = delete;

    void start(const std::function<void()>& draw);
    // Returns once every drawing started is done.
    void wait();

private:
    QSemaphore done_;
    int running_ = 0;
};

} // namespace corvelle
