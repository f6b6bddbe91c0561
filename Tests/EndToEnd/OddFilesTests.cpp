/*
 * Starts the real executable on data folders that hold unusual files: named pipes where regular
 * files belong, a settings file that is a symbolic link, and a journal from another boot. The
 * tests lay out a Machine completely before they construct the ProgramRun, because the program
 * meets these files while it starts. They then wait for a sign that the start is over and check
 * what became of the files, some of it only after the program has ended and saved.
 */
#include "ProgramRun.h"
#include "Simulated/SimulatedKeyboardServices.h"
#include "foundation/ProcessIdentity.h"
#include "hyperkey/HIDKeyMapping.h"
#include "hyperkey/HyperKeyMappingJournal.h"
#include "settings/SettingsDocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace corvelle::test {
namespace {

const QString mainWindow = QStringLiteral("^Corvelle$");
const QString journalName = QStringLiteral("lease-6F1D3C52-9B0E-4E43-8E4F-0A9B1C2D3E4F.json");

void makePipe(const QString& path) {
    // mkfifo() creates no parent folders, and a settled installation has neither HyperKey nor
    // Feedback yet.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0) << path.toStdString();
}

bool isPipe(const QString& path) {
    // lstat() neither opens the path nor follows a link, so the check cannot block on the pipe,
    // and a link to a pipe would not count as one.
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISFIFO(info.st_mode);
}

// Opened as plain files, these pipes would wait for a writer for ever: the start would hang, for the journal
// with the recovery lock held.
TEST(OddFiles, NamedPipesInThePlaceOfTheFilesItReadsDoNotHoldUpTheStart) {
    struct Case {
        const char* name;
        QString pipe;
        // True when the pipe takes the place of settings.json itself. No regular settings file may
        // exist afterwards then, while in the other cases the one written beforehand must survive.
        bool settingsSuspended;
    };
    const Case cases[] = {
        {"a journal", QStringLiteral("HyperKey/") + journalName, false},
        {"the settings", QStringLiteral("settings.json"), true},
        {"the feedback archive", QStringLiteral("Feedback/feedback.json"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Machine machine;
        machine.writeSettledInstallation();
        const QString pipe = machine.dataFolder() + u'/' + c.pipe;
        // mkfifo() fails on a path that exists, and writeSettledInstallation() has just written
        // settings.json there.
        if (c.settingsSuspended) {
            QFile::remove(pipe);
        }
        makePipe(pipe);

        // The main window opens once launching is done.
        ProgramRun program(machine, {QStringLiteral("--settings")});
        EXPECT_TRUE(WindowWatcher::waitForWindow(mainWindow));
        EXPECT_EQ(program.terminate(), 0);
        EXPECT_TRUE(isPipe(pipe)) << "left alone, saved over by nothing";
        EXPECT_TRUE(QDir(machine.dataFolder()).entryList({QStringLiteral("settings.recovery-*")}).isEmpty());
        EXPECT_EQ(QFileInfo(machine.settingsFile()).isFile(), !c.settingsSuspended);
    }
}

// The link must still point to its target after the save; renaming a new file over the link's own
// path would replace the link. The target is written as a single line, so a line break in it
// afterwards proves that the program wrote it again.
TEST(OddFiles, ALinkedSettingsFileStaysALinkAndItsTargetIsSaved) {
    Machine machine;
    machine.writeSettledInstallation();
    const QString target = machine.home() + QStringLiteral("/dotfiles/corvelle.json");
    Machine::write(target, R"({"schemaVersion":3,"hasCompletedOnboarding":true,"deadZone":50})");
    // QFile::link() does not replace an existing file, so the one from the settled installation
    // has to go first.
    ASSERT_TRUE(QFile::remove(machine.settingsFile()));
    ASSERT_TRUE(QFile::link(target, machine.settingsFile()));

    ProgramRun program(machine);
    ASSERT_TRUE(program.waitUntilRunning(machine));
    EXPECT_EQ(program.terminate(), 0);

    EXPECT_EQ(QFileInfo(machine.settingsFile()).symLinkTarget(), target);
    QFile saved(target);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    // Saved on the way out: indented, and the dead zone it read.
    EXPECT_TRUE(bytes.contains('\n'));
    EXPECT_EQ(SettingsDocument::decode(bytes).deadZone, 50);
}

// The keyboard starts out with Caps Lock mapped to F18, while the journal records an empty mapping
// for registry ID 11. A restore therefore shows as an empty mapping on the keyboard and a journal
// that is gone.
TEST(OddFiles, AJournalOfAnotherBootIsRestoredAtTheStartAlthoughItsIdentifierIsTaken) {
    Machine machine;
    machine.writeSettledInstallation();
    SimulatedKeyboard keyboard;
    keyboard.registryID = 11;
    keyboard.userKeyMapping = HIDKeyMapping::toUserKeyMapping({HIDKeyMapping::capsToF18()});
    SimulatedKeyboardServices::plug(machine.stateFolder(), keyboard);
    // This test's own identifier, which a process of the earlier boot had too.
    HyperKeyMappingJournal journal{
        static_cast<std::int32_t>(::getpid()), 1, {{11, std::vector<HIDKeyMapping>{}}}};
    // The process identifier and start time both match a living process, this test. The boot
    // identifier is what has to mark the journal as left behind.
    journal.bootID = QStringLiteral("00000000-0000-4000-8000-000000000000");
    journal.startTime = ProcessIdentity::startTime(::getpid());
    const QString path = machine.dataFolder() + QStringLiteral("/HyperKey/") + journalName;
    Machine::write(path, journal.encoded());

    ProgramRun program(machine);
    ASSERT_TRUE(program.waitUntilRunning(machine));
    EXPECT_TRUE(eventually([&] { return !QFileInfo::exists(path); }));
    const std::vector<SimulatedKeyboard> keyboards =
        SimulatedKeyboardServices::keyboards(machine.stateFolder());
    ASSERT_EQ(keyboards.size(), 1u);
    EXPECT_EQ(HIDKeyMapping::fromUserKeyMapping(keyboards[0].userKeyMapping), std::vector<HIDKeyMapping>{});
    EXPECT_EQ(program.terminate(), 0);
}

} // namespace
} // namespace corvelle::test
