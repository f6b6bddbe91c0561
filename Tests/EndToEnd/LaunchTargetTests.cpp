#include "ProgramRun.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace corvelle::test {
namespace {

// The visible windows of the process, by their ids.
QStringList visibleWindows(qint64 pid) {
    QProcess process;
    process.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                              QStringLiteral("--pid"), QString::number(pid)});
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

// Holds the chord until the wheel, the window that appears, is up under the pointer, moves the pointer
// towards the slot and lets go. Opening the main window cancels any hold, and a cancelled hold waits until
// the program has seen the chord let go: a press that comes before shows nothing, and the chord is let go and
// pressed once more.
void chooseOnTheWheel(qint64 pid, int dx) {
    const QString chord = QStringLiteral("ctrl+alt+super+space");
    const QStringList before = visibleWindows(pid);
    QString wheel;
    const auto wheelShown = [&] {
        for (const QString& window : visibleWindows(pid)) {
            if (!before.contains(window)) {
                wheel = window;
                return true;
            }
        }
        return false;
    };
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QStringLiteral("400"), QStringLiteral("300")}));
    bool shown = false;
    for (int attempt = 0; attempt < 2 && !shown; ++attempt) {
        ASSERT_TRUE(xdotool({QStringLiteral("keydown"), chord}));
        shown = eventually(wheelShown);
        if (!shown) {
            ASSERT_TRUE(xdotool({QStringLiteral("keyup"), chord}));
        }
    }
    ASSERT_TRUE(shown) << "the wheel";
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove_relative"), QStringLiteral("--"), QString::number(dx),
                         QStringLiteral("0")}));
    ASSERT_TRUE(xdotool({QStringLiteral("keyup"), chord}));
    ASSERT_TRUE(eventually([&] { return !visibleWindows(pid).contains(wheel); })) << "the wheel closes";
}

// A stored entry whose target the wheel must refuse, chosen through the real hot key of the test's X server,
// then a good one: the desktop's opener, a script that writes down what it is given, sees only the good one.
TEST(LaunchTargets, AStoredEntryWithAnUnusableTargetNeverReachesTheOpener) {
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
    const QByteArray good = R"({"name":"Example","target":"https://example.com/","kind":"website"})";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Machine machine;
        machine.useLinuxPlatform();
        machine.writeSettledInstallation();
        // East holds the entry, west the good one.
        Machine::write(machine.settingsFile(),
                       R"({"schemaVersion":3,"hasCompletedOnboarding":true,"hyperKey":{"enabled":false},)"
                       R"("shortcut":"controlOptionCommandSpace","slots":[null,null,)" +
                           c.item + ",null,null,null," + good + ",null]}");
        ASSERT_TRUE(QDir().mkpath(machine.home() + QStringLiteral("/Documents")));
        const QString opened = machine.home() + QStringLiteral("/opened");
        machine.addProgram(QStringLiteral("xdg-open"),
                           "#!/bin/sh\necho \"$1\" >> \"" + QFile::encodeName(opened) + "\"\n");

        ProgramRun program(machine);
        ASSERT_TRUE(program.waitUntilRunning(machine));
        // Without a tray host on the test's display the main window opens at the start, after the wheel took
        // its hot key; a look before could take the key from the program.
        ASSERT_TRUE(WindowWatcher::waitForWindow(QStringLiteral("^Corvelle$")));
        // Lets the program see the chord go up once, which ends the hold that opening the window cancelled.
        ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+super+space")}));
        chooseOnTheWheel(program.pid(), 100);
        // The refusal is the program's message, in its alert.
        ASSERT_TRUE(WindowWatcher::waitForWindow(QStringLiteral("^Corvelle 提示$"))) << "the refusal";
        chooseOnTheWheel(program.pid(), -100);

        const auto openedSoFar = [&] {
            QFile file(opened);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        EXPECT_TRUE(eventually([&] { return openedSoFar().contains("https://example.com/\n"); }));
        EXPECT_EQ(program.terminate(), 0);
        EXPECT_EQ(openedSoFar(), QByteArray("https://example.com/\n"));
    }
}

} // namespace
} // namespace corvelle::test
