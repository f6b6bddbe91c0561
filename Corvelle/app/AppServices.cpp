/*
 * Turns the bundle information, the data folder and the platform into options and collaborators,
 * and constructs the services from them. No service is kept here: each factory hands its result
 * over as a unique pointer, so a second call builds a second service on the same files.
 * delegateCollaborators only wraps the factories in lambdas, and the services come into being when
 * those lambdas are called. The lambdas hold this object's address, so it has to outlive every use
 * of them.
 */
#include "app/AppServices.h"

#include "LoginItem.h"
#include "Platform.h"
#include "analytics/AnalyticsEndpoint.h"
#include "app/ReopenChannel.h"
#include "feedback/FeedbackEnvironment.h"
#include "feedback/FeedbackStore.h"
#include "feedback/KeychainFeedbackCredentials.h"
#include "feedback/SystemFeedbackCredentialStorage.h"
#include "hyperkey/HyperKeyController.h"
#include "store/Store.h"
#include "support/SupportService.h"
#include "update/SilentUpdateQuery.h"
#include "update/UpdateConfiguration.h"
#include "update/UpdateFrameworkDriver.h"
#include "update/UpdateInstallationIdentity.h"
#include "update/UpdateService.h"
#include "wheel/WheelController.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <QSettings>

namespace corvelle {

// The system version and the interface languages are read once, so a language change while the
// program runs does not reach a store made later.
AppServices::AppServices(Platform& platform, BundleInfo bundleInfo, QString dataFolder)
    : platform_(platform), bundleInfo_(std::move(bundleInfo)), dataFolder_(std::move(dataFolder)),
      systemVersion_(SystemInfo::operatingSystemVersion()), preferredLanguages_(QLocale().uiLanguages()) {}

AnalyticsService::Options AppServices::analyticsOptions(bool existingInstallation) const {
    AnalyticsService::Options options;
    options.fileURL = dataFolder_ + u'/' + Store::analyticsFileName();
    // An absent key leaves the endpoint as Options initialises it; a present value goes through
    // validated instead of being used as it stands.
    if (const std::optional<QString> endpoint = bundleInfo_.string(QStringLiteral("CorvelleAnalyticsURL"))) {
        options.endpoint = AnalyticsEndpoint::validated(*endpoint);
    }
    options.existingInstallation = existingInstallation;
    options.featureEnabled = bundleInfo_.boolean(QStringLiteral("CorvelleUsageAnalyticsEnabled"));
    options.automaticallyUploads = true;
    return options;
}

// The settings file doubles as the sign of an earlier run: if it exists when this is called,
// analytics gets existingInstallation true, and with a fresh data folder false. makeSupport
// differs in being told by its caller.
std::unique_ptr<Store> AppServices::makeStore() const {
    StoreCollaborators collaborators;
    collaborators.fileURL = dataFolder_ + u'/' + Store::settingsFileName();
    AnalyticsService::Collaborators analytics;
    // The platform outlives the store.
    analytics.loginState = [item = platform_.loginItem.get()] {
        // Read at each call, so a login item changed while the program runs is reported with its
        // present status.
        return AnalyticsService::loginState(item->status());
    };
    // Before the store may write the file.
    collaborators.analytics = std::make_unique<AnalyticsService>(
        analyticsOptions(QFileInfo::exists(collaborators.fileURL)), std::move(analytics));
    HyperKeyController::Services hyperKey(platform_);
    hyperKey.leaseDirectory = dataFolder_ + QStringLiteral("/HyperKey");
    collaborators.hyperKey = std::make_unique<HyperKeyController>(std::move(hyperKey));
    collaborators.preferredLanguages = preferredLanguages_;
    return std::make_unique<Store>(platform_, systemVersion_, std::move(collaborators));
}

std::unique_ptr<FeedbackStore> AppServices::makeFeedback() const {
    FeedbackStore::Services services;
    services.directory = dataFolder_ + QStringLiteral("/Feedback");
    // An absent key is passed on as an empty optional, whereas updaterOptions turns absent keys
    // into strings.
    services.endpoint = bundleInfo_.string(QStringLiteral("CorvelleFeedbackURL"));
    services.diagnostics = FeedbackEnvironment::current(bundleInfo_);
    services.credentials = makeFeedbackCredentials();
    return std::make_unique<FeedbackStore>(std::move(services));
}

std::unique_ptr<FeedbackCredentials> AppServices::makeFeedbackCredentials() const {
    // The secret store is dereferenced here, so the platform must already have one.
    return std::make_unique<KeychainFeedbackCredentials>(
        std::make_unique<SystemFeedbackCredentialStorage>(*platform_.secrets));
}

std::unique_ptr<SupportService> AppServices::makeSupport(bool existingInstallation) const {
    SupportService::Options options;
    options.directory = dataFolder_ + QStringLiteral("/Support");
    options.publicKeyResource = bundleInfo_.resourcePath(SupportService::publicKeyResourceName());
    options.existingInstallation = existingInstallation;
    return std::make_unique<SupportService>(std::move(options));
}

Updater::Options AppServices::updaterOptions() const {
    Updater::Options options;
    options.feedURL = bundleInfo_.string(UpdateConfiguration::feedURLKey()).value_or(QString());
    options.publicKey = bundleInfo_.string(UpdateConfiguration::publicKeyKey()).value_or(QString());
    const std::optional<QString> shortVersion =
        bundleInfo_.string(QStringLiteral("CFBundleShortVersionString"));
    // The build version comes first, then the short version, then "0". With only a short version
    // of "1.4", both the running and the displayed version are "1.4"; with neither, the running
    // version is "0" and the displayed one is the fallback text below.
    options.runningVersion = bundleInfo_.string(QStringLiteral("CFBundleVersion"))
                                 .value_or(shortVersion.value_or(QStringLiteral("0")));
    options.displayVersion = shortVersion.value_or(QStringLiteral("开发版本"));
    options.userAgent = SilentUpdateQuery::userAgent(bundleInfo_);
    // The same names as userDefaults in delegateCollaborators, so both objects work on one set of
    // stored values; changing the names in one place alone would split them. The shared pointer
    // lets copies of Options use one QSettings object.
    options.settings = std::make_shared<QSettings>(QStringLiteral("Corvelle"), QStringLiteral("Corvelle"));
    options.downloadFolder = dataFolder_ + QStringLiteral("/Updates");
    options.open = [workspace = platform_.workspace](const QUrl& url) { return workspace->open(url); };
    return options;
}

std::unique_ptr<UpdateService> AppServices::makeUpdates() const {
    UpdateService::Collaborators collaborators;
    collaborators.installationIdentity = std::make_unique<UpdateInstallationIdentity>(
        dataFolder_ + u'/' + UpdateInstallationIdentity::fileName());
    // The options are gathered now and held by the lambda, while the driver is made only when a
    // caller supplies the two delegates.
    collaborators.makeDriver = [options = updaterOptions()](UpdaterDelegate& delegate,
                                                            StandardUserDriverDelegate& userDriverDelegate) {
        return std::make_unique<UpdateFrameworkDriver>(options, delegate, userDriverDelegate);
    };
    return std::make_unique<UpdateService>(bundleInfo_.dictionary(), std::move(collaborators));
}

AppDelegateCollaborators AppServices::delegateCollaborators() {
    AppDelegateCollaborators collaborators;
    collaborators.makeStore = [this] { return makeStore(); };
    collaborators.makeFeedback = [this] { return makeFeedback(); };
    collaborators.makeSupport = [this](bool existingInstallation) {
        return makeSupport(existingInstallation);
    };
    collaborators.makeUpdates = [this] { return makeUpdates(); };
    collaborators.makeWheel = [this](Store& store) {
        return std::make_unique<WheelController>(store, WheelController::Services(platform_));
    };
    // Needs the application object to exist already, as the argument list comes from it.
    collaborators.arguments = QCoreApplication::arguments();
    collaborators.userDefaults =
        std::make_unique<QSettings>(QStringLiteral("Corvelle"), QStringLiteral("Corvelle"));
    collaborators.reopenSocket = ReopenChannel::defaultPath(qEnvironmentVariable("XDG_RUNTIME_DIR"));
    // Points into this object, so the delegate and activation() work on the same recorder.
    collaborators.activation = &activation_;
    // Only ends the event loop with code 0; control then returns to the caller of exec, and the
    // process is not cut off here.
    collaborators.exitRunLoop = [] { QCoreApplication::exit(0); };
    return collaborators;
}

} // namespace corvelle
