#include "Linux/X11HotKeyCenter.h"
#include "ProgramRun.h"
#include "keys/Shortcut.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

namespace corvelle::test {
namespace {

// Whether the program holds the activation hot key on the display: then nobody else can have it.
bool holdsActivationHotKey() {
    const KeyChord activation = Shortcut(Shortcut::controlOptionCommandSpace).chord();
    X11HotKeyCenter display;
    const std::optional<HotKeyCenter::HotKeyRef> ours =
        display.registerHotKey(activation.key->code, activation.modifiers.carbonFlags(), {1, 1});
    if (ours) {
        display.unregisterHotKey(*ours);
    }
    return !ours;
}

// The visible windows of the process.
bool hasVisibleWindow(qint64 pid) {
    QProcess process;
    process.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                              QStringLiteral("--pid"), QString::number(pid)});
    return process.waitForFinished(10000) && !process.readAllStandardOutput().trimmed().isEmpty();
}

// A stored entry whose target the wheel must refuse: through the real hot key of the test's X server, the
// wheel opens, the pointer moves east and the chord is let go. The refusal shows as the message in the main
// window; the desktop's opener, a script that leaves a mark, never runs.
TEST(LaunchTargets, AStoredEntryWithAnUnusableTargetIsRefusedBeforeAnythingOpens) {
    struct Case {
        const char* name;
        QByteArray item;
    };
    const Case cases[] = {
        // The scheme is right, but there is no host: the opener would take it for an option.
        {"web page without a host", R"({"name":"Help","target":"https:--help","kind":"website"})"},
        {"web page with user information",
         R"({"name":"Mail","target":"https://user:secret@example.com/","kind":"website"})"},
        // It would resolve against the program's working folder, where a Documents folder exists.
        {"relative folder", R"({"name":"Documents","target":"Documents","kind":"folder"})"},
    };
    const QString chord = QStringLiteral("ctrl+alt+super+space");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Machine machine;
        machine.useLinuxPlatform();
        machine.writeSettledInstallation();
        Machine::write(machine.settingsFile(),
                       R"({"schemaVersion":3,"hasCompletedOnboarding":true,"hyperKey":{"enabled":false},)"
                       R"("shortcut":"controlOptionCommandSpace","slots":[null,null,)" +
                           c.item + R"(,null,null,null,null,null]})");
        ASSERT_TRUE(QDir().mkpath(machine.home() + QStringLiteral("/Documents")));
        const QString opened = machine.home() + QStringLiteral("/opened");
        machine.addProgram(QStringLiteral("xdg-open"),
                           "#!/bin/sh\necho \"$1\" >> \"" + QFile::encodeName(opened) + "\"\n");

        ProgramRun program(machine);
        ASSERT_TRUE(program.waitUntilRunning(machine));
        ASSERT_TRUE(eventually(holdsActivationHotKey));
        ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QStringLiteral("400"), QStringLiteral("300")}));
        ASSERT_TRUE(xdotool({QStringLiteral("keydown"), chord}));
        // No other window is open: the one that appears is the wheel.
        ASSERT_TRUE(eventually([&] { return hasVisibleWindow(program.pid()); }));
        ASSERT_TRUE(xdotool({QStringLiteral("mousemove_relative"), QStringLiteral("--"),
                             QStringLiteral("100"), QStringLiteral("0")}));
        ASSERT_TRUE(xdotool({QStringLiteral("keyup"), chord}));

        EXPECT_TRUE(WindowWatcher::waitForWindow(QStringLiteral("^Corvelle$")))
            << "the message opens the window";
        EXPECT_EQ(program.terminate(), 0);
        EXPECT_FALSE(QFileInfo::exists(opened)) << "the opener ran";
    }
}

} // namespace
} // namespace corvelle::test
