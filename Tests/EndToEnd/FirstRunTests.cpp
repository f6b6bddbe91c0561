#include "ProgramRun.h"
#include "Simulated/SimulatedAccessibilityTrust.h"
#include "keys/Shortcut.h"
#include "settings/FirstRunDraft.h"
#include "settings/SettingsDocument.h"
#include "store/Store.h"

#include <QFile>
#include <QGuiApplication>
#include <QProcess>

#include <xcb/xcb.h>

#include <gtest/gtest.h>

namespace corvelle::test {
namespace {

const QString mainWindow = QStringLiteral("^Corvelle$");
const QString guideWindow = QStringLiteral("^欢迎使用 Corvelle$");

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString draftFile(const Machine& machine) {
    return machine.dataFolder() + QLatin1Char('/') + Store::draftFileName();
}

bool xdotool(const QStringList& arguments) {
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

// Keys to the guide, which holds the keyboard focus like any window the user works in.
bool press(const QString& window, const QString& key) {
    return xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window}) &&
           xdotool({QStringLiteral("key"), key});
}

xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, strlen(name), name), nullptr);
    const xcb_atom_t result = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    free(reply);
    return result;
}

// What the window manager's close button sends.
void requestClose(const QString& window) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11->connection();
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window.toUInt();
    event.type = atom(connection, "WM_PROTOCOLS");
    event.data.data32[0] = atom(connection, "WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(connection, 0, event.window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(connection);
}

// The guide, once the program shows it over its main window.
QString waitForGuide() {
    if (!WindowWatcher::waitForWindow(mainWindow) || !WindowWatcher::waitForWindow(guideWindow)) {
        return {};
    }
    const QStringList guides = WindowWatcher::search(guideWindow);
    return guides.size() == 1 ? guides.first() : QString();
}

TEST(FirstRun, TheFirstStartShowsTheGuideWhichOnlyFinishingCloses) {
    Machine machine;
    SimulatedAccessibilityTrust::setTrusted(machine.stateFolder(), true);
    ProgramRun program(machine);
    const QString guide = waitForGuide();
    ASSERT_FALSE(guide.isEmpty());

    ASSERT_TRUE(press(guide, QStringLiteral("Escape")));
    requestClose(guide);
    // The program takes the keys and the close request in order: once the first Return has moved the guide
    // on, the two before it have been refused.
    for (int step = 0; step < 3; ++step) {
        ASSERT_TRUE(press(guide, QStringLiteral("Return")));
        if (step < 2) {
            ASSERT_TRUE(eventually([&] {
                return QFile::exists(draftFile(machine)) &&
                       FirstRunDraft::decode(contents(draftFile(machine))).step.rawValue() == step + 1;
            })) << "each step is saved";
            EXPECT_EQ(WindowWatcher::search(guideWindow), QStringList{guide});
        }
    }
    ASSERT_TRUE(eventually([&] { return WindowWatcher::search(guideWindow).isEmpty(); }));
    const Configuration stored = SettingsDocument::decode(contents(machine.settingsFile()));
    EXPECT_TRUE(stored.hasCompletedOnboarding);
    const Configuration recommended = FirstRunDraft::recommended().applying(Configuration(), true);
    EXPECT_EQ(stored.wheelStyle, recommended.wheelStyle);
    EXPECT_EQ(stored.hyperKey, recommended.hyperKey);
    EXPECT_TRUE(stored.hyperKey.enabled);
    EXPECT_EQ(stored.shortcut, Shortcut(Shortcut::controlOptionCommandSpace));
    EXPECT_FALSE(stored.customShortcut);
    EXPECT_FALSE(QFile::exists(draftFile(machine)));
    EXPECT_EQ(program.terminate(), 0);
}

TEST(FirstRun, AGuideLeftOnTheSecondStepResumesThereAfterARestart) {
    Machine machine;
    SimulatedAccessibilityTrust::setTrusted(machine.stateFolder(), true);
    {
        ProgramRun program(machine);
        const QString guide = waitForGuide();
        ASSERT_FALSE(guide.isEmpty());
        // The orbit card: the second row's first card of the style page.
        ASSERT_TRUE(
            xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), guide, QStringLiteral("330"),
                     QStringLiteral("325"), QStringLiteral("click"), QStringLiteral("1")}));
        ASSERT_TRUE(eventually([&] {
            return QFile::exists(draftFile(machine)) &&
                   FirstRunDraft::decode(contents(draftFile(machine))).wheelStyle == WheelStyle::orbit;
        }));
        ASSERT_TRUE(press(guide, QStringLiteral("Return")));
        ASSERT_TRUE(eventually([&] {
            return FirstRunDraft::decode(contents(draftFile(machine))).step == FirstRunStep::keyboard;
        }));
        EXPECT_EQ(program.terminate(SIGTERM), 0);
    }
    EXPECT_FALSE(SettingsDocument::decode(contents(machine.settingsFile())).hasCompletedOnboarding);

    ProgramRun again(machine);
    const QString guide = waitForGuide();
    ASSERT_FALSE(guide.isEmpty());
    // From the second step two presses finish: the permission page, then its main button.
    ASSERT_TRUE(press(guide, QStringLiteral("Return")));
    ASSERT_TRUE(eventually([&] {
        return FirstRunDraft::decode(contents(draftFile(machine))).step == FirstRunStep::permission;
    }));
    ASSERT_TRUE(press(guide, QStringLiteral("Return")));
    ASSERT_TRUE(eventually([&] { return WindowWatcher::search(guideWindow).isEmpty(); }));
    const Configuration stored = SettingsDocument::decode(contents(machine.settingsFile()));
    EXPECT_TRUE(stored.hasCompletedOnboarding);
    EXPECT_EQ(stored.wheelStyle, WheelStyle::orbit) << "the choice made before the restart";
    EXPECT_EQ(again.terminate(), 0);
}

} // namespace
} // namespace corvelle::test
