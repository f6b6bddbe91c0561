#include "ProgramRun.h"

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
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0) << path.toStdString();
}

bool isPipe(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISFIFO(info.st_mode);
}

// Opened as plain files, these pipes would wait for a writer for ever: the start would hang, for the journal
// with the recovery lock held.
TEST(OddFiles, NamedPipesInThePlaceOfTheFilesItReadsDoNotHoldUpTheStart) {
    struct Case {
        const char* name;
        QString pipe;
        bool settingsSuspended;
    };
    const Case cases[] = {
        {"a journal", QStringLiteral("HyperKey/") + journalName, false},
        {"the settings", QStringLiteral("settings.json"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Machine machine;
        machine.writeSettledInstallation();
        const QString pipe = machine.dataFolder() + u'/' + c.pipe;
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

} // namespace
} // namespace corvelle::test
