/*
 * Checks when two application identities count as the same program and which data folder is
 * derived from the environment. The matching test builds a small tree of files and symbolic links,
 * because bundles are compared by the file they lead to. The folder test passes its inputs as
 * arguments first and then compares the call without arguments, which depends on the real
 * environment.
 */
#include "QtPrinters.h"
#include "TempDir.h"
#include "foundation/CorvelleIdentity.h"
#include "settings/ApplicationIdentity.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace corvelle;

namespace {

// apps/Editor.desktop and apps/Other.desktop, a link to the first, and a link to the whole folder.
struct BundleFixture {
    test::TempDir dir;

    BundleFixture() {
        // EXPECT is used because the ASSERT macros can't be used in a constructor; a failed step
        // is recorded and the setup goes on.
        EXPECT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("apps")));
        for (const char* name : {"apps/Editor.desktop", "apps/Other.desktop"}) {
            QFile file(dir.file(QString::fromUtf8(name)));
            // Opening for writing creates the empty file, and leaving the loop body closes it.
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        }
        EXPECT_TRUE(QFile::link(dir.file(QStringLiteral("apps/Editor.desktop")),
                                dir.file(QStringLiteral("apps/Link.desktop"))));
        // Gives the files a second path: linked-apps/Other.desktop leads to apps/Other.desktop.
        EXPECT_TRUE(QFile::link(dir.file(QStringLiteral("apps")), dir.file(QStringLiteral("linked-apps"))));
    }

    // Builds the URL without looking at the disk, so the table can also name bundles that don't
    // exist.
    QUrl url(const char* relative) const {
        return QUrl::fromLocalFile(dir.file(QString::fromUtf8(relative)));
    }
};

ApplicationIdentity identity(std::optional<QString> id, std::optional<QUrl> url) {
    return {std::move(id), std::move(url)};
}

} // namespace

TEST(ApplicationIdentity, MatchesByIdentifierElseByResolvedBundle) {
    const BundleFixture f;
    const QString editor = QStringLiteral("org.example.Editor");
    const QString other = QStringLiteral("org.example.Other");
    struct Case {
        const char* what;
        ApplicationIdentity a, b;
        bool matches;
    };
    // With two identifiers they alone decide, case included, whatever the bundles are. If one is
    // absent, the bundles are compared with links resolved: linked-apps/Editor.desktop and
    // apps/Link.desktop both end at apps/Editor.desktop. Without a URL on both sides nothing
    // matches, not even two empty identities. Qt's canonical path is empty for a missing file, so
    // comparing that alone would make Gone and Lost equal; missing paths are compared in cleaned
    // form.
    const Case cases[] = {
        {"same identifier, other bundles", identity(editor, f.url("apps/Editor.desktop")),
         identity(editor, f.url("apps/Other.desktop")), true},
        {"identifiers differ in case, same bundle", identity(editor, f.url("apps/Editor.desktop")),
         identity(editor.toLower(), f.url("apps/Editor.desktop")), false},
        {"different identifiers, same bundle", identity(editor, f.url("apps/Editor.desktop")),
         identity(other, f.url("apps/Editor.desktop")), false},
        {"one identifier, file linked", identity(std::nullopt, f.url("apps/Link.desktop")),
         identity(editor, f.url("apps/Editor.desktop")), true},
        {"no identifiers, folder linked", identity(std::nullopt, f.url("linked-apps/Editor.desktop")),
         identity(std::nullopt, f.url("apps/Link.desktop")), true},
        {"no identifiers, other bundles", identity(std::nullopt, f.url("linked-apps/Other.desktop")),
         identity(std::nullopt, f.url("apps/Editor.desktop")), false},
        {"one identifier, other bundle absent", identity(std::nullopt, f.url("apps/Editor.desktop")),
         identity(editor, std::nullopt), false},
        {"nothing at all", identity(std::nullopt, std::nullopt), identity(std::nullopt, std::nullopt), false},
        {"missing bundles compare cleaned", identity(std::nullopt, f.url("apps/./gone/../Gone.desktop")),
         identity(std::nullopt, f.url("apps/Gone.desktop")), true},
        {"missing bundles differ", identity(std::nullopt, f.url("apps/Gone.desktop")),
         identity(std::nullopt, f.url("apps/Lost.desktop")), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a.matches(c.b), c.matches) << c.what;
        // Matching has to be symmetric, also where just one side has an identifier.
        EXPECT_EQ(c.b.matches(c.a), c.matches) << c.what << " (reversed)";
    }
}

TEST(CorvelleIdentity, DataFolderFollowsXdgDataHome) {
    struct Case {
        QString xdgDataHome;
        QString home;
        QString folder;
    };
    // A trailing slash must not be doubled. An empty or relative value is ignored, and the folder
    // falls back to .local/share under the home folder.
    const Case cases[] = {
        {QStringLiteral("/data/me"), QStringLiteral("/home/me"), QStringLiteral("/data/me/Corvelle")},
        {QStringLiteral("/data/me/"), QStringLiteral("/home/me"), QStringLiteral("/data/me/Corvelle")},
        {QString(), QStringLiteral("/home/me"), QStringLiteral("/home/me/.local/share/Corvelle")},
        {QStringLiteral("relative/data"), QStringLiteral("/home/me"),
         QStringLiteral("/home/me/.local/share/Corvelle")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CorvelleIdentity::applicationSupport(c.xdgDataHome, c.home), c.folder)
            << c.xdgDataHome.toStdString();
    }

    // An unset variable reads as a null string, which takes the same fallback as the empty row
    // above.
    const QString expected =
        CorvelleIdentity::applicationSupport(qEnvironmentVariable("XDG_DATA_HOME"), QDir::homePath());
    // The folder may already exist on the machine running the test, so its state is noted before
    // the calls and has to be the same afterwards.
    const bool existed = QFileInfo::exists(expected);
    EXPECT_EQ(CorvelleIdentity::applicationSupport(), expected);
    EXPECT_EQ(CorvelleIdentity::applicationSupport(), expected);
    EXPECT_EQ(QFileInfo::exists(expected), existed) << "reading the data folder creates nothing";
}
