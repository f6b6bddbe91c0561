/*
 * Runs application discovery from end to end on a fabricated desktop: programs, entries, icons and
 * a record of use are written first, then a LinuxWorkspace reads them. InitialApplications
 * supplies the running and fallback candidates, RecentApplicationsQuery the used or indexed ones,
 * and DefaultApplications merges them into launch slots and suggestions. Asynchronous steps are
 * run to their end with QCoro::waitFor.
 */
#include "Linux/LinuxWorkspace.h"
#include "applications/InitialApplications.h"
#include "applications/RecentApplicationsQuery.h"
#include "foundation/CorvelleIdentity.h"
#include "settings/DefaultApplications.h"

#include "DesktopFixture.h"
#include "QtPrinters.h"

#include <QCoroTask>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <memory>

namespace corvelle {
namespace {

// The desktop's own applications found, named, ranked and drawn: entries with localized names, entries kept
// out of menus, a missing TryExec and a symbolic link, and a record of use.
TEST(ApplicationDiscovery, LinuxDesktopGivesTheSlotsAndSuggestionsOfItsApplications) {
    test::DesktopFixture desktop;
    for (const char* program : {"fixture-browser", "fixture-editor", "fixture-terminal", "fixture-mail"}) {
        desktop.addProgram(program);
    }
    // Prints the browser's entry whatever it is asked. The browser has no record of use, so only
    // this answer brings it into the slots.
    desktop.addProgram("xdg-settings", "#!/bin/sh\necho org.example.Browser.desktop\n");
    const QColor browserColor(20, 40, 220);
    const QColor editorColor(220, 30, 30);
    const QString apps = desktop.systemApplications();
    const QString browser =
        test::DesktopFixture::addEntry(apps, "org.example.Browser.desktop",
                                       "Name=Browser\nName[de]=Netzbrowser\nExec=fixture-browser %u\nIcon=" +
                                           desktop.addIcon("browser", browserColor));
    const QString editor =
        test::DesktopFixture::addEntry(apps, "org.example.Editor.desktop",
                                       "Name=Editor\nName[de]=Bearbeiter\nExec=fixture-editor %F\nIcon=" +
                                           desktop.addIcon("editor", editorColor));
    const QString terminal = test::DesktopFixture::addEntry(apps, "org.example.Terminal.desktop",
                                                            "Name=Terminal\nExec=fixture-terminal");
    // This entry and the next name a program that exists, so it is the flag alone, NoDisplay or
    // Hidden, that keeps them out.
    test::DesktopFixture::addEntry(apps, "settings-daemon.desktop",
                                   "Name=Daemon\nExec=fixture-editor\nNoDisplay=true");
    test::DesktopFixture::addEntry(apps, "removed.desktop", "Name=Removed\nExec=fixture-editor\nHidden=true");
    // Exec would work here too; TryExec names a program that was never added.
    test::DesktopFixture::addEntry(apps, "uninstalled.desktop",
                                   "Name=Gone\nTryExec=uninstalled\nExec=fixture-editor");
    const QString mail = test::DesktopFixture::addEntry(desktop.root() + "/opt/mail", "mail.desktop",
                                                        "Name=Mail\nName[de]=Post\nExec=fixture-mail");
    // The entry lies outside the applications folders and is found only through this link. The
    // slots are expected to hold the entry's own path, so the link must be resolved.
    ASSERT_TRUE(QFile::link(mail, desktop.userApplications() + "/mail-link.desktop"));
    const QDateTime base(QDate(2024, 7, 1), QTime(8, 0), Qt::UTC);
    // The two entries that must stay out have the latest times, so they would lead the list if
    // they were not filtered. The editor, 100 seconds after base, then precedes mail at base. Mail
    // is recorded under its German name and not under its file name.
    desktop.writeRecentlyUsed({
        {"settings-daemon", "'settings-daemon %u'", base.addSecs(300), 9},
        {"uninstalled", "'uninstalled %u'", base.addSecs(200), 9},
        {"org.example.Editor", "'fixture-editor %u'", base.addSecs(100), 3},
        {"Post", "'fixture-mail %u'", base, 1},
    });

    const auto workspace = std::make_shared<LinuxWorkspace>(nullptr);
    const QStringList languages{"de-DE"};
    ApplicationSeed seed = InitialApplications::seed(*workspace, languages);
    EXPECT_TRUE(seed.running.isEmpty());
    seed.addDefaultWebBrowser(QCoro::waitFor(InitialApplications::defaultWebBrowser(workspace, languages)));
    const QList<ApplicationCandidate> recent =
        QCoro::waitFor(RecentApplicationsQuery::fetch(workspace, false, languages));

    const std::vector<std::optional<LaunchItem>> slots =
        DefaultApplications::slots(recent, seed.running, seed.fallback, CorvelleIdentity::bundleIdentifier());
    const auto item = [](const char* name, const QString& target) {
        return std::optional(LaunchItem{name, target, LaunchItem::Kind::application});
    };
    std::vector<std::optional<LaunchItem>> expectedSlots{item("Bearbeiter", editor), item("Post", mail),
                                                         item("Netzbrowser", browser)};
    // Resizing adds empty optionals, so the last five of the eight slots are expected to be
    // unfilled.
    expectedSlots.resize(8);
    EXPECT_EQ(slots, expectedSlots);

    // With true the result also covers entries without a record of use, which is how Terminal gets
    // in here although no slot holds it.
    const QList<ApplicationCandidate> indexed =
        QCoro::waitFor(RecentApplicationsQuery::fetch(workspace, true, languages));
    QStringList suggested;
    for (const LaunchItem& suggestion :
         DefaultApplications::suggestions(indexed, seed.running, seed.fallback)) {
        suggested.append(suggestion.name);
    }
    EXPECT_EQ(suggested, (QStringList{"Bearbeiter", "Post", "Netzbrowser", "Terminal"}));
    // Seven entries can be found, mail through its link. NoDisplay, Hidden and TryExec rule out
    // three, which leaves 4.
    EXPECT_EQ(indexed.size(), 4) << "each shown, launchable entry once: " << terminal.toStdString();

    EXPECT_EQ(workspace->icon(editor).pixmap(16, 16).toImage().pixelColor(4, 4), editorColor);
    EXPECT_EQ(workspace->icon(slots[2]->target).pixmap(16, 16).toImage().pixelColor(4, 4), browserColor);
}

} // namespace
} // namespace corvelle
