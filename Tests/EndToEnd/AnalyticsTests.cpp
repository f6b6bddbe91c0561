#include "AnalyticsCollectorAnswer.h"
#include "BundleInfo.h"
#include "LocalHttpsServer.h"
#include "ProgramRun.h"
#include "TempDir.h"
#include "analytics/AnalyticsLedger.h"
#include "analytics/AnalyticsService.h"
#include "keys/KeyCode.h"
#include "settings/Configuration.h"
#include "settings/SettingsDocument.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QSysInfo>

#include <gtest/gtest.h>

namespace corvelle::test {
namespace {

const QString mainWindow = QStringLiteral("^Corvelle$");

// The local collector: it identifies itself to a probe and acknowledges every report of an upload at its
// revision, as the real one does.
class Collector {
public:
    Collector() { server_.respond("/v1/analytics", &analyticsCollectorAnswer); }

    QUrl endpoint() const { return server_.url(QStringLiteral("/v1/analytics")); }

    // Bundle information that names this collector and switches the feature on, and the trust of its
    // certificate, for the machine's runs.
    void serve(Machine& machine) const {
        QJsonObject information =
            QJsonObject::fromVariantMap(BundleInfo::load(QStringLiteral(":/Info.json")).dictionary());
        information.insert(QStringLiteral("CorvelleAnalyticsURL"), endpoint().toString());
        information.insert(QStringLiteral("CorvelleUsageAnalyticsEnabled"), true);
        Machine::write(folder_.file(QStringLiteral("Info.json")), QJsonDocument(information).toJson());
        Machine::write(folder_.file(QStringLiteral("ca.pem")), authority_.pem());
        machine.setEnvironment(QStringLiteral("CORVELLE_BUNDLE_INFO"),
                               folder_.file(QStringLiteral("Info.json")));
        machine.setEnvironment(QStringLiteral("SSL_CERT_FILE"), folder_.file(QStringLiteral("ca.pem")));
    }

    const QList<LoggedRequest>& requests() const { return server_.requests(); }

    // The kinds of the reports an upload carried.
    static QStringList kinds(const LoggedRequest& request) {
        QStringList result;
        for (const QJsonValue& report : uploadedReports(request)) {
            result.append(report[QStringLiteral("kind")].toString());
        }
        return result;
    }

private:
    TempDir folder_;
    TestCertificateAuthority authority_{QStringLiteral("Corvelle Collector CA")};
    LocalHttpsServer server_{authority_};
};

// An installation on the Linux desktop's services whose one application shortcut, Ctrl+Alt+K, opens an
// application that leaves a mark when it runs.
class Installation {
public:
    explicit Installation(Machine& machine) : machine_(machine) {
        machine.useLinuxPlatform();
        Machine::write(entry(), "[Desktop Entry]\nType=Application\nName=Marker\nExec=/usr/bin/touch " +
                                    QFile::encodeName(mark()) + "\n");
    }

    QString entry() const {
        return machine_.systemDataFolder() + QStringLiteral("/applications/org.example.Marker.desktop");
    }

    // The program's first start, which makes its data folder, then onboarding complete with the shortcut.
    bool settle() const {
        {
            ProgramRun program(machine_);
            if (!WindowWatcher::waitForWindow(mainWindow) || program.terminate() != 0) {
                return false;
            }
        }
        machine_.writeSettledInstallation();
        Configuration configuration;
        configuration.hasCompletedOnboarding = true;
        configuration.applicationShortcuts.emplace_back(
            LaunchItem{QStringLiteral("Marker"), entry(), LaunchItem::Kind::application},
            KeyChord{ShortcutModifiers::control() | ShortcutModifiers::option(),
                     KeyInput{KeyCode::k, QStringLiteral("K")}});
        Machine::write(machine_.settingsFile(), SettingsDocument::encode(configuration));
        return true;
    }

    QString mark() const { return machine_.home() + QStringLiteral("/launched"); }
    QString ledgerFile() const { return machine_.dataFolder() + QStringLiteral("/analytics.json"); }

    // The application's shortcut, pressed on the test's X server, until the application has run.
    bool launch() const {
        QFile::remove(mark());
        for (const char* step : {"keydown", "keyup"}) {
            if (QProcess::execute(QStringLiteral("xdotool"),
                                  {QString::fromLatin1(step), QStringLiteral("ctrl+alt+k")}) != 0) {
                return false;
            }
        }
        return eventually([this] { return QFileInfo::exists(mark()); });
    }

    // Pauses or resumes the wheel with the main window's control, until the settings file says so.
    bool togglePause() const {
        const QStringList windows = WindowWatcher::search(mainWindow);
        if (windows.size() != 1) {
            return false;
        }
        const bool enabled = settings().enabled;
        // The control sits left of the help and preferences buttons at the toolbar's trailing end.
        QImage image;
        if (!eventually([&] {
                image = QGuiApplication::primaryScreen()->grabWindow(windows.first().toULongLong()).toImage();
                return image.height() >= contentHeight;
            })) {
            return false;
        }
        const int top = image.height() - contentHeight;
        if (QProcess::execute(QStringLiteral("xdotool"),
                              {QStringLiteral("mousemove"), QStringLiteral("--window"), windows.first(),
                               QStringLiteral("650"), QString::number(top + 38), QStringLiteral("click"),
                               QStringLiteral("1")}) != 0) {
            return false;
        }
        return eventually([&] { return settings().enabled != enabled; });
    }

    Configuration settings() const {
        QFile file(machine_.settingsFile());
        if (!file.open(QIODevice::ReadOnly)) {
            return Configuration();
        }
        try {
            return SettingsDocument::decode(file.readAll());
        } catch (const std::exception&) {
            return Configuration();
        }
    }

    std::optional<AnalyticsLedger> ledger() const {
        QFile file(ledgerFile());
        if (!file.open(QIODevice::ReadOnly)) {
            return std::nullopt;
        }
        try {
            return AnalyticsLedger::decode(file.readAll());
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }

private:
    // The main window's content, the menu bar above it not counted.
    static constexpr int contentHeight = 510;

    Machine& machine_;
};

// The entries of the ledger file, each as kind:revision/uploaded.
QStringList entries(const std::optional<AnalyticsLedger>& ledger) {
    QStringList result;
    for (const AnalyticsEntry& entry : ledger ? ledger->entries : std::vector<AnalyticsEntry>()) {
        result.append(QStringLiteral("%1:%2/%3")
                          .arg(entry.report.kind)
                          .arg(entry.report.revision)
                          .arg(entry.uploadedRevision));
    }
    return result;
}

TEST(Analytics, BeforeConsentTheCollectorHearsNothing) {
    Collector collector;
    Machine machine;
    collector.serve(machine);
    const Installation installation(machine);
    ASSERT_TRUE(installation.settle());

    ProgramRun program(machine, {QStringLiteral("--settings")});
    ASSERT_TRUE(WindowWatcher::waitForWindow(mainWindow));
    ASSERT_TRUE(installation.launch());
    ASSERT_TRUE(installation.launch());
    ASSERT_TRUE(installation.togglePause()) << "a preference change, saved";
    EXPECT_EQ(program.terminate(), 0);

    EXPECT_TRUE(collector.requests().isEmpty()) << "not even a probe, at the first start or later";
    EXPECT_FALSE(QFileInfo::exists(installation.ledgerFile())) << "nothing is kept before consent";
}

TEST(Analytics, AfterConsentTheCollectorGetsTheProbeTheActivationAndTheReportsThenWaits) {
    Collector collector;
    Machine machine;
    collector.serve(machine);
    const Installation installation(machine);
    ASSERT_TRUE(installation.settle());

    // Launches before consent.
    {
        ProgramRun program(machine, {QStringLiteral("--settings")});
        ASSERT_TRUE(WindowWatcher::waitForWindow(mainWindow));
        ASSERT_TRUE(installation.launch());
        ASSERT_TRUE(installation.launch());
        EXPECT_EQ(program.terminate(), 0);
    }
    ASSERT_TRUE(collector.requests().isEmpty());

    // Consent given through the service on the program's data folder, as the consent dialog's accept button
    // gives it; this copy sends nothing.
    {
        AnalyticsService::Options options;
        options.fileURL = installation.ledgerFile();
        options.endpoint = collector.endpoint();
        options.existingInstallation = true;
        options.featureEnabled = true;
        options.automaticallyUploads = false;
        AnalyticsService consent(options, AnalyticsService::Collaborators{});
        consent.setSharing(true, installation.settings());
        ASSERT_TRUE(consent.sharingEnabled());
    }
    ASSERT_TRUE(installation.ledger() && installation.ledger()->awaitingActivation());

    ProgramRun program(machine, {QStringLiteral("--settings")});
    // The probe, then the activation's first observation, acknowledged and saved.
    ASSERT_TRUE(eventually([&] {
        return entries(installation.ledger()) == QStringList{"first_observed:1/1"};
    })) << entries(installation.ledger()).join(u' ').toStdString();
    ASSERT_EQ(collector.requests().size(), 2);
    EXPECT_EQ(collector.requests()[0].method, "GET");
    EXPECT_EQ(collector.requests()[1].method, "POST");
    EXPECT_EQ(Collector::kinds(collector.requests()[1]), QStringList{QStringLiteral("first_observed")});
    const QJsonObject observed = uploadedReports(collector.requests()[1])[0].toObject();
    EXPECT_EQ(observed[QStringLiteral("cohort")], QStringLiteral("existing"));
    EXPECT_EQ(observed[QStringLiteral("installation_id")], *installation.ledger()->installationID);
    // The program's own facts, and the login item that this fresh home has not registered.
    const QJsonObject facts = observed[QStringLiteral("environment")].toObject();
    EXPECT_EQ(facts[QStringLiteral("app_version")],
              *BundleInfo::load(QStringLiteral(":/Info.json"))
                   .string(QStringLiteral("CFBundleShortVersionString")));
    EXPECT_EQ(facts[QStringLiteral("app_build")],
              *BundleInfo::load(QStringLiteral(":/Info.json")).string(QStringLiteral("CFBundleVersion")));
    EXPECT_EQ(facts[QStringLiteral("os_version")], QStringLiteral("26.0"));
    EXPECT_EQ(facts[QStringLiteral("architecture")], QSysInfo::currentCpuArchitecture());
    EXPECT_EQ(facts[QStringLiteral("screen_count")], 1);
    EXPECT_EQ(observed[QStringLiteral("preferences")][QStringLiteral("login_state")],
              QStringLiteral("not_registered"));
    EXPECT_EQ(permissions(installation.ledgerFile()), 0600u);
    EXPECT_EQ(permissions(machine.dataFolder()), 0700u);

    // The first use goes out at once; it counts only the launch made after consent.
    ASSERT_TRUE(WindowWatcher::waitForWindow(mainWindow));
    ASSERT_TRUE(installation.launch());
    ASSERT_TRUE(eventually([&] {
        return entries(installation.ledger()) ==
               QStringList{"first_observed:1/1", "first_use:1/1", "daily_summary:2/2"};
    })) << entries(installation.ledger()).join(u' ').toStdString();
    ASSERT_EQ(collector.requests().size(), 4);
    EXPECT_EQ(collector.requests()[2].method, "GET");
    EXPECT_EQ(Collector::kinds(collector.requests()[3]),
              (QStringList{QStringLiteral("first_use"), QStringLiteral("daily_summary")}));
    const QJsonObject summary = uploadedReports(collector.requests()[3])[1].toObject();
    EXPECT_EQ(summary[QStringLiteral("counts")][QStringLiteral("application_opens")], 1)
        << "the launches before consent are not counted";

    // Then nothing until the pause ends: a launch and a preference change are kept, not sent.
    ASSERT_TRUE(installation.launch());
    ASSERT_TRUE(installation.togglePause());
    ASSERT_TRUE(eventually([&] {
        return entries(installation.ledger()) == QStringList{"first_observed:1/1", "first_use:1/1",
                                                             "daily_summary:3/2", "preferences_snapshot:2/0"};
    })) << entries(installation.ledger()).join(u' ').toStdString();
    EXPECT_EQ(program.terminate(), 0);
    EXPECT_EQ(collector.requests().size(), 4);
    EXPECT_EQ(permissions(installation.ledgerFile()), 0600u);
}

} // namespace
} // namespace corvelle::test
