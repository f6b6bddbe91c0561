#include "DesktopFixture.h"
#include "QtPrinters.h"
#include "settings/LocationSummary.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace corvelle;

TEST(LocationSummary, NamesTheParentFolderAndTheEntry) {
    using Kind = LaunchItem::Kind;
    struct Case {
        QString target;
        Kind kind;
        QString summary;
    };
    // A home of its own: the machine's may be "/" (a service account's), where "~/Downloads" has no parent
    // folder to name.
    test::ScopedEnvironment environment;
    environment.set("HOME", QStringLiteral("/home/tester"));
    const QString home = QDir::homePath();
    ASSERT_EQ(home, QStringLiteral("/home/tester"));
    const Case cases[] = {
        {QStringLiteral("/"), Kind::folder, QStringLiteral("/")},
        {QStringLiteral("/Volumes"), Kind::folder, QStringLiteral("/ / Volumes")},
        {QStringLiteral("/Volumes/"), Kind::folder, QStringLiteral("/ / Volumes")},
        {home + QStringLiteral("/Desktop/Work"), Kind::folder, QStringLiteral("桌面 / Work")},
        {home + QStringLiteral("/Desktop/Work//"), Kind::folder, QStringLiteral("桌面 / Work")},
        {QStringLiteral("~/Downloads/Papers"), Kind::folder, QStringLiteral("下载 / Papers")},
        {QStringLiteral("/home/me/Documents/Notes"), Kind::folder, QStringLiteral("文稿 / Notes")},
        {QStringLiteral("/srv/desktop/Work"), Kind::folder, QStringLiteral("desktop / Work")},
        {QStringLiteral("/Applications/Safari.app"), Kind::application,
         QStringLiteral("应用程序 / Safari.app")},
        {QStringLiteral("/usr/share/applications/org.example.Editor.desktop"), Kind::application,
         QStringLiteral("applications / org.example.Editor.desktop")},
        {QStringLiteral("https://Docs.Example.com/a/b?c=d"), Kind::website,
         QStringLiteral("Docs.Example.com")},
        {QStringLiteral("https://[::1]:8080/x"), Kind::website, QStringLiteral("::1")},
        {QStringLiteral("mailto:someone@example.com"), Kind::website,
         QStringLiteral("mailto:someone@example.com")},
        {QStringLiteral("not a url"), Kind::website, QStringLiteral("not a url")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(locationSummary(LaunchItem{QStringLiteral("Entry"), c.target, c.kind}), c.summary)
            << c.target.toStdString();
    }
}
