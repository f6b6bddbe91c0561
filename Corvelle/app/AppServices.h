#pragma once

#include "ActivationPolicyRecorder.h"
#include "BundleInfo.h"
#include "SystemInfo.h"
#include "analytics/AnalyticsService.h"
#include "app/AppDelegate.h"
#include "update/Updater.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace corvelle {

class FeedbackCredentials;
class FeedbackStore;
class Store;
class SupportService;
struct Platform;

// The one place that wires the program's services: each gets its collaborators from here (the platform's
// services, the bundle information, the data folder and the files in it), never from a global. Made once at
// start, after the GUI application and the platform; the platform outlives it.
class AppServices {
public:
    AppServices(Platform& platform, BundleInfo bundleInfo, QString dataFolder);

    const BundleInfo& bundleInfo() const { return bundleInfo_; }
    const QString& dataFolder() const { return dataFolder_; }
    // The program's activation policy.
    ActivationPolicyRecorder& activation() { return activation_; }

    // The usage-analytics service's options for the data folder: the collector and the feature switch as the
    // bundle information names them.
    AnalyticsService::Options analyticsOptions(bool existingInstallation) const;

    // The store on "settings.json" of the data folder, with the hyper-key controller on the platform and the
    // analytics service the bundle information calls for.
    std::unique_ptr<Store> makeStore() const;
    // The feedback store in the data folder's "Feedback", for the service the bundle information names.
    std::unique_ptr<FeedbackStore> makeFeedback() const;
    // The feedback service's bearer tokens, kept in the platform's secret store.
    std::unique_ptr<FeedbackCredentials> makeFeedbackCredentials() const;
    // The support service on the "Support" folder of the data folder, with the bundle's catalog key.
    std::unique_ptr<SupportService> makeSupport(bool existingInstallation) const;

    // The updater over the bundle's feed and key, keeping its settings in the user defaults, its downloads in
    // "Updates" of the data folder, and handing packages to the workspace.
    Updater::Options updaterOptions() const;
    // The update service on the bundle information, with "update-installation.json" in the data folder.
    std::unique_ptr<UpdateService> makeUpdates() const;

    // Everything the application delegate is made with.
    AppDelegateCollaborators delegateCollaborators();

private:
    Platform& platform_;
    BundleInfo bundleInfo_;
    QString dataFolder_;
    OperatingSystemVersion systemVersion_;
    QStringList preferredLanguages_;
    ActivationPolicyRecorder activation_;
};

} // namespace corvelle
