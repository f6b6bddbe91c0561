/*
 * Checks how installed applications are indexed from desktop entries, and how windows and records
 * of recent use are matched to them. Each test builds its own fixture and adds its entry files and
 * programs before it scans or reads, since the results come from what is on disk at that moment.
 * The parser tests need no fixture, as they pass XML straight in. The last two tests join both
 * halves: records in the recent-use file come back as usage listed by the path of the matching
 * entry.
 */
#include "Linux/DesktopEntryIndex.h"
#include "Linux/RecentlyUsedFile.h"

#include "DesktopFixture.h"
#include "QtPrinters.h"

#include <QCoreApplication>
#include <QFile>

#include <gtest/gtest.h>

namespace corvelle {
namespace {

// Gives a missing entry a printable id, so that a table row can expect no match and a failure
// shows ids instead of pointers.
QString idOf(const DesktopEntryIndex::Entry* entry) {
    return entry ? entry->id : QStringLiteral("(none)");
}

TEST(DesktopEntryIndex, UserEntriesMaskSystemEntriesWithTheSameId) {
    test::DesktopFixture desktop;
    const QString user =
        test::DesktopFixture::addEntry(desktop.userApplications(), "editor.desktop", "Name=Mine");
    test::DesktopFixture::addEntry(desktop.systemApplications(), "editor.desktop", "Name=System");
    test::DesktopFixture::addEntry(desktop.systemApplications(), "gnome/terminal.desktop", "Name=Terminal");
    test::DesktopFixture::write(desktop.systemApplications() + "/notes.txt", "not an entry");

    const DesktopEntryIndex index = DesktopEntryIndex::scan();
    // Four files were written but two entries count: the system's editor.desktop is masked by the
    // user's, and notes.txt is no desktop entry.
    ASSERT_EQ(index.entries().size(), 2);
    EXPECT_EQ(index.entries()[0].path, user);
    EXPECT_EQ(index.entries()[0].entry.name, QStringLiteral("Mine"));
    // A subfolder becomes part of the id, joined with a dash: gnome/terminal.desktop is
    // gnome-terminal.desktop. The bare file name therefore finds nothing.
    EXPECT_EQ(index.entries()[1].id, QStringLiteral("gnome-terminal.desktop"));
    EXPECT_EQ(idOf(index.find("gnome-terminal.desktop")), QStringLiteral("gnome-terminal.desktop"));
    EXPECT_EQ(index.find("terminal.desktop"), nullptr);
}

TEST(DesktopEntryIndex, WindowsBelongToTheEntryOfTheirClassElseOfTheirExecutable) {
    test::DesktopFixture desktop;
    const QString player = desktop.addProgram("fixture-player");
    desktop.addProgram("fixture-browser");
    const QString apps = desktop.systemApplications();
    test::DesktopFixture::addEntry(apps, "browser.desktop", "Exec=fixture-browser\nStartupWMClass=Navigator");
    // This hidden entry claims the same class and program as browser.desktop. The expected results
    // below hold only if the visible entry wins.
    test::DesktopFixture::addEntry(apps, "browser-helper.desktop",
                                   "Exec=fixture-browser\nStartupWMClass=Navigator\nNoDisplay=true");
    test::DesktopFixture::addEntry(apps, "org.example.Mail.desktop", "Exec=mailer");
    test::DesktopFixture::addEntry(apps, "player.desktop", "Exec=fixture-player --play");
    const DesktopEntryIndex index = DesktopEntryIndex::scan();

    struct Case {
        QString instance;
        QString windowClass;
        QString executable;
        QString expected;
    };
    // The class or the instance may match, in any letter case. The mail entry has no
    // StartupWMClass and is found by its id without ".desktop". The executable counts only once
    // the names have failed. The row of empty strings must not match the entries that declare no
    // class.
    const Case cases[] = {
        {"navigator", "Navigator", "", "browser.desktop"},
        {"NAVIGATOR", "Other", "", "browser.desktop"},
        {"mail", "org.example.Mail", "", "org.example.Mail.desktop"},
        {"unknown", "Unknown", player, "player.desktop"},
        {"unknown", "Unknown", "/usr/bin/unrelated", "(none)"},
        {"", "", "", "(none)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(idOf(index.forWindow(c.instance, c.windowClass, c.executable)), c.expected)
            << c.instance.toStdString() << "/" << c.windowClass.toStdString();
    }
}

TEST(DesktopEntryIndex, RecordedApplicationsAreFoundByNameOrProgram) {
    test::DesktopFixture desktop;
    const QString apps = desktop.systemApplications();
    test::DesktopFixture::addEntry(apps, "org.example.TextEditor.desktop", "Exec=text-editor %U");
    test::DesktopFixture::addEntry(apps, "gedit.desktop", "Exec=gedit %U");
    test::DesktopFixture::addEntry(apps, "viewer.desktop", "Exec=/opt/viewer/bin/view-images %f");
    const DesktopEntryIndex index = DesktopEntryIndex::scan();

    struct Case {
        QString name;
        QString exec;
        QString expected;
    };
    // A recorded name may be an entry's id, as in the first row, or a display name that settles
    // nothing, so that the program in the command decides. Quotes may enclose the whole command or
    // just the program. In the fifth row the bare "view-images" matches an entry whose Exec holds
    // the full path.
    const Case cases[] = {
        {"org.example.TextEditor", "'text-editor %u'", "org.example.TextEditor.desktop"},
        {"Text Editor", "'gedit %u'", "gedit.desktop"},
        {"Text Editor", "gedit %u", "gedit.desktop"},
        {"Image Viewer", "'/opt/viewer/bin/view-images' %u", "viewer.desktop"},
        {"Image Viewer", "\"view-images\" %u", "viewer.desktop"},
        {"Something", "'something %u'", "(none)"},
        {"", "", "(none)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(idOf(index.forRecentUse(c.name, c.exec)), c.expected) << c.exec.toStdString();
    }
}

TEST(RecentlyUsedFile, ReadsEveryApplicationOfEveryBookmark) {
    const QList<RecentApplicationRecord> records = RecentlyUsedFile::parse(R"(<?xml version="1.0"?>
<xbel version="1.0" xmlns:bookmark="http://www.freedesktop.org/standards/desktop-bookmarks">
  <bookmark href="file:///a.txt">
    <info><metadata owner="http://freedesktop.org"><bookmark:applications>
      <bookmark:application name="gedit" exec="&apos;gedit %u&apos;" modified="2024-03-01T10:00:00.123456Z" count="3"/>
      <bookmark:application name="old" exec="old %u" timestamp="1700000000"/>
    </bookmark:applications></metadata></info>
  </bookmark>
  <bookmark href="file:///b.txt">
    <info><metadata owner="http://freedesktop.org"><bookmark:applications>
      <bookmark:application name="bad" exec="bad" modified="yesterday" count="-2"/>
      <bookmark:application name="far" exec="far" timestamp="17495496009549600"/>
    </bookmark:applications></metadata></info>
  </bookmark>
  <application name="not in the bookmark namespace"/>
  <bookmark href="file:///c.txt"><info><metadata><bookmark:applications>
    <bookmark:application name="cut" exec="cut" count="1"/>
  </bookmark:applica)");
    // The five are gedit, old, bad, far and cut. The application element outside the bookmark
    // namespace is skipped, and the record named "cut" stays because it was complete before the
    // text broke off inside a closing tag.
    ASSERT_EQ(records.size(), 5);
    // The fraction .123456 is cut to 123, since QTime holds milliseconds.
    EXPECT_EQ(records[0],
              (RecentApplicationRecord{"gedit", "'gedit %u'",
                                       QDateTime(QDate(2024, 3, 1), QTime(10, 0, 0, 123), Qt::UTC), 3}));
    // The older timestamp attribute is read as seconds since the epoch, and a record without a
    // count stands for one use.
    EXPECT_EQ(records[1],
              (RecentApplicationRecord{"old", "old %u", QDateTime::fromSecsSinceEpoch(1700000000), 1}));
    // A bad attribute does not cost the record: the unreadable time becomes no time, and the count
    // of -2 is raised to 0, not to the 1 of an absent count.
    EXPECT_EQ(records[2], (RecentApplicationRecord{"bad", "bad", std::nullopt, 0}));
    // In milliseconds this timestamp would be about 1.7e19, above the 9.2e18 that a signed 64-bit
    // number can hold.
    EXPECT_EQ(records[3], (RecentApplicationRecord{"far", "far", std::nullopt, 1})) << "beyond any date";
    EXPECT_EQ(records[4].name, QStringLiteral("cut"));
}

TEST(RecentlyUsedFile, BytesThatAreNotUtf8CostNothingBeforeThem) {
    const QByteArray bookmark = R"(<bookmark href="file:///a.txt"><info><metadata><bookmark:applications>
      <bookmark:application name="editor" exec="editor" count="2"/>
    </bookmark:applications></metadata></info></bookmark>)";
    // The bytes 0xff and 0xfe never occur in UTF-8. They stand after the first bookmark has
    // closed, so its record must survive.
    const QList<RecentApplicationRecord> records = RecentlyUsedFile::parse(
        R"(<?xml version="1.0" encoding="UTF-8"?>
<xbel version="1.0" xmlns:bookmark="http://www.freedesktop.org/standards/desktop-bookmarks">)" +
        bookmark + "\n  \xff\xfe <bookmark href=\"file:///b.txt\">");
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records[0], (RecentApplicationRecord{"editor", "editor", std::nullopt, 2}));
}

TEST(RecentlyUsedFile, UseOfAnApplicationIsItsNewestRecordAndTheSumOfItsCounts) {
    test::DesktopFixture desktop;
    const QString apps = desktop.systemApplications();
    const QString editor = test::DesktopFixture::addEntry(apps, "editor.desktop", "Exec=editor %U");
    const QString viewer = test::DesktopFixture::addEntry(apps, "viewer.desktop", "Exec=viewer %U");
    const QString player = test::DesktopFixture::addEntry(apps, "player.desktop", "Exec=player %U");
    const QString unusedB = test::DesktopFixture::addEntry(apps, "b-unused.desktop", "Exec=b");
    const QString unusedA =
        test::DesktopFixture::addEntry(desktop.userApplications(), "z-unused.desktop", "Exec=z");
    const QDateTime base(QDate(2024, 5, 1), QTime(12, 0), Qt::UTC);
    // The editor adds up to 2 + 5 = 7 uses and takes the later time, 120 seconds after base. The
    // "unknown" record is the newest of all but has no entry, so it is dropped.
    desktop.writeRecentlyUsed({
        {"editor", "'editor %u'", base, 2},
        {"viewer", "'viewer %u'", base.addSecs(60), 1},
        {"editor", "'editor %u'", base.addSecs(120), 5},
        {"player", "'player %u'", base.addSecs(60), 4},
        {"unknown", "'unknown %u'", base.addSecs(600), 9},
    });

    const QList<ApplicationUsage> used = RecentlyUsedFile::read(false);
    // Newest use comes first. Player and viewer tie at 60 seconds; player has both the higher
    // count and the lesser path, so this list does not show which of them breaks the tie.
    const QList<ApplicationUsage> expectedUsed{
        {editor, base.addSecs(120), 7},
        {player, base.addSecs(60), 4},
        {viewer, base.addSecs(60), 1},
    };
    EXPECT_EQ(used, expectedUsed);

    QList<ApplicationUsage> expectedAll = expectedUsed;
    expectedAll.append({unusedA, std::nullopt, 0});
    expectedAll.append({unusedB, std::nullopt, 0});
    // The sort starts after the three used applications, whose order is fixed. The unused ones
    // follow by full path, and they lie in different folders, so their file names alone would not
    // tell their order.
    std::sort(expectedAll.begin() + 3, expectedAll.end(),
              [](const ApplicationUsage& a, const ApplicationUsage& b) { return a.path < b.path; });
    EXPECT_EQ(RecentlyUsedFile::read(true), expectedAll);
}

TEST(RecentlyUsedFile, MissingFileMeansNothingWasUsed) {
    test::DesktopFixture desktop;
    const QString entry = test::DesktopFixture::addEntry(desktop.systemApplications(), "a.desktop", "Exec=a");
    EXPECT_TRUE(RecentlyUsedFile::read(false).isEmpty());
    // With true, installed applications are listed even when there is no record of use at all.
    EXPECT_EQ(RecentlyUsedFile::read(true), (QList<ApplicationUsage>{{entry, std::nullopt, 0}}));
}

} // namespace
} // namespace corvelle
