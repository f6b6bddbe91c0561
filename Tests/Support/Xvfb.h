#pragma once

#include <QString>

#include <sys/types.h>

namespace corvelle::test {

// An X server of the test process's own on a free display, named in DISPLAY while it runs. It also ends when
// its last client disconnects, so a crashed test leaves no server behind.
class Xvfb {
public:
    Xvfb();
    ~Xvfb();
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;

    bool isRunning() const { return pid_ > 0 && !display_.isEmpty(); }
    // ":N"; empty when the server did not start.
    QString display() const { return display_; }

private:
    pid_t pid_ = -1;
    QString display_;
};

} // namespace corvelle::test
