#include "Linux/TerminationSignals.h"

#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace corvelle {

namespace {

constexpr std::array<int, 3> handledSignals{SIGTERM, SIGINT, SIGHUP};

// Written by the handler, read by the notifier. Both ends are non-blocking: a flood of signals can fill the
// buffer, and one byte pending is enough.
int signalWriteEnd = -1;
int signalReadEnd = -1;

extern "C" void writeSignal(int number) {
    const int saved = errno;
    const char byte = static_cast<char>(number);
    [[maybe_unused]] const ssize_t written = ::write(signalWriteEnd, &byte, 1);
    errno = saved;
}

void restoreDefaults() {
    for (const int number : handledSignals) {
        std::signal(number, SIG_DFL);
    }
}

} // namespace

TerminationSignals::TerminationSignals(std::function<void()> onSignal, QObject* parent)
    : QObject(parent), onSignal_(std::move(onSignal)) {
    int ends[2];
    if (signalWriteEnd >= 0 ||
        ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, ends) != 0) {
        return;
    }
    signalWriteEnd = ends[0];
    signalReadEnd = ends[1];

    struct sigaction action {};
    action.sa_handler = writeSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int number : handledSignals) {
        if (::sigaction(number, &action, nullptr) != 0) {
            restoreDefaults();
            ::close(signalWriteEnd);
            ::close(signalReadEnd);
            signalWriteEnd = signalReadEnd = -1;
            return;
        }
    }
    notifier_ = new QSocketNotifier(signalReadEnd, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::drain);
}

TerminationSignals::~TerminationSignals() {
    if (!notifier_) {
        return;
    }
    restoreDefaults();
    delete notifier_;
    ::close(signalWriteEnd);
    ::close(signalReadEnd);
    signalWriteEnd = signalReadEnd = -1;
}

void TerminationSignals::drain() {
    char buffer[64];
    bool received = false;
    while (::read(signalReadEnd, buffer, sizeof buffer) > 0) {
        received = true;
    }
    if (received && onSignal_) {
        onSignal_();
    }
}

} // namespace corvelle
