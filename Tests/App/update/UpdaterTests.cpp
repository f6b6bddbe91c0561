/*
 * Runs UpdateService with the real updater, its windows and its downloads against the local feed
 * server; only the opener that would hand a package to the installer is replaced. A test publishes
 * a release, starts the service, waits until a check is possible, and then works the windows by
 * the names of their buttons. The order of hooks and opener is read from log, and what was handed
 * over from opened. Waits run the event loop, since network answers arrive there. Settings,
 * identifier and downloads live in the test's folder, so make() can build a second service over
 * the same data.
 */
#include "update/Updater.h"

#include "EventLoopWait.h"
#include "QtPrinters.h"
#include "Renders.h"
#include "kit/ApplicationPalette.h"
#include "update/ScriptedUpdateDriver.h"
#include "update/UpdateFeedWorld.h"
#include "update/UpdateFrameworkDriver.h"
#include "update/UpdateInstallationIdentity.h"
#include "update/UpdateService.h"

#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corvelle {
namespace {

using test::waitUntil;

// 24 bytes that begin like a Debian package and 5,000 filler bytes, 5,024 in all. The content is
// only compared and signed, so it need not be installable.
const QByteArray package = QByteArray("!<arch>\ndebian-binary   ") + QByteArray(5000, '\x7f');

// The update service over the real updater against the local feed; the opener and the hooks log what they
// are given.
class UpdaterWorld : public test::UpdateFeedWorld {
public:
    UpdaterWorld() { make(); }

    void make() {
        // The old service goes before its successor opens the same settings and identity files, as
        // when one process ends and another starts.
        service.reset();
        Updater::Options options;
        options.feedURL = feedURL();
        options.publicKey = publicKey();
        // The feed's version is compared with this one: 990 is newer than 100, while 100 is not.
        // The display version is only what the windows show.
        options.runningVersion = QStringLiteral("100");
        options.displayVersion = QStringLiteral("1.0");
        options.userAgent = QStringLiteral("Corvelle/1.0");
        options.settings =
            std::make_shared<QSettings>(folder.file(QStringLiteral("defaults.ini")), QSettings::IniFormat);
        options.downloadFolder = downloads();
        // Takes the place of the system's opener. openAccepted is read at the moment of the call,
        // so a test can change it after the service has been made.
        options.open = [this](const QUrl& url) {
            log.push_back("open");
            opened.append(url);
            return openAccepted;
        };
        UpdateService::Collaborators collaborators;
        collaborators.installationIdentity = std::make_unique<UpdateInstallationIdentity>(
            folder.file(QStringLiteral("update-installation.json")));
        // The options are captured by value because the driver is made at start(), long after this
        // function has returned.
        collaborators.makeDriver = [options](UpdaterDelegate& delegate,
                                             StandardUserDriverDelegate& userDelegate) {
            return std::make_unique<UpdateFrameworkDriver>(options, delegate, userDelegate);
        };
        service =
            std::make_unique<UpdateService>(test::configuredBundle(feedURL()), std::move(collaborators));
        // The hooks belong to the service object, so they are set again for each one made.
        service->willInstallUpdate = [this] { log.push_back("willInstallUpdate"); };
        service->didEndInstallationAttempt = [this] { log.push_back("didEndInstallationAttempt"); };
    }

    // These tests make neither of the two folders themselves, so the updater has to create them
    // before it can store a download.
    QString downloads() const { return folder.file(QStringLiteral("data/Updates")); }
    // Usable only after a successful start(), because before that there is no driver to
    // dereference. The cast throws if the driver is of another type.
    Updater& updater() const { return dynamic_cast<UpdateFrameworkDriver&>(*service->driver()).updater(); }
    QDialog* window() const { return updater().userDriver().window(); }
    // The texts of the window's labels, in order.
    QStringList texts() const {
        QStringList found;
        if (window()) {
            for (const QLabel* label : window()->findChildren<QLabel*>()) {
                found << label->text();
            }
        }
        return found;
    }
    // A failed assertion here leaves only this helper, and the calling test goes on. If several
    // buttons carry the same name, the last one found is clicked.
    void click(const QString& title) {
        ASSERT_NE(window(), nullptr) << title.toStdString();
        QPushButton* button = nullptr;
        for (QPushButton* candidate : window()->findChildren<QPushButton*>()) {
            if (candidate->accessibleName() == title) {
                button = candidate;
            }
        }
        ASSERT_NE(button, nullptr) << title.toStdString();
        button->click();
    }
    bool waitForWindow() {
        return waitUntil([this] { return window() != nullptr; });
    }
    bool waitForSessionEnd() {
        // Also true when no session has begun, so it means something only after a check was
        // started. Tests that cannot be sure of that wait for a further request as well.
        return waitUntil([this] { return !updater().sessionInProgress(); });
    }
    // The server's requests for a path.
    int requestsFor(const QByteArray& path) const {
        int count = 0;
        for (const test::LoggedRequest& request : server.requests()) {
            count += request.path == path ? 1 : 0;
        }
        return count;
    }

    std::vector<std::string> log;
    QList<QUrl> opened;
    bool openAccepted = true;
    // Destroyed before log and opened, and before the server and folder of the base class, which
    // its callbacks and downloads use.
    std::unique_ptr<UpdateService> service;
};

class UpdaterTest : public testing::Test, public UpdaterWorld {
protected:
    // The base class has already made the service at this point. That works because the driver
    // with its windows is made only at start(), when the application exists.
    UpdaterTest() { test::ensureGuiApplication(); }
};

TEST_F(UpdaterTest, AVerifiedPackageGoesToTheInstallerBetweenTheHooks) {
    serveRelease("990", "9.9", package);
    service->start();
    // The silent query asks the same address. Waiting for its end makes sure that the last logged
    // request further down belongs to the user's check.
    ASSERT_TRUE(waitUntil([this] { return service->lastUpdateCheckDate().has_value(); }))
        << "the silent query";
    service->checkForUpdates();
    ASSERT_TRUE(waitForWindow());
    EXPECT_EQ(texts().value(0), QStringLiteral("Corvelle 9.9 已可更新"));
    QPlainTextEdit* notes = window()->findChild<QPlainTextEdit*>();
    ASSERT_NE(notes, nullptr);
    // The feed holds &amp; and &lt;b&gt;. Reading the XML undoes that escaping once, and the tags
    // that result must appear as characters, not as bold text.
    EXPECT_EQ(notes->toPlainText(), QStringLiteral("Faster wheel & <b>notes</b>")) << "notes are plain text";
    EXPECT_EQ(service->availableVersion(), std::nullopt) << "the user started this check";
    const test::LoggedRequest& feedRequest = server.requests().back();
    EXPECT_EQ(feedRequest.path, "/appcast.xml");
    // Reads the identifier from the file the service uses, so the user's check must send the
    // stored one.
    EXPECT_EQ(feedRequest.query,
              "installation_id=" +
                  UpdateInstallationIdentity(folder.file(QStringLiteral("update-installation.json")))
                      .identifier()
                      .toLatin1());
    EXPECT_EQ(feedRequest.header("User-Agent"), "Corvelle/1.0");

    click(QStringLiteral("安装更新"));
    ASSERT_TRUE(waitForSessionEnd());
    // The application is told before the installer gets the package, and the attempt is closed
    // only after the opener has returned.
    EXPECT_EQ(log, (std::vector<std::string>{"willInstallUpdate", "open", "didEndInstallationAttempt"}));
    ASSERT_EQ(opened.size(), 1);
    const QString path = opened[0].toLocalFile();
    EXPECT_EQ(QFileInfo(path).absolutePath(), downloads());
    EXPECT_TRUE(path.endsWith(QStringLiteral(".deb")));
    EXPECT_EQ(test::readAll(path), package);
    // Only the owner may enter the folder or read and write the file, so other accounts cannot
    // swap the package after it was verified.
    EXPECT_EQ(test::permissions(downloads()), 0700u);
    EXPECT_EQ(test::permissions(path), 0600u);
    EXPECT_EQ(window(), nullptr);
    EXPECT_TRUE(service->canCheckForUpdates());
}

TEST_F(UpdaterTest, APackageThatDoesNotMatchTheFeedIsNeverHandedOver) {
    test::TestSigningKey stranger;
    struct Case {
        const char* name;
        const test::TestSigningKey* signer;
        std::optional<QByteArray> served;
    };
    // A null signer means the world's own key, and an empty served value leaves the download as
    // published. Byte 20 is the y of "debian-binary", so that package keeps its 5,024 bytes and
    // only its content differs. The last two have 5,023 and 5,025 bytes against the 5,024 in the
    // feed. All four must end in the same message.
    const Case cases[] = {
        {"signed by another key", &stranger, std::nullopt},
        {"one byte changed", nullptr, QByteArray(package).replace(20, 1, "x")},
        {"shorter than its length", nullptr, package.chopped(1)},
        {"longer than its length", nullptr, package + "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        // Publishes feed and package anew, which also undoes the altered download of the case
        // before.
        serveRelease("990", "9.9", package, c.signer);
        if (c.served) {
            test::TestRoute altered;
            altered.body = *c.served;
            server.route("/corvelle_9.9.deb", altered);
        }
        // Has an effect only in the first case, since the service keeps running. The wait after it
        // is needed in each, because a check asked for while none can start is dropped.
        service->start();
        ASSERT_TRUE(waitUntil([this] { return service->canCheckForUpdates(); }));
        service->checkForUpdates();
        ASSERT_TRUE(waitForWindow());
        click(QStringLiteral("安装更新"));
        ASSERT_TRUE(waitUntil([this] { return texts().contains(QStringLiteral("更新出错")); }));
        EXPECT_TRUE(texts().contains(QStringLiteral("下载的更新未通过签名校验，已停止安装。")));
        // The session stays open until the alert is dismissed, and the next case could not start a
        // check before that.
        click(QStringLiteral("好"));
        ASSERT_TRUE(waitForSessionEnd());
        EXPECT_TRUE(opened.isEmpty());
        EXPECT_TRUE(log.empty()) << "no hook: nothing was announced";
        // A package that was refused must not stay behind under the name of the download.
        EXPECT_FALSE(QFileInfo::exists(downloads() + QStringLiteral("/Corvelle-update.deb")));
    }
}

TEST_F(UpdaterTest, AnInstallerThatRefusesThePackageEndsTheAttemptWithAnAlert) {
    openAccepted = false;
    serveRelease("990", "9.9", package);
    service->start();
    ASSERT_TRUE(waitUntil([this] { return service->canCheckForUpdates(); }));
    service->checkForUpdates();
    ASSERT_TRUE(waitForWindow());
    click(QStringLiteral("安装更新"));
    ASSERT_TRUE(
        waitUntil([this] { return texts().contains(QStringLiteral("无法打开软件安装器，更新未安装。")); }));
    // The hooks stay paired when the opener refuses: the attempt was announced before the package
    // was handed over, so it has to be closed.
    EXPECT_EQ(log, (std::vector<std::string>{"willInstallUpdate", "open", "didEndInstallationAttempt"}));
    click(QStringLiteral("好"));
    ASSERT_TRUE(waitForSessionEnd());
    // Dismissing the alert ends the update cycle as well, and that must not run the closing hook a
    // second time.
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(UpdaterTest, FeedErrorsOfACheckThatFoundNothingStayAwayFromTheUser) {
    struct Case {
        const char* name;
        test::TestRoute feed;
    };
    test::TestRoute failing;
    failing.status = 500;
    test::TestRoute unreadable;
    // The elements are left open, so the answer arrives with a good status and fails only when it
    // is parsed.
    unreadable.body = "<rss version=\"2.0\"><channel>";
    const Case cases[] = {{"the feed fails", failing}, {"the feed is unreadable", unreadable}};
    service->start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.route("/appcast.xml", c.feed);
        ASSERT_TRUE(waitUntil([this] { return service->canCheckForUpdates(); }));
        const qsizetype before = server.requests().size();
        service->checkForUpdates();
        // sessionInProgress() is false before a session as well as after it. Asking for a further
        // request too keeps the wait from passing before the check has done anything.
        ASSERT_TRUE(waitUntil(
            [this, before] { return server.requests().size() > before && !updater().sessionInProgress(); }));
        EXPECT_EQ(window(), nullptr);
        EXPECT_TRUE(service->canCheckForUpdates());
    }
}

TEST_F(UpdaterTest, ADownloadThatFailsAfterAnUpdateWasFoundIsShown) {
    serveRelease("990", "9.9", package);
    test::TestRoute missing;
    missing.status = 404;
    // Has to follow serveRelease(), which sets this route itself. The feed stays valid, so the
    // update is found and only its download fails.
    server.route("/corvelle_9.9.deb", missing);
    service->start();
    ASSERT_TRUE(waitUntil([this] { return service->canCheckForUpdates(); }));
    service->checkForUpdates();
    ASSERT_TRUE(waitForWindow());
    click(QStringLiteral("安装更新"));
    // The counterpart to the silenced feed errors: once the user has been shown an update and
    // chosen to install it, a failure has to be reported.
    ASSERT_TRUE(waitUntil([this] { return texts().contains(QStringLiteral("更新下载失败，请稍后重试。")); }));
    click(QStringLiteral("好"));
    ASSERT_TRUE(waitForSessionEnd());
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(UpdaterTest, ACancelledDownloadEndsTheSessionQuietly) {
    serveRelease("990", "9.9", package);
    test::TestRoute endless;
    endless.framing = test::TestRoute::Framing::chunked;
    endless.body = package.left(100);
    // The server sends 100 bytes and leaves the chunked body open, so the download cannot finish
    // by itself and only the cancel button ends it.
    endless.complete = false;
    server.route("/corvelle_9.9.deb", endless);
    service->start();
    ASSERT_TRUE(waitUntil([this] { return service->canCheckForUpdates(); }));
    service->checkForUpdates();
    ASSERT_TRUE(waitForWindow());
    click(QStringLiteral("安装更新"));
    ASSERT_TRUE(waitUntil([this] { return texts().contains(QStringLiteral("正在下载更新…")); }));
    // The text can appear before the request has reached the server. Waiting for the request as
    // well makes this the cancelling of a running transfer.
    ASSERT_TRUE(waitUntil([this] { return requestsFor("/corvelle_9.9.deb") == 1; }));
    click(QStringLiteral("取消"));
    ASSERT_TRUE(waitForSessionEnd());
    EXPECT_EQ(window(), nullptr);
    EXPECT_TRUE(opened.isEmpty());
    // Cancelled before verification, so no installation was announced and neither hook has run.
    EXPECT_TRUE(log.empty());
}

TEST_F(UpdaterTest, AUserCheckWithoutANewerVersionSaysSoAndABackgroundOneShowsNothing) {
    // The same version as the running one, 100, so the feed is valid but offers nothing newer.
    serveRelease("100", "1.0", package);
    service->start();
    ASSERT_TRUE(waitUntil([this] { return service->canCheckForUpdates(); }));
    service->checkForUpdates();
    ASSERT_TRUE(waitForWindow());
    EXPECT_EQ(texts(), QStringList({QStringLiteral("已是最新版本"),
                                    QStringLiteral("Corvelle 1.0 是目前的最新版本。")}));
    click(QStringLiteral("好"));
    ASSERT_TRUE(waitForSessionEnd());

    const qsizetype before = server.requests().size();
    // Called on the updater directly, because the service starts background checks only when
    // automatic checks are on.
    updater().checkForUpdatesInBackground();
    ASSERT_TRUE(waitUntil(
        [this, before] { return server.requests().size() > before && !updater().sessionInProgress(); }));
    EXPECT_EQ(window(), nullptr);
}

TEST_F(UpdaterTest, AScheduledChecksUpdateWaitsAsAReminderUntilTheUserChecks) {
    serveRelease("990", "9.9", package);
    service->start();
    ASSERT_TRUE(waitUntil([this] { return service->canCheckForUpdates(); }));
    // Must come before the background check: with automatic checks off the service would not keep
    // the version as waiting.
    service->setAutomaticallyChecksForUpdates(true);
    updater().checkForUpdatesInBackground();
    ASSERT_TRUE(waitUntil([this] { return service->availableVersion().has_value(); }));
    EXPECT_EQ(service->availableVersion(), QStringLiteral("9.9"));
    EXPECT_EQ(window(), nullptr) << "no window out of nowhere";
    EXPECT_TRUE(service->canCheckForUpdates()) << "the reminder can be opened";

    const qsizetype before = server.requests().size();
    service->checkForUpdates();
    // No wait is needed: the update was found earlier and its window opens within the call.
    // Showing it also counts as the user's attention, which clears the waiting version.
    ASSERT_NE(window(), nullptr);
    EXPECT_EQ(server.requests().size(), before) << "the waiting update, not a new check";
    EXPECT_EQ(service->availableVersion(), std::nullopt);
    click(QStringLiteral("稍后提醒"));
    ASSERT_TRUE(waitForSessionEnd());
    EXPECT_EQ(window(), nullptr);
}

TEST_F(UpdaterTest, ASkippedVersionIsLeftOutOfScheduledChecksOnly) {
    serveRelease("990", "9.9", package);
    service->start();
    ASSERT_TRUE(waitUntil([this] { return service->canCheckForUpdates(); }));
    service->setAutomaticallyChecksForUpdates(true);
    service->checkForUpdates();
    ASSERT_TRUE(waitForWindow());
    // Skipping ends the session and is remembered for this version. The background check that
    // follows asks the feed again but leaves no version waiting.
    click(QStringLiteral("跳过这个版本"));
    ASSERT_TRUE(waitForSessionEnd());

    const qsizetype before = server.requests().size();
    updater().checkForUpdatesInBackground();
    ASSERT_TRUE(waitUntil(
        [this, before] { return server.requests().size() > before && !updater().sessionInProgress(); }));
    EXPECT_EQ(service->availableVersion(), std::nullopt);

    // A check the user asks for ignores the skip, so the same version is offered again.
    service->checkForUpdates();
    ASSERT_TRUE(waitForWindow());
    EXPECT_EQ(texts().value(0), QStringLiteral("Corvelle 9.9 已可更新"));
    click(QStringLiteral("稍后提醒"));
    ASSERT_TRUE(waitForSessionEnd());
}

TEST_F(UpdaterTest, TheSettingAndTheLastCheckOutliveTheProcess) {
    // An answer without a body offers no update, yet the check must still be recorded with its
    // date.
    server.route("/appcast.xml", test::TestRoute{});
    service->start();
    EXPECT_FALSE(service->automaticallyChecksForUpdates()) << "off until the user turns them on";
    ASSERT_TRUE(waitUntil([this] { return service->lastUpdateCheckDate().has_value(); }));
    service->setAutomaticallyChecksForUpdates(true);
    // The date awaited above may come from the silent query. A real check is needed for the
    // updater to have one of its own, and that is the date compared after the restart.
    service->checkForUpdates();
    ASSERT_TRUE(waitForSessionEnd());
    const std::optional<QDateTime> checked = updater().lastUpdateCheckDate();
    ASSERT_TRUE(checked.has_value());

    make();
    service->start();
    EXPECT_TRUE(service->automaticallyChecksForUpdates());
    // Compared for exact equality, so the date must come back from the settings file without
    // losing precision.
    EXPECT_EQ(updater().lastUpdateCheckDate(), checked);
}

TEST_F(UpdaterTest, TheWindowsFollowTheApplicationsScheme) {
    serveRelease("990", "9.9", package);
    service->start();
    ASSERT_TRUE(waitUntil([this] { return service->canCheckForUpdates(); }));
    for (const ColorScheme scheme : {ColorScheme::dark, ColorScheme::light}) {
        const QString suffix =
            scheme == ColorScheme::dark ? QStringLiteral("-dark") : QStringLiteral("-light");
        // Applied before the check, so each window is built under the scheme it is tested with.
        // Light comes last and is what the application is left with.
        ApplicationPalette::apply(scheme);
        service->checkForUpdates();
        ASSERT_TRUE(waitForWindow());
        window()->adjustSize();
        const QImage found = window()->grab().toImage();
        test::saveRender(found, QStringLiteral("update-found") + suffix);
        // A pixel near the corner belongs to the background. Its lightness must be under one half
        // in the dark scheme and not in the light one.
        EXPECT_EQ(found.pixelColor(2, 2).lightnessF() < 0.5, scheme == ColorScheme::dark);
        click(QStringLiteral("稍后提醒"));
        ASSERT_TRUE(waitForSessionEnd());
    }
}

TEST(UpdaterStart, AnUnusableFeedOrKeyFailsTheStart) {
    struct Case {
        const char* name;
        QString feed;
        QString key;
    };
    // A key of the right length, 32 bytes, so the first two cases can fail only because of their
    // feed. The last one has a good feed and 31 bytes.
    const QString key = Base64::encode(QByteArray(32, 'k'));
    const Case cases[] = {
        {"plain http", QStringLiteral("http://updates.example/feed.xml"), key},
        {"no URL", QString(), key},
        {"a short key", QStringLiteral("https://updates.example/feed.xml"),
         Base64::encode(QByteArray(31, 'k'))},
    };
    // The updater needs a delegate to be constructed. This one does nothing, as no case gets as
    // far as a check.
    struct Silent final : UpdaterDelegate {
        QList<FeedParameter> feedParameters(bool) override { return {}; }
        void updaterWillInstallUpdate(const UpdateFeedItem&) override {}
        void updaterDidAbortWithError(const UpdateError&) override {}
        void updaterDidFinishUpdateCycle(UpdateCheck, const std::optional<UpdateError>&) override {}
    } delegate;
    for (const Case& c : cases) {
        Updater::Options options;
        options.feedURL = c.feed;
        options.publicKey = c.key;
        options.settings = std::make_shared<QSettings>();
        Updater updater(options, std::make_unique<StandardUpdateUserDriver>(QStringLiteral("1.0"), nullptr),
                        delegate);
        // The error comes from start() and not from the constructor, and the updater stays unable
        // to check afterwards.
        EXPECT_THROW(updater.start(), UpdaterStartError) << c.name;
        EXPECT_FALSE(updater.canCheckForUpdates()) << c.name;
    }
}

} // namespace
} // namespace corvelle
