#pragma once

#include <QProcess>
#include <QString>

namespace corvelle::test {

// A real Secret Service of the test's own: the test runs again under dbus-run-session, on a bus without
// activation of its own, with HOME and the XDG folders in a temporary folder and no desktop named, and there
// a gnome-keyring-daemon is started with its login collection unlocked by a test password. Nothing reaches
// the user's keyring or session.
//
// A test calls runsInside() first: outside, it runs the test again inside, checks that it passed and returns
// false, and the test returns; inside it returns true and the test goes on with a PrivateSecretService.
class PrivateSecretService {
public:
    static constexpr const char* requirement =
        "needs dbus-run-session, gnome-keyring-daemon and secret-tool (packages dbus, gnome-keyring, "
        "libsecret-tools)";

    static bool runsInside();

    // Starts the daemon and waits until its default collection answers.
    PrivateSecretService();
    ~PrivateSecretService();
    PrivateSecretService(const PrivateSecretService&) = delete;
    PrivateSecretService& operator=(const PrivateSecretService&) = delete;

    bool ready() const { return ready_; }
    // Stops the daemon; the bus stays, without a Secret Service on it.
    void stop();

    // The private home folder, where the daemon keeps its keyring file.
    static QString home();
    // secret-tool with the arguments: what it printed, empty when it failed.
    static QString secretTool(const QStringList& arguments);

private:
    QProcess daemon_;
    bool ready_ = false;
};

} // namespace corvelle::test
