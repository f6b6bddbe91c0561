#pragma once

#include <QProcess>
#include <QString>

namespace corvelle::test {

// A D-Bus daemon of the test's own, standing in for the session or the system bus. It needs the dbus-daemon
// program (Debian package dbus-daemon, installed by scripts/install-deps.sh).
class PrivateBus {
public:
    static constexpr const char* requirement = "needs dbus-daemon (package dbus-daemon)";

    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    // Empty when the daemon did not start.
    QString address() const { return address_; }

private:
    QProcess daemon_;
    QString address_;
};

} // namespace corvelle::test
