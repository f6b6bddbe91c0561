/*
 * Supplies the simulated surroundings for store tests, and a probe mode that opens a store on a
 * given folder, changes it and prints the outcome as JSON. makeStore() hands the recording
 * analytics and the hyper key controller over to the store and keeps plain pointers to them, which
 * are valid only as long as the store owns them. The seed and recent-application callbacks refer
 * back to the world, so the world must outlive its store.
 */
#include "store/StoreWorld.h"

#include "EventLoopWait.h"
#include "foundation/Uptime.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace corvelle::test {

// Both lists grow together: entry i of the times belongs to entry i of the preferences.
void RecordingAnalytics::preferencesChanged(const Configuration& configuration) {
    preferences.push_back(configuration);
    preferencesTimes.push_back(Uptime::now());
}

void RecordingAnalytics::record(AnalyticsAction action, const Configuration& configuration) {
    records.push_back({action, configuration, std::nullopt});
}

void RecordingAnalytics::record(AnalyticsAction action, const Configuration& configuration,
                                const std::optional<QUuid>& consentToken) {
    records.push_back({action, configuration, consentToken});
}

bool RecordingAnalytics::clear() {
    ++clearCalls;
    return clearResult;
}

namespace {

// Takes the future by value, so the coroutine frame keeps its own copy while it is suspended.
QCoro::Task<QList<ApplicationCandidate>> answer(QFuture<QList<ApplicationCandidate>> future) {
    co_return co_await future;
}

} // namespace

StoreCollaborators::RecentProvider RecentGate::provider() {
    // query() runs as soon as the provider is called, so the call is counted before anyone waits
    // for the answer.
    return [this] { return answer(query()); };
}

QFuture<QList<ApplicationCandidate>> RecentGate::query() {
    ++calls_;
    auto promise = std::make_shared<QPromise<QList<ApplicationCandidate>>>();
    promise->start();
    if (immediate_) {
        promise->addResult(*immediate_);
        promise->finish();
    } else {
        // Has to be kept: destroying an unfinished QPromise cancels its future, and the waiting
        // lookup would get no list.
        pending_.push_back(promise);
    }
    return promise->future();
}

void RecentGate::deliver(const QList<ApplicationCandidate>& recent) {
    // Empties the list before answering. A query made from then on lands in the new list and waits
    // for the next deliver(). With nothing pending the call has no effect.
    for (const auto& promise : std::exchange(pending_, {})) {
        promise->addResult(recent);
        promise->finish();
    }
}

ApplicationCandidate candidate(const QString& name, const std::optional<QDateTime>& lastUsed,
                               const std::optional<QDateTime>& launchDate) {
    return ApplicationCandidate(applicationItem(name), QStringLiteral("org.example.") + name, lastUsed,
                                launchDate, true, 0);
}

// Depends on the name alone, so two items made from "Editor" are equal and expected slots can be
// compared with those that came from candidate().
LaunchItem applicationItem(const QString& name) {
    return LaunchItem{
        name, QStringLiteral("/usr/share/applications/org.example.") + name + QStringLiteral(".desktop"),
        LaunchItem::Kind::application};
}

StoreWorld::StoreWorld()
    : workspace(std::dynamic_pointer_cast<SimulatedWorkspace>(hyper.platform.workspace)) {
    ensureGuiApplication();
}

// Call it once per world, since the hyper key controller is moved out of hyper.
std::unique_ptr<Store> StoreWorld::makeStore() {
    auto recording = std::make_unique<RecordingAnalytics>();
    analytics = recording.get();
    hyperKey = hyper.controller.get();

    StoreCollaborators collaborators;
    collaborators.fileURL = settingsPath();
    // Reads seed at the time of the call, so a test can still change it later. copyFile,
    // defaultWebBrowser and preferredLanguages are copied here and must be set beforehand.
    collaborators.seed = [this] {
        ++seedCalls;
        return seed;
    };
    collaborators.defaultWebBrowser = defaultWebBrowser;
    collaborators.loadRecent = recent.provider();
    collaborators.analytics = std::move(recording);
    collaborators.hyperKey = std::move(hyper.controller);
    collaborators.copyFile = copyFile;
    collaborators.preferredLanguages = preferredLanguages;
    return std::make_unique<Store>(hyper.platform, systemVersion, std::move(collaborators));
}

// Returns 0 when the path cannot be examined. A file replaced by renaming another over it shows a
// different number, one rewritten in place the same.
ino_t StoreWorld::inode(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
        return 0;
    }
    return info.st_ino;
}

StoreCollaborators probeCollaborators(Platform& platform, const QString& fileURL) {
    StoreCollaborators collaborators;
    collaborators.fileURL = fileURL;
    collaborators.analytics =
        std::make_unique<AnalyticsService>(AnalyticsService::Options{}, AnalyticsService::Collaborators{});
    collaborators.hyperKey = std::make_unique<HyperKeyController>(platform);
    collaborators.preferredLanguages = QStringList{QStringLiteral("en")};
    collaborators.seed = [] { return ApplicationSeed{}; };
    // Captures nothing, as captures live in the lambda object and not in the coroutine frame.
    collaborators.loadRecent = []() -> QCoro::Task<QList<ApplicationCandidate>> { co_return {}; };
    return collaborators;
}

// An empty result means that the arguments ask for no probe and the caller goes on; otherwise the
// value is the exit code.
std::optional<int> runStoreProbeIfRequested(int argc, char** argv) {
    if (argc != 3 || std::strcmp(argv[1], "--store-probe") != 0) {
        return std::nullopt;
    }
    // Qt keeps a reference to this count, so it must live as long as the application. The value 1
    // hides the probe arguments from Qt.
    int applicationArgc = 1;
    QCoreApplication application(applicationArgc, argv);
    const QString folder = QFile::decodeName(argv[2]);

    // Nothing here starts the hyper key, so the program's own controller touches no file.
    Platform platform = Platform::simulated(folder + QStringLiteral("/state"));
    Store store(platform, OperatingSystemVersion{26, 0, 0},
                probeCollaborators(platform, folder + QStringLiteral("/settings.json")));

    Configuration changed = store.config();
    // Flipping the value makes the configuration differ from the loaded one on each run, so there
    // is something to save.
    changed.hideFrontmost = !changed.hideFrontmost;
    store.setConfig(changed);
    store.save();
    QEventLoop loop;
    // Three autosave delays leave time for a delayed save to run before the state is reported.
    QTimer::singleShot(Store::autosaveDelayMilliseconds * 3, &loop, &QEventLoop::quit);
    loop.exec();

    const QJsonObject report{
        {QStringLiteral("canSave"), store.canSave()},
        {QStringLiteral("persistenceError"),
         store.persistenceError() ? QJsonValue(*store.persistenceError()) : QJsonValue()},
    };
    const QByteArray line = QJsonDocument(report).toJson(QJsonDocument::Compact);
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stdout);
    std::fflush(stdout);
    return 0;
}

} // namespace corvelle::test
