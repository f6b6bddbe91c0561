#include "Linux/LinuxWorkspace.h"
#include "Linux/X11Windows.h"

#include "DesktopFixture.h"
#include "EventLoopWait.h"
#include "QtPrinters.h"
#include "Xvfb.h"

#include <QByteArray>
#include <QFile>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace corvelle {
namespace {

struct ClientMessage {
    std::uint32_t window;
    QByteArray type;
    std::uint32_t first;

    bool operator==(const ClientMessage&) const = default;
};

void PrintTo(const ClientMessage& message, std::ostream* os) {
    *os << message.type.constData() << "(" << message.window << ", " << message.first << ")";
}

// Plays the window manager: owns the windows, publishes the EWMH lists and receives what pagers ask of it.
class FakeWindowManager {
public:
    explicit FakeWindowManager(const QByteArray& display)
        : connection_(xcb_connect(display.constData(), nullptr)) {
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection_);
    }
    ~FakeWindowManager() { xcb_disconnect(connection_); }
    FakeWindowManager(const FakeWindowManager&) = delete;
    FakeWindowManager& operator=(const FakeWindowManager&) = delete;

    std::uint32_t atom(const char* name) {
        auto* reply = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(strlen(name)), name),
            nullptr);
        const std::uint32_t value = reply->atom;
        std::free(reply);
        return value;
    }

    QByteArray atomName(std::uint32_t atom) {
        auto* reply = xcb_get_atom_name_reply(connection_, xcb_get_atom_name(connection_, atom), nullptr);
        const QByteArray name(xcb_get_atom_name_name(reply), xcb_get_atom_name_name_length(reply));
        std::free(reply);
        return name;
    }

    std::uint32_t createWindow(const QByteArray& instance, const QByteArray& windowClass, std::uint32_t pid,
                               const QList<const char*>& states = {}) {
        const std::uint32_t window = xcb_generate_id(connection_);
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, root_, 0, 0, 10, 10, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        const QByteArray wmClass = instance + '\0' + windowClass + '\0';
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                            static_cast<std::uint32_t>(wmClass.size()), wmClass.constData());
        if (pid != 0) {
            xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_PID"),
                                XCB_ATOM_CARDINAL, 32, 1, &pid);
        }
        setStates(window, states);
        return window;
    }

    void setStates(std::uint32_t window, const QList<const char*>& states) {
        QList<std::uint32_t> atoms;
        for (const char* state : states) {
            atoms.append(atom(state));
        }
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_STATE"), XCB_ATOM_ATOM,
                            32, static_cast<std::uint32_t>(atoms.size()), atoms.constData());
        xcb_flush(connection_);
    }

    void publish(const QList<std::uint32_t>& stacking, std::uint32_t active) {
        for (const char* list : {"_NET_CLIENT_LIST_STACKING", "_NET_CLIENT_LIST"}) {
            xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, root_, atom(list), XCB_ATOM_WINDOW, 32,
                                static_cast<std::uint32_t>(stacking.size()), stacking.constData());
        }
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, root_, atom("_NET_ACTIVE_WINDOW"),
                            XCB_ATOM_WINDOW, 32, 1, &active);
        std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    }

    // The client messages that arrived, after the sender has synchronised with the server.
    QList<ClientMessage> receive() {
        std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
        QList<ClientMessage> messages;
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
                const auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
                messages.append({message->window, atomName(message->type), message->data.data32[0]});
            }
            std::free(event);
        }
        return messages;
    }

private:
    xcb_connection_t* connection_;
    xcb_window_t root_;
};

void synchronise(xcb_connection_t* connection) {
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

class X11Workspace : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.isRunning());
        test::ensureGuiApplication();
        const QByteArray display = server.display().toLocal8Bit();
        wm.emplace(display);
        connection = xcb_connect(display.constData(), nullptr);
        ASSERT_EQ(xcb_connection_has_error(connection), 0);
    }
    void TearDown() override {
        if (connection) {
            xcb_disconnect(connection);
        }
    }

    test::Xvfb server;
    std::optional<FakeWindowManager> wm;
    xcb_connection_t* connection = nullptr;
    test::DesktopFixture desktop;
};

TEST_F(X11Workspace, ReadsTheWindowsTheWindowManagerPublishes) {
    const std::uint32_t plain = wm->createWindow("plain", "Plain", 0);
    const std::uint32_t iconified =
        wm->createWindow("tool", "Tool", 4242, {"_NET_WM_STATE_HIDDEN", "_NET_WM_STATE_SKIP_TASKBAR"});
    wm->publish({plain, iconified}, iconified);

    X11Windows windows(connection);
    const QList<X11Windows::Window> found = windows.windows();
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found[0].id, plain);
    EXPECT_EQ(found[0].instance, QStringLiteral("plain"));
    EXPECT_EQ(found[0].windowClass, QStringLiteral("Plain"));
    EXPECT_EQ(found[0].processIdentifier, 0);
    EXPECT_FALSE(found[0].hidden);
    EXPECT_EQ(found[1].processIdentifier, 4242);
    EXPECT_TRUE(found[1].hidden);
    EXPECT_TRUE(found[1].skipsTaskbar);
    EXPECT_EQ(windows.activeWindow(), iconified);

    EXPECT_TRUE(windows.iconify(plain));
    EXPECT_TRUE(windows.activate(iconified));
    synchronise(connection);
    EXPECT_EQ(wm->receive(),
              (QList<ClientMessage>{{plain, "WM_CHANGE_STATE", 3}, {iconified, "_NET_ACTIVE_WINDOW", 2}}));
}

TEST_F(X11Workspace, WindowsBecomeTheRunningApplicationsOfTheirEntries) {
    desktop.addProgram("fixture-editor");
    const QString editor =
        test::DesktopFixture::addEntry(desktop.systemApplications(), "org.example.Editor.desktop",
                                       "Exec=fixture-editor\nStartupWMClass=FixtureEditor");
    const QString tray = test::DesktopFixture::addEntry(desktop.systemApplications(), "tray.desktop",
                                                        "Exec=tray\nStartupWMClass=Tray\nNoDisplay=true");
    const QString self = test::DesktopFixture::addEntry(desktop.systemApplications(), "self.desktop",
                                                        "Exec=" + QFile::symLinkTarget("/proc/self/exe"));
    const std::uint32_t editorFirst = wm->createWindow("editor", "FixtureEditor", 0);
    const std::uint32_t trayWindow = wm->createWindow("tray", "Tray", 0);
    const std::uint32_t selfWindow =
        wm->createWindow("unknown", "Unknown", static_cast<std::uint32_t>(::getpid()));
    const std::uint32_t editorSecond =
        wm->createWindow("editor", "FixtureEditor", 0, {"_NET_WM_STATE_HIDDEN"});
    const std::uint32_t stranger =
        wm->createWindow("stranger", "Stranger", 0, {"_NET_WM_STATE_SKIP_TASKBAR"});
    wm->publish({editorFirst, trayWindow, selfWindow, editorSecond, stranger}, editorSecond);

    LinuxWorkspace workspace(connection);
    const QList<RunningApplication> running = workspace.runningApplications();
    ASSERT_EQ(running.size(), 4);
    EXPECT_EQ(running[0].bundleURL, QUrl::fromLocalFile(editor));
    EXPECT_EQ(running[0].bundleIdentifier, QStringLiteral("org.example.Editor"));
    EXPECT_EQ(running[0].activationPolicy, ActivationPolicy::regular);
    EXPECT_EQ(running[1].bundleURL, QUrl::fromLocalFile(tray));
    EXPECT_EQ(running[1].activationPolicy, ActivationPolicy::accessory);
    EXPECT_EQ(running[2].bundleURL, QUrl::fromLocalFile(self));
    EXPECT_EQ(running[2].processIdentifier, ::getpid());
    ASSERT_TRUE(running[2].launchDate);
    EXPECT_LE(*running[2].launchDate, QDateTime::currentDateTimeUtc().addSecs(1));
    EXPECT_EQ(running[3].bundleURL, std::nullopt);
    EXPECT_EQ(running[3].activationPolicy, ActivationPolicy::accessory);

    EXPECT_EQ(workspace.frontmostApplication(), running[0]);
    EXPECT_FALSE(workspace.isHidden(running[0]));
    EXPECT_FALSE(workspace.isTerminated(running[0]));

    // Hiding iconifies the windows that are not iconified yet.
    EXPECT_TRUE(workspace.hide(running[0]));
    synchronise(connection);
    EXPECT_EQ(wm->receive(), (QList<ClientMessage>{{editorFirst, "WM_CHANGE_STATE", 3}}));
    wm->setStates(editorFirst, {"_NET_WM_STATE_HIDDEN"});
    EXPECT_TRUE(workspace.isHidden(running[0]));

    // An application that has a window is activated through its topmost window, not launched again.
    const QString gioRecord = desktop.root() + "/gio.args";
    desktop.addProgram("gio", "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + gioRecord.toUtf8() + "'\n");
    std::optional<std::optional<QString>> result;
    workspace.openApplication(QUrl::fromLocalFile(editor),
                              [&](const std::optional<QString>& error) { result = error; });
    ASSERT_TRUE(test::waitUntil([&] { return result.has_value(); }));
    EXPECT_EQ(*result, std::nullopt);
    synchronise(connection);
    EXPECT_EQ(wm->receive(), (QList<ClientMessage>{{editorSecond, "_NET_ACTIVE_WINDOW", 2}}));
    EXPECT_FALSE(QFile::exists(gioRecord));

    // Once its windows are gone, an application without a live process has terminated.
    wm->publish({trayWindow, selfWindow, stranger}, selfWindow);
    EXPECT_TRUE(workspace.isTerminated(running[0]));
    EXPECT_FALSE(workspace.isTerminated(running[2]));
    EXPECT_EQ(workspace.frontmostApplication(), running[2]);
}

} // namespace
} // namespace corvelle
