/*
 * Checks that sleep, wake and session changes announced by logind over D-Bus come out as the
 * matching notifications, in order and without repeats. A fake logind on a private bus answers
 * session look-ups and sends the signals, while the code under test talks to the same bus over a
 * second connection. A recorder connected to the events object collects notifications as strings
 * for comparison. Recorders are connected before the events are started, since notifications sent
 * earlier would be lost.
 */
#include "Linux/LogindSystemEvents.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QtCore/qtestsupport_core.h>

#include "EventLoopWait.h"
#include "PrivateBus.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace corvelle;

namespace {

// The fake registers and signals under these names, so they have to match what the code under test
// asks for.
const QString login1 = QStringLiteral("org.freedesktop.login1");
const QString managerPath = QStringLiteral("/org/freedesktop/login1");
const QString managerInterface = QStringLiteral("org.freedesktop.login1.Manager");
const QString sessionInterface = QStringLiteral("org.freedesktop.login1.Session");

// Exports just its Active property. Changing the field sends nothing by itself;
// FakeLogind::setActive adds the signal.
class FakeSession : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Session")
    Q_PROPERTY(bool Active READ active)

public:
    bool active() const { return active_; }
    // Public so that a test can set the state before the events start.
    bool active_ = true;
};

// The manager's two look-ups, each answering the one session this fake has.
class FakeManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")

public:
    // Records each look-up with its argument, which shows both which method was chosen and when it
    // was reached.
    QStringList calls;

public Q_SLOTS:
    QDBusObjectPath GetSession(const QString& id) {
        calls.append(QStringLiteral("GetSession ") + id);
        // Both look-ups must return the path under which FakeLogind registers its session, or
        // reading the property would find no object.
        return QDBusObjectPath(QStringLiteral("/org/freedesktop/login1/session/_37"));
    }
    QDBusObjectPath GetSessionByPID(uint pid) {
        calls.append(QStringLiteral("GetSessionByPID ") + QString::number(pid));
        return QDBusObjectPath(QStringLiteral("/org/freedesktop/login1/session/_37"));
    }
};

class FakeLogind {
public:
    explicit FakeLogind(const QString& address)
        : bus_(QDBusConnection::connectToBus(address, QStringLiteral("fake-logind"))) {
        // The objects are exported before the service name is taken, so a client that sees the
        // name finds them in place.
        bus_.registerObject(managerPath, &manager, QDBusConnection::ExportAllSlots);
        bus_.registerObject(QStringLiteral("/org/freedesktop/login1/session/_37"), &session,
                            QDBusConnection::ExportAllProperties);
        registered_ = bus_.registerService(login1);
    }
    // The connection is dropped by its fixed name, so only one fake can exist at a time in the
    // process.
    ~FakeLogind() { QDBusConnection::disconnectFromBus(QStringLiteral("fake-logind")); }

    bool isRegistered() const { return registered_; }

    // True announces that the machine is about to sleep, false that it is awake again.
    void prepareForSleep(bool starting) {
        QDBusMessage signal =
            QDBusMessage::createSignal(managerPath, managerInterface, QStringLiteral("PrepareForSleep"));
        signal << starting;
        bus_.send(signal);
    }
    // As logind announces it: the new value, or only that it changed.
    void setActive(bool active, bool valueInSignal = true) {
        // Set before the signal goes out, because a client told only that the value changed reads
        // the property again and must get the new one.
        session.active_ = active;
        QDBusMessage signal = QDBusMessage::createSignal(
            QStringLiteral("/org/freedesktop/login1/session/_37"),
            QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"));
        QVariantMap changed;
        QStringList invalidated;
        if (valueInSignal) {
            changed.insert(QStringLiteral("Active"), active);
        } else {
            invalidated.append(QStringLiteral("Active"));
        }
        // The order is fixed by the D-Bus properties interface: interface name, changed values,
        // then names of properties announced without a value.
        signal << sessionInterface << changed << invalidated;
        bus_.send(signal);
    }

    FakeManager manager;
    FakeSession session;

private:
    QDBusConnection bus_;
    bool registered_ = false;
};

// Keeps notifications in order of arrival. The connections capture this object's address, so it
// must stay in place while events can still be emitted.
struct Notifications {
    explicit Notifications(SystemEvents& events) {
        QObject::connect(&events, &SystemEvents::willSleep, [this] { seen.push_back("sleep"); });
        QObject::connect(&events, &SystemEvents::didWake, [this] { seen.push_back("wake"); });
        QObject::connect(&events, &SystemEvents::sessionResigned, [this] { seen.push_back("resigned"); });
        QObject::connect(&events, &SystemEvents::sessionBecameActive, [this] { seen.push_back("active"); });
    }
    // Runs the event loop until at least this many have arrived or ten seconds pass. Tests then
    // compare the full list, so a surplus that has arrived by then fails too.
    bool waitFor(std::size_t count) {
        return QTest::qWaitFor([&] { return seen.size() >= count; }, 10000);
    }
    std::vector<std::string> seen;
};

class LogindSystemEventsTest : public testing::Test {
protected:
    void SetUp() override {
        test::ensureGuiApplication();
        ASSERT_FALSE(bus.address().isEmpty()) << test::PrivateBus::requirement;
        logind = std::make_unique<FakeLogind>(bus.address());
        ASSERT_TRUE(logind->isRegistered());
    }
    // Connections are kept by name, so without this the next test would get back the old one, tied
    // to a bus that is gone.
    void TearDown() override { QDBusConnection::disconnectFromBus(QStringLiteral("program")); }

    QDBusConnection programBus() {
        return QDBusConnection::connectToBus(bus.address(), QStringLiteral("program"));
    }

    // Started, and past the first look at the session, so that later signals are what the test sends.
    void start(LogindSystemEvents& events, const QString& expectedCall) {
        // The signal sent at the end of this helper produces a first wake, so tests that use it
        // wait for one notification and expect wake at the head of the list.
        events.start();
        ASSERT_TRUE(QTest::qWaitFor([&] { return logind->manager.calls.contains(expectedCall); }, 10000));
        // A round trip through the fake after the look-up: the property read is answered by then.
        logind->prepareForSleep(false);
    }

    // Standing in for the system bus.
    test::PrivateBus bus;
    // Declared after the bus, so the fake goes away while its bus still exists.
    std::unique_ptr<FakeLogind> logind;
};

} // namespace

TEST_F(LogindSystemEventsTest, SleepAndWake) {
    LogindSystemEvents events(programBus(), QStringLiteral("7"));
    Notifications notifications(events);
    start(events, QStringLiteral("GetSession 7"));
    ASSERT_TRUE(notifications.waitFor(1));
    logind->prepareForSleep(true);
    logind->prepareForSleep(false);
    ASSERT_TRUE(notifications.waitFor(3));
    EXPECT_EQ(notifications.seen, (std::vector<std::string>{"wake", "sleep", "wake"}));
}

TEST_F(LogindSystemEventsTest, FollowsTheSessionOfThisProcessWithoutAnID) {
    // With an empty id the session is looked up by process id, which the expected call below
    // checks.
    LogindSystemEvents events(programBus(), QString());
    Notifications notifications(events);
    start(events, QStringLiteral("GetSessionByPID ") + QString::number(QCoreApplication::applicationPid()));
    ASSERT_TRUE(notifications.waitFor(1));
    // Traced: the session is already active, so this adds nothing; the first false gives resigned
    // and the second is a repeat; the last call omits the value, so the property is read and gives
    // active. With the wake from the start that makes three.
    logind->setActive(true);
    logind->setActive(false);
    logind->setActive(false);
    logind->setActive(true, false);
    ASSERT_TRUE(notifications.waitFor(3));
    // The sleep acts as an end marker: a surplus notification from the signals before it would
    // show up in the list.
    logind->prepareForSleep(true);
    ASSERT_TRUE(notifications.waitFor(4));
    EXPECT_EQ(notifications.seen, (std::vector<std::string>{"wake", "resigned", "active", "sleep"}))
        << "only changes count, announced with or without the value";
}

TEST_F(LogindSystemEventsTest, ASessionInactiveAtStartIsReported) {
    logind->session.active_ = false;
    LogindSystemEvents events(programBus(), QStringLiteral("7"));
    Notifications notifications(events);
    // Started directly, without the helper, whose extra wake would join the list; the one
    // notification can only come from the first look at the session.
    events.start();
    ASSERT_TRUE(notifications.waitFor(1));
    EXPECT_EQ(notifications.seen, std::vector<std::string>{"resigned"});
}

TEST(LogindSystemEvents, StartsQuietlyWithoutABus) {
    test::ensureGuiApplication();
    // Nothing listens at this address, so the events get a connection that is not open.
    LogindSystemEvents events(QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"),
                                                            QStringLiteral("nowhere")));
    Notifications notifications(events);
    events.start();
    // Gives queued events a chance to be delivered before the list is checked for being empty.
    QCoreApplication::processEvents();
    EXPECT_TRUE(notifications.seen.empty());
    QDBusConnection::disconnectFromBus(QStringLiteral("nowhere"));
}

#include "LogindSystemEventsTests.moc"
