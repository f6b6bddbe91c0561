/*
 * Writes .desktop entries into a DesktopFixture and checks how InitialApplications and
 * ApplicationDisplayName turn them into launch candidates, display names and a starting list. Each
 * test writes its entries first and then asks through a SimulatedWorkspace, which also holds the
 * running processes and the default browser. Those two are set on the workspace itself, so within
 * a test a call sees what the last setter left. Refusals matter as much as results here: a refused
 * entry shows up as an empty optional or as a name missing from a list.
 */
#include "Simulated/SimulatedWorkspace.h"
#include "applications/ApplicationDisplayName.h"
#include "applications/InitialApplications.h"

#include "DesktopFixture.h"
#include "QtPrinters.h"
#include "foundation/CorvelleIdentity.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace corvelle {
namespace {

// GoogleTest builds a new fixture for each test, so entries and workspace settings do not leak
// from one test into the next. The constructor registers fixture-app up front, which is what makes
// entries with Exec=fixture-app launchable.
class Discovery : public testing::Test {
protected:
    Discovery() { desktop.addProgram("fixture-app"); }

    QString entry(const QString& relativePath, const QString& lines) {
        return test::DesktopFixture::addEntry(desktop.systemApplications(), relativePath, lines);
    }
    // The preferred language is fixed to de-DE, so a Name[de] line wins over Name in tests that go
    // through this helper. The path becomes a file URL; other URL schemes need a direct call.
    std::optional<ApplicationCandidate> candidate(const QString& path,
                                                  const std::optional<QDateTime>& lastUsed = std::nullopt) {
        return InitialApplications::candidate(workspace, QUrl::fromLocalFile(path), lastUsed, {"de-DE"});
    }

    test::DesktopFixture desktop;
    SimulatedWorkspace workspace;
};

TEST_F(Discovery, OnlyLaunchableUserFacingEntriesAreCandidates) {
    struct Case {
        QString file;
        QString lines;
        bool accepted;
    };
    // NoDisplay hides an entry for yes, true and 1, whatever the letter case, but not for on.
    // Three refused rows share the Exec line of plain.desktop, so their refusal rests on the path
    // alone: one lies below .Trash, one inside a directory that itself ends in .DESKTOP, and one
    // is refused for its file name. Upper.DESKTOP shows that the suffix is compared without regard
    // to case.
    const Case cases[] = {
        {"plain.desktop", "Exec=fixture-app", true},
        {"nodisplay-yes.desktop", "Exec=fixture-app\nNoDisplay=yes", false},
        {"nodisplay-caps.desktop", "Exec=fixture-app\nNoDisplay=YES", false},
        {"nodisplay-true.desktop", "Exec=fixture-app\nNoDisplay=True", false},
        {"nodisplay-one.desktop", "Exec=fixture-app\nNoDisplay=1", false},
        {"nodisplay-on.desktop", "Exec=fixture-app\nNoDisplay=on", true},
        {"nodisplay-zero.desktop", "Exec=fixture-app\nNoDisplay=0", true},
        {"nodisplay-false.desktop", "Exec=fixture-app\nNoDisplay=false", true},
        {"hidden.desktop", "Exec=fixture-app\nHidden=true", false},
        {"missing-tryexec.desktop", "TryExec=not-installed\nExec=fixture-app", false},
        {"missing-program.desktop", "Exec=not-installed", false},
        {".Trash/files/trashed.desktop", "Exec=fixture-app", false},
        {"Outer.DESKTOP/inner.desktop", "Exec=fixture-app", false},
        {"com.marrowfell.corvelle.desktop", "Exec=fixture-app", false},
        {"Upper.DESKTOP", "Exec=fixture-app", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(candidate(entry(c.file, c.lines)).has_value(), c.accepted) << c.file.toStdString();
    }
    // The program named by Exec exists as a file, so the refusal cannot come from a failed lookup;
    // it has to come from the file not being executable.
    const QString notExecutable = test::DesktopFixture::write(desktop.bin() + "/plain-file", "data");
    EXPECT_FALSE(candidate(entry("not-executable.desktop", "Exec=" + notExecutable)));
    // Valid application contents do not make up for the wrong suffix, and below, the right suffix
    // does not make up for Type=Link.
    EXPECT_FALSE(
        candidate(test::DesktopFixture::write(desktop.systemApplications() + "/tool.txt",
                                              "[Desktop Entry]\nType=Application\nExec=fixture-app\n")));
    EXPECT_FALSE(
        candidate(test::DesktopFixture::write(desktop.systemApplications() + "/link.desktop",
                                              "[Desktop Entry]\nType=Link\nURL=https://a.example\n")));
    EXPECT_FALSE(candidate(desktop.systemApplications() + "/missing.desktop"));
    EXPECT_FALSE(
        InitialApplications::candidate(workspace, QUrl("https://example.com/app.desktop"), std::nullopt));
}

TEST_F(Discovery, CandidateCarriesTheResolvedPathTheDisplayNameAndTheLastUse) {
    const QString real =
        entry("org.example.Editor.desktop", "Name=Editor\nName[de]=  Bearbeiter \nExec=fixture-app %U");
    // The link has another name and lies outside the applications folder, so the target and
    // identifier expected below can only come from following it to the real entry.
    const QString link = desktop.root() + "/shortcut.desktop";
    ASSERT_TRUE(QFile::link(real, link));
    const QDateTime used(QDate(2024, 2, 3), QTime(4, 5), Qt::UTC);

    const std::optional<ApplicationCandidate> found = candidate(link, used);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->item,
              (LaunchItem{"Bearbeiter", QFileInfo(real).canonicalFilePath(), LaunchItem::Kind::application}));
    // The identifier is the file name of the resolved entry without .desktop; the name of the
    // link, shortcut, must not appear.
    EXPECT_EQ(found->bundleIdentifier, QStringLiteral("org.example.Editor"));
    EXPECT_EQ(found->lastUsed, used);
    // A date of last use says nothing about a running process or a number of uses, so the launch
    // date stays empty and the count stays 0.
    EXPECT_EQ(found->launchDate, std::nullopt);
    EXPECT_TRUE(found->isUserFacing);
    EXPECT_EQ(found->useCount(), 0);
}

TEST(InitialApplications, TruthOfInformationValues) {
    struct Case {
        QVariant value;
        bool expected;
    };
    // Numbers count as true when they are not zero, and 0.5 must not be cut to 0 first. Strings
    // are true just for 1, true and yes in any letter case, without trimming, so " yes" fails. The
    // list row guards against a shortcut through QVariant::toString(), which turns a list of one
    // string into that string and would yield "yes".
    const Case cases[] = {
        {QVariant(true), true},
        {QVariant(false), false},
        {QVariant(1), true},
        {QVariant(0), false},
        {QVariant(0.5), true},
        {QVariant(qint64(0)), false},
        {QVariant("1"), true},
        {QVariant("TRUE"), true},
        {QVariant("yEs"), true},
        {QVariant("on"), false},
        {QVariant("2"), false},
        {QVariant(" yes"), false},
        {QVariant(QStringList{"yes"}), false},
        {QVariant(), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(InitialApplications::isTrue(c.value), c.expected) << c.value.toString().toStdString();
    }
}

TEST_F(Discovery, SeedListsRunningRegularApplicationsAndTheFallbacks) {
    const QString editor = entry("editor.desktop", "Name=Editor\nExec=fixture-app");
    const QString browser = entry("browser.desktop", "Name=Browser\nExec=fixture-app");
    const QString agent = entry("agent.desktop", "Name=Agent\nExec=fixture-app\nNoDisplay=true");
    const QString notes = entry("notes.desktop", "Name=Notes\nExec=fixture-app");
    const QString broken = entry("broken.desktop", "Name=Broken\nTryExec=not-installed\nExec=fixture-app");
    const QDateTime launched(QDate(2024, 1, 1), QTime(8, 0), Qt::UTC);

    // Without a path the bundle URL stays unset, which models a process that belongs to no known
    // entry.
    const auto running = [](qint64 pid, std::optional<QString> path, ActivationPolicy policy,
                            std::optional<QDateTime> launchDate = std::nullopt) {
        RunningApplication application;
        application.processIdentifier = pid;
        if (path) {
            application.bundleURL = QUrl::fromLocalFile(*path);
        }
        application.activationPolicy = policy;
        application.launchDate = launchDate;
        return application;
    };
    // Two of the six survive: process 1 for the editor and process 6 for the browser. Processes 2
    // and 3 fall out by policy, 4 has no bundle URL, and 5 points to an entry with NoDisplay. The
    // browser appearing three times shows that the policy is judged per process, not per entry.
    workspace.setRunningApplications({
        running(1, editor, ActivationPolicy::regular, launched),
        running(2, browser, ActivationPolicy::accessory),
        running(3, browser, ActivationPolicy::prohibited),
        running(4, std::nullopt, ActivationPolicy::regular),
        running(5, agent, ActivationPolicy::regular),
        running(6, browser, ActivationPolicy::regular),
    });
    workspace.setDefaultWebBrowser(QUrl::fromLocalFile(browser));

    // Each inner list is a group of alternatives that gives at most one fallback. In the first,
    // broken fails its TryExec, notes is taken and editor is not reached; the second has no
    // existing entry and gives nothing; the third gives the browser, although it is already
    // running.
    ApplicationSeed seed = InitialApplications::seed(
        workspace, {"en"}, {{broken, notes, editor}, {desktop.root() + "/absent.desktop"}, {browser}});
    ASSERT_EQ(seed.running.size(), 2);
    EXPECT_EQ(seed.running[0].item.target, editor);
    EXPECT_EQ(seed.running[0].launchDate, launched);
    EXPECT_EQ(seed.running[1].item.target, browser);
    EXPECT_EQ(seed.running[1].launchDate, std::nullopt);
    const auto names = [](const QList<ApplicationCandidate>& candidates) {
        QStringList result;
        for (const ApplicationCandidate& candidate : candidates) {
            result.append(candidate.item.name);
        }
        return result;
    };
    EXPECT_EQ(names(seed.fallback), (QStringList{"Notes", "Browser"}));

    // The browser is asked for apart, and goes first.
    const std::shared_ptr<const Workspace> shared(std::shared_ptr<void>(), &workspace);
    // The pointer was made with an empty owner, so it refers to the fixture's workspace without
    // ever deleting it. That works because waitFor returns after the query has ended, while the
    // workspace is still alive. The browser is put in front without removing its earlier place,
    // hence two entries named Browser.
    seed.addDefaultWebBrowser(QCoro::waitFor(InitialApplications::defaultWebBrowser(shared, {"en"})));
    EXPECT_EQ(names(seed.fallback), (QStringList{"Browser", "Notes", "Browser"}));

    workspace.setDefaultWebBrowser(QUrl::fromLocalFile(agent));
    EXPECT_FALSE(QCoro::waitFor(InitialApplications::defaultWebBrowser(shared, {"en"})))
        << "an entry kept out of menus is no candidate";
}

TEST_F(Discovery, DisplayNameFollowsThePreferredLanguagesThenTheEntryThenTheFile) {
    const QString localized =
        entry("localized.desktop", "Name=Clock\nName[de]=  Uhr \nName[en]=Clock (English)\n"
                                   "Name[zh_CN]=时钟\nExec=x");
    const QString blank = entry("Blank Names.desktop", "Name=  \nName[de]=\nExec=x");
    const QString nameless = entry("My Tool.DESKTOP", "Exec=x");
    struct Case {
        QString path;
        QStringList languages;
        std::optional<QString> expected;
    };
    // A region is dropped when no exact name exists, so de-AT finds Name[de], and zh-Hans-CN finds
    // Name[zh_CN] despite its script part. For fr-FR the English name is taken before the plain
    // Name. Exec=x names no registered program, which does not matter for a name. A missing entry
    // and a file with another suffix give no name at all.
    const Case cases[] = {
        {localized, {"de-AT"}, "Uhr"},
        {localized, {"zh-Hans-CN", "de"}, "时钟"},
        {localized, {"fr-FR"}, "Clock (English)"},
        {blank, {"de"}, "Blank Names"},
        {nameless, {"de"}, "My Tool"},
        {desktop.systemApplications() + "/missing.desktop", {"de"}, std::nullopt},
        {test::DesktopFixture::write(desktop.root() + "/notes.txt", "Name=x"), {"de"}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ApplicationDisplayName::localizedName(workspace, QUrl::fromLocalFile(c.path), c.languages),
                  c.expected)
            << c.path.toStdString() << " " << c.languages.join(',').toStdString();
    }
    // With neither a German nor an English name, the plain Name is used, trimmed of spaces and the
    // tab.
    const QString unlocalized = entry("unlocalized.desktop", "Name=  Plain Name\t\nExec=x");
    EXPECT_EQ(ApplicationDisplayName::localizedName(workspace, QUrl::fromLocalFile(unlocalized), {"de"}),
              QStringLiteral("Plain Name"));
    EXPECT_EQ(ApplicationDisplayName::localizedName(workspace, QUrl("https://example.com/a.desktop"), {"de"}),
              std::nullopt);
}

} // namespace
} // namespace corvelle
