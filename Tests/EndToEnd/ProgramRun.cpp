#include "ProgramRun.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QThread>

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

namespace corvelle::test {

namespace {

constexpr int limitMilliseconds = 30000;

} // namespace

bool eventually(const std::function<bool()>& condition) {
    const QDeadlineTimer limit(limitMilliseconds);
    while (!condition()) {
        if (limit.hasExpired()) {
            return false;
        }
        QThread::msleep(50);
        // Lets the processes report that they ended.
        QCoreApplication::processEvents();
    }
    return true;
}

Machine::Machine() {
    EXPECT_TRUE(root_.isValid());
    for (const QString& folder : {home(), runtimeFolder(), stateFolder()}) {
        EXPECT_TRUE(QDir().mkpath(folder));
    }
    QFile::setPermissions(runtimeFolder(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

QProcessEnvironment Machine::environment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome());
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home() + QStringLiteral("/.cache"));
    // No applications of the machine running the tests.
    environment.insert(QStringLiteral("XDG_DATA_DIRS"), root_.filePath(QStringLiteral("usr/share")));
    if (withRuntimeFolder_) {
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder());
    } else {
        environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    }
    environment.insert(QStringLiteral("CORVELLE_PLATFORM"), QStringLiteral("simulated"));
    environment.insert(QStringLiteral("CORVELLE_SIMULATED_STATE"), stateFolder());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // Nothing of the desktop session the tests were started from.
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return environment;
}

void Machine::write(const QString& path, const QByteArray& content) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(content), content.size());
}

void Machine::writeSettledInstallation() const {
    write(settingsFile(), R"({"schemaVersion":3,"hasCompletedOnboarding":true})");
    write(configHome() + QStringLiteral("/Corvelle/Corvelle.conf"), "[General]\nhasLaunched=true\n");
}

bool Machine::hasLaunchedRecorded() const {
    const QSettings defaults(configHome() + QStringLiteral("/Corvelle/Corvelle.conf"), QSettings::IniFormat);
    return defaults.value(QStringLiteral("hasLaunched")).toBool();
}

ProgramRun::ProgramRun(const Machine& machine, const QStringList& arguments) {
    process_.setProcessEnvironment(machine.environment());
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.setStandardOutputFile(QProcess::nullDevice());
    process_.start(QStringLiteral(CORVELLE_EXECUTABLE), arguments);
    EXPECT_TRUE(process_.waitForStarted()) << CORVELLE_EXECUTABLE;
}

ProgramRun::~ProgramRun() {
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished();
    }
}

bool ProgramRun::waitUntilRunning(const Machine& machine) {
    const QByteArray expected = QByteArray::number(pid()) + '\n';
    const QString lock = machine.environment().contains(QStringLiteral("XDG_RUNTIME_DIR"))
                             ? machine.lockFile()
                             : machine.dataFolder() + QStringLiteral("/com.marrowfell.corvelle.lock");
    return eventually([&] {
               if (process_.state() == QProcess::NotRunning) {
                   return true;
               }
               QFile file(lock);
               return file.open(QIODevice::ReadOnly) && file.readAll() == expected;
           }) &&
           process_.state() != QProcess::NotRunning;
}

std::optional<int> ProgramRun::waitForExit() {
    if (!process_.waitForFinished(limitMilliseconds) || process_.exitStatus() != QProcess::NormalExit) {
        return std::nullopt;
    }
    return process_.exitCode();
}

std::optional<int> ProgramRun::terminate(int signal) {
    if (process_.state() == QProcess::NotRunning) {
        return waitForExit();
    }
    ::kill(static_cast<pid_t>(pid()), signal);
    return waitForExit();
}

struct WindowWatcher::Connection {
    xcb_connection_t* connection = nullptr;
};

WindowWatcher::WindowWatcher() : connection_(std::make_unique<Connection>()) {
    connection_->connection = xcb_connect(nullptr, nullptr);
    EXPECT_EQ(xcb_connection_has_error(connection_->connection), 0);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection_->connection)).data->root;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    std::free(xcb_request_check(
        connection_->connection,
        xcb_change_window_attributes_checked(connection_->connection, root, XCB_CW_EVENT_MASK, &mask)));
}

WindowWatcher::~WindowWatcher() {
    xcb_disconnect(connection_->connection);
}

int WindowWatcher::mappedWindows() {
    xcb_connection_t* connection = connection_->connection;
    // A round trip: every event the server sent before now has arrived.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
        if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY &&
            !reinterpret_cast<xcb_map_notify_event_t*>(event)->override_redirect) {
            ++mapped_;
        }
        std::free(event);
    }
    return mapped_;
}

QStringList WindowWatcher::search(const QString& titlePattern) {
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                              QStringLiteral("--name"), titlePattern});
    if (!xdotool.waitForFinished(limitMilliseconds)) {
        return {};
    }
    return QString::fromUtf8(xdotool.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

bool WindowWatcher::waitForWindow(const QString& titlePattern) {
    return eventually([&] { return !search(titlePattern).isEmpty(); });
}

} // namespace corvelle::test
