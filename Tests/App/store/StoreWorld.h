#pragma once

#include "DesktopFixture.h"
#include "Simulated/SimulatedWorkspace.h"
#include "TempDir.h"
#include "analytics/AnalyticsService.h"
#include "hyperkey/HyperKeyWorld.h"
#include "store/Store.h"

#include <QCoroTask>
#include <QFuture>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QPromise>

#include <memory>
#include <optional>
#include <vector>

namespace corvelle::test {

// Remembers everything the store tells analytics; the consent token and the outcome of clear() are set by the
// test.
class RecordingAnalytics final : public AnalyticsService {
    Q_OBJECT

public:
    struct Record {
        AnalyticsAction action;
        Configuration configuration;
        // Set only for records made with a consent token argument.
        std::optional<std::optional<QUuid>> consentToken;
    };

    std::vector<Record> records;
    std::vector<Configuration> preferences;
    // When each preferencesChanged arrived, in uptime seconds.
    std::vector<double> preferencesTimes;
    int clearCalls = 0;
    bool clearResult = true;
    std::optional<QUuid> token;

    RecordingAnalytics() : AnalyticsService({}, {}) {}

    void start(const Configuration&) override {}
    void preferencesChanged(const Configuration& configuration) override;
    void record(AnalyticsAction action, const Configuration& configuration) override;
    void record(AnalyticsAction action, const Configuration& configuration,
                const std::optional<QUuid>& consentToken) override;
    std::optional<QUuid> consentToken() const override { return token; }
    bool clear() override;
    void save() override {}
};

// The recently-used query as the test answers it: every query waits until deliver(), unless answers are
// given at once.
class RecentGate {
public:
    RecentGate() = default;
    RecentGate(const RecentGate&) = delete;
    RecentGate& operator=(const RecentGate&) = delete;
    // A query still waiting gets an empty list, as the real one always answers.
    ~RecentGate() { deliver({}); }

    StoreCollaborators::RecentProvider provider();
    int calls() const { return calls_; }
    int waiting() const { return static_cast<int>(pending_.size()); }
    // Answers every waiting query with this list.
    void deliver(const QList<ApplicationCandidate>& recent);
    void answerAtOnce(const QList<ApplicationCandidate>& recent) { immediate_ = recent; }

private:
    QFuture<QList<ApplicationCandidate>> query();

    std::vector<std::shared_ptr<QPromise<QList<ApplicationCandidate>>>> pending_;
    std::optional<QList<ApplicationCandidate>> immediate_;
    int calls_ = 0;
};

// A user-facing application candidate that the default-slot rules accept.
ApplicationCandidate candidate(const QString& name, const std::optional<QDateTime>& lastUsed = std::nullopt,
                               const std::optional<QDateTime>& launchDate = std::nullopt);
LaunchItem applicationItem(const QString& name);

// A data folder, a desktop of its own, the Simulated platform with a hyper-key controller on it, and the
// store's other collaborators.
struct StoreWorld {
    StoreWorld();

    // Once per world: the store takes the controller.
    std::unique_ptr<Store> makeStore();
    QString settingsPath() const { return data.file(Store::settingsFileName()); }
    QString draftPath() const { return data.file(Store::draftFileName()); }
    // Identity of the file now in the place of the settings (an atomic write gives a new one).
    static ino_t inode(const QString& path);

    DesktopFixture desktop;
    TempDir data;
    HyperKeyWorld hyper;
    std::shared_ptr<SimulatedWorkspace> workspace;
    RecentGate recent;
    ApplicationSeed seed;
    int seedCalls = 0;
    // No default web browser, answered at once; a test may ask the workspace instead.
    StoreCollaborators::BrowserProvider defaultWebBrowser =
        []() -> QCoro::Task<std::optional<ApplicationCandidate>> { co_return std::nullopt; };
    StoreCollaborators::CopyFile copyFile;
    QStringList preferredLanguages{QStringLiteral("en")};
    OperatingSystemVersion systemVersion{26, 0, 0};
    // Those of the store made.
    RecordingAnalytics* analytics = nullptr;
    HyperKeyController* hyperKey = nullptr;
};

// What a store in a probe process runs on: the settings file at `fileURL`, analytics that record nothing, the
// platform's hyper key (never started), no seed and no recent applications.
StoreCollaborators probeCollaborators(Platform& platform, const QString& fileURL);

// "--store-probe FOLDER": starts a store on FOLDER/settings.json, changes and saves the configuration, waits
// past the autosave delay and prints {"canSave": ..., "persistenceError": ...} on standard output.
std::optional<int> runStoreProbeIfRequested(int argc, char** argv);

} // namespace corvelle::test
