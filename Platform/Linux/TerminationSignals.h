#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

namespace corvelle {

// Turns SIGTERM, SIGINT and SIGHUP into a call on the GUI thread: the handler only writes the signal's number
// into a socket pair, and a notifier on the other end runs the callback from the event loop. One per process.
class TerminationSignals : public QObject {
    Q_OBJECT

public:
    explicit TerminationSignals(std::function<void()> onSignal, QObject* parent = nullptr);
    // Puts the default handlers back.
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // False when the socket pair or a handler could not be installed.
    bool isInstalled() const { return notifier_ != nullptr; }

private:
    void drain();

    std::function<void()> onSignal_;
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace corvelle
