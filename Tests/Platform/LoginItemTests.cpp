/*
 * Checks the login item that lives as a desktop entry in the XDG autostart folder, along with a
 * simulated one used for scripted states. Registering writes an entry whose Exec line names the
 * program, and status is found by reading that entry back, so quoting, escaping and parsing have
 * to agree. One test also has the real gio tool start such an entry, which shows that the desktop
 * reads it the same way. Throughout, an operation that returns no value has succeeded, and a
 * returned string is the reason for its failure.
 */
#include "EventLoopWait.h"
#include "Linux/DesktopEntry.h"
#include "Linux/XdgAutostartLoginItem.h"
#include "QtPrinters.h"
#include "Simulated/SimulatedLoginItem.h"
#include "TempDir.h"
#include "foundation/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <cerrno>

using namespace corvelle;
using Status = LoginItem::Status;

namespace {

// A program in a folder whose name holds the characters that quoting treats specially; it leaves a file
// beside itself with the number of arguments it was started with. (The desktop's launcher cannot start a
// program whose path holds a percent sign at all, so that one is read back by our own reader only.)
QString awkwardProgram(const test::TempDir& dir) {
    const QString folder = dir.file(QStringLiteral("My \"Apps\" 'n' $HOME `x` \\ done"));
    QDir().mkpath(folder);
    const QString program = folder + QStringLiteral("/run me.sh");
    // The script finds its own folder through $0, so the record lands beside it whatever the
    // working directory is.
    test::writeFile(program, "#!/bin/sh\nprintf '%s' \"$#\" > \"$(dirname \"$0\")/started\"\n");
    // The launcher can only start the script if its owner may execute it.
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return program;
}

} // namespace

TEST(XdgAutostartLoginItem, SwitchingOnWritesTheEntryAndOffRemovesIt) {
    test::TempDir config;
    const QString program = QStringLiteral("/opt/corvelle/bin/corvelle");
    // Nothing creates this program, so writing the entry and recognizing it must both work on the
    // path alone.
    XdgAutostartLoginItem item(config.path(), program);
    EXPECT_EQ(item.entryPath(), config.path() + QStringLiteral("/autostart/com.marrowfell.corvelle.desktop"));
    // Of a path with a percent sign nothing is lost either.
    XdgAutostartLoginItem percent(config.file(QStringLiteral("other")),
                                  QStringLiteral("/opt/100% sure/corvelle"));
    // This item has a configuration folder of its own, which is why the first item is still
    // unregistered two lines below.
    ASSERT_EQ(percent.registerItem(), std::nullopt);
    EXPECT_EQ(percent.status(), Status::enabled);
    EXPECT_EQ(item.status(), Status::notRegistered);

    EXPECT_EQ(item.registerItem(), std::nullopt);
    EXPECT_EQ(item.status(), Status::enabled);
    EXPECT_EQ(test::permissions(config.path() + QStringLiteral("/autostart")), 0700u)
        << "a folder the rules have us create is the user's alone";
    const std::optional<DesktopEntry> entry = DesktopEntry::read(item.entryPath());
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->name, QStringLiteral("Corvelle"));
    // The whole command line splits back into exactly one argument, the program path.
    EXPECT_EQ(entry->execArguments(), QStringList{program});

    // Switching on again rewrites the same entry.
    EXPECT_EQ(item.registerItem(), std::nullopt);
    EXPECT_EQ(item.status(), Status::enabled);

    EXPECT_EQ(item.unregisterItem(), std::nullopt);
    EXPECT_FALSE(QFileInfo::exists(item.entryPath()));
    EXPECT_EQ(item.status(), Status::notRegistered);
    EXPECT_EQ(item.unregisterItem(), std::nullopt) << "nothing to remove is no failure";
    // The location to show is the folder, not the entry, so it is valid with the entry already
    // removed.
    EXPECT_EQ(item.settingsLocation(), QUrl::fromLocalFile(config.path() + QStringLiteral("/autostart")));
}

TEST(XdgAutostartLoginItem, OnlyAnEntryThatStartsThisProgramAndIsShownCountsAsEnabled) {
    test::TempDir config;
    const QString program = config.file(QStringLiteral("corvelle"));
    // The program has to exist here so that the link made next can be resolved to it.
    test::writeFile(program, "");
    QFile::link(program, config.file(QStringLiteral("linked")));
    XdgAutostartLoginItem item(config.path(), program);
    struct Case {
        const char* name;
        QByteArray entry;
        Status status;
    };
    const QByteArray exec = "Exec=" + program.toUtf8() + "\n";
    // To count as enabled, an entry must parse as an application, not be hidden and start this
    // program. Trailing field codes such as %U are ignored, and a link counts as the program it
    // points to. Input that cannot be read, such as an open quote or plain garbage, means not
    // registered rather than an error.
    const Case cases[] = {
        {"ours", "[Desktop Entry]\nType=Application\n" + exec, Status::enabled},
        {"ours with a field code", "[Desktop Entry]\nType=Application\nExec=" + program.toUtf8() + " %U\n",
         Status::enabled},
        {"ours through a link",
         "[Desktop Entry]\nType=Application\nExec=" + config.file("linked").toUtf8() + "\n", Status::enabled},
        {"hidden", "[Desktop Entry]\nType=Application\nHidden=true\n" + exec, Status::notRegistered},
        {"another program", "[Desktop Entry]\nType=Application\nExec=/usr/bin/other\n",
         Status::notRegistered},
        {"no application", "[Desktop Entry]\nType=Link\n" + exec, Status::notRegistered},
        {"an open quote", "[Desktop Entry]\nType=Application\nExec=\"" + program.toUtf8() + "\n",
         Status::notRegistered},
        {"no entry at all", "garbage", Status::notRegistered},
    };
    // One item serves all the rows, so status has to read the file on every call; a remembered
    // answer would fail from the fourth row on.
    for (const Case& c : cases) {
        AtomicFile::createDirectories(config.path() + QStringLiteral("/autostart"));
        test::writeFile(item.entryPath(), c.entry);
        EXPECT_EQ(item.status(), c.status) << c.name;
    }
}

TEST(XdgAutostartLoginItem, AProgramPathWithSpacesQuotesAndDollarsStartsAsItIs) {
    test::ensureGuiApplication();
    test::TempDir dir;
    const QString program = awkwardProgram(dir);
    // The config folder does not exist yet, so registering has to create it along with the
    // autostart folder.
    XdgAutostartLoginItem item(dir.file(QStringLiteral("config")), program);
    ASSERT_EQ(item.registerItem(), std::nullopt);
    EXPECT_EQ(item.status(), Status::enabled);

    // Our reading of the entry gives the path back unchanged, as the one argument.
    const std::optional<DesktopEntry> entry = DesktopEntry::read(item.entryPath());
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->execArguments(), QStringList{program});

    // And so does the desktop's own launcher: the program starts, with no argument.
    QProcess launch;
    // This runs the real gio, so the test fails on a machine without it.
    launch.start(QStringLiteral("gio"), {QStringLiteral("launch"), item.entryPath()});
    ASSERT_TRUE(launch.waitForFinished(30000));
    ASSERT_EQ(launch.exitCode(), 0) << launch.readAllStandardError().toStdString();
    const QString started = QFileInfo(program).absolutePath() + QStringLiteral("/started");
    // The launcher may exit before the program has written. The size is tested, not mere
    // existence, because the shell creates the file before printf fills it, and a new QFileInfo
    // for each poll avoids a cached size.
    ASSERT_TRUE(test::waitUntil([&] { return QFileInfo(started).size() > 0; }));
    // The script writes its argument count, so 0 shows that no part of the path was split off as
    // an argument.
    EXPECT_EQ(test::readAll(started), "0");
}

TEST(XdgAutostartLoginItem, AFailedWriteReportsTheReasonAndLeavesTheItemAsItWas) {
    test::TempDir config;
    // The writer is passed in, so a refused write can be produced without depending on real file
    // permissions; registerItem has to turn the exception into text.
    XdgAutostartLoginItem item(config.path(), QStringLiteral("/usr/bin/corvelle"),
                               [](const QString& path, const QByteArray&) { throw FileError(path, EACCES); });
    const std::optional<QString> failure = item.registerItem();
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->contains(QStringLiteral("com.marrowfell.corvelle.desktop")))
        << failure->toStdString();
    // The message has to carry the system's own wording for the error as well as the name of the
    // file.
    EXPECT_TRUE(failure->contains(QString::fromLocal8Bit(std::strerror(EACCES)))) << failure->toStdString();
    EXPECT_EQ(item.status(), Status::notRegistered);
    EXPECT_FALSE(QFileInfo::exists(item.entryPath()));

    // A path the format cannot hold is refused before anything is written.
    XdgAutostartLoginItem broken(config.path(), QStringLiteral("/usr/bin/cor\nvelle"));
    EXPECT_EQ(broken.registerItem(), QStringLiteral("程序所在的路径无法写入自动启动项。"));
    EXPECT_FALSE(QFileInfo::exists(broken.entryPath()));
}

TEST(XdgAutostartLoginItem, TheConfigurationFolderFollowsXdgConfigHomeWhenItIsAbsolute) {
    const QString home = QDir::homePath();
    struct Case {
        std::optional<QString> configured;
        QString folder;
    };
    // Unset, empty and relative values all lead to .config in the home folder; only an absolute
    // path is taken over.
    const Case cases[] = {
        {QStringLiteral("/srv/config"), QStringLiteral("/srv/config")},
        {std::nullopt, home + QStringLiteral("/.config")},
        {QString(), home + QStringLiteral("/.config")},
        {QStringLiteral("relative/config"), home + QStringLiteral("/.config")},
    };
    for (const Case& c : cases) {
        // A separate environment object is filled, so the variables of the test process itself
        // play no part.
        QProcessEnvironment environment;
        if (c.configured) {
            environment.insert(QStringLiteral("XDG_CONFIG_HOME"), *c.configured);
        }
        EXPECT_EQ(XdgAutostartLoginItem::configHome(environment), c.folder)
            << c.configured.value_or("unset").toStdString();
    }
}

TEST(DesktopEntry, QuotedExecArgumentsRoundTrip) {
    const QString arguments[] = {
        QStringLiteral("plain"),       QStringLiteral("with space"), QStringLiteral("\"quoted\""),
        QStringLiteral("$HOME"),       QStringLiteral("100%"),       QStringLiteral("%U"),
        QStringLiteral("back\\slash"), QStringLiteral("`tick`"),     QStringLiteral(" leading"),
    };
    for (const QString& argument : arguments) {
        // The order matters: quoting for Exec comes first and escaping for the file second,
        // because the reader undoes them in reverse, unescaping the value in parse and the quotes
        // when splitting. A backslash has to survive both layers. The %F added at the end is a
        // real field code and disappears, while the quoted argument %U must come back as literal
        // text.
        const QByteArray file =
            "[Desktop Entry]\nType=Application\nExec=" +
            DesktopEntry::escapeValue(DesktopEntry::quoteExecArgument(argument)).toUtf8() + " %F\n";
        const std::optional<DesktopEntry> entry = DesktopEntry::parse(file);
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->execArguments(), QStringList{argument}) << file.toStdString();
    }
}

TEST(SimulatedLoginItem, ScriptedStatusApprovalAndFailure) {
    test::TempDir state;
    SimulatedLoginItem item(state.path());
    EXPECT_EQ(item.status(), Status::notRegistered);
    EXPECT_EQ(item.registerItem(), std::nullopt);
    EXPECT_EQ(item.status(), Status::enabled);
    EXPECT_EQ(item.unregisterItem(), std::nullopt);
    EXPECT_EQ(item.status(), Status::notRegistered);

    // Registering still succeeds in this state; only the status tells that approval is pending.
    SimulatedLoginItem::setStatusAfterRegistering(state.path(), Status::requiresApproval);
    EXPECT_EQ(item.registerItem(), std::nullopt);
    // A new object on the same folder sees the state left by the first one, so it is kept in the
    // folder and not in the object.
    EXPECT_EQ(SimulatedLoginItem(state.path()).status(), Status::requiresApproval)
        << "one state for every object";

    // While a failure is set, an operation returns its text and leaves the status alone, so the
    // item still requires approval afterwards.
    SimulatedLoginItem::setFailure(state.path(), QStringLiteral("不允许"));
    EXPECT_EQ(item.unregisterItem(), QStringLiteral("不允许"));
    EXPECT_EQ(item.status(), Status::requiresApproval);
    // Passing no value clears the failure; the status is then set directly, without registering.
    SimulatedLoginItem::setFailure(state.path(), std::nullopt);
    SimulatedLoginItem::setStatus(state.path(), Status::enabled);
    EXPECT_EQ(item.status(), Status::enabled);
    EXPECT_EQ(item.settingsLocation(), QUrl::fromLocalFile(state.path()));
}
