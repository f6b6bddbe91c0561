#include "update/UpdateService.h"

#include "BundleInfo.h"
#include "foundation/CorvelleIdentity.h"
#include "update/SilentUpdateQuery.h"
#include "update/UpdateConfiguration.h"
#include "update/UpdateInstallationIdentity.h"

#include <QPointer>
#include <QUrlQuery>

namespace corvelle {

namespace {

QString installationIDKey() {
    return QStringLiteral("installation_id");
}

} // namespace

UpdateService::UpdateService(const QVariantMap& info, Collaborators collaborators, QObject* parent)
    : QObject(parent), configurationIssue_(UpdateConfiguration::issue(info)),
      silentQuery_(std::move(collaborators.silentQuery)),
      installationIdentity_(std::move(collaborators.installationIdentity)),
      scheduledChecks_(std::move(collaborators.scheduledChecks)),
      makeDriver_(std::move(collaborators.makeDriver)) {
    availabilityMessage_ = configurationIssue_;
    if (const QVariant feed = info.value(UpdateConfiguration::feedURLKey());
        feed.typeId() == QMetaType::QString) {
        if (const QUrl url(feed.toString(), QUrl::StrictMode); url.isValid() && !url.isEmpty()) {
            feedURL_ = url;
        }
    }
    if (!silentQuery_) {
        silentQuery_ = std::make_shared<SilentUpdateQuery>(SilentUpdateQuery::userAgent(BundleInfo(info)));
    }
    if (!installationIdentity_) {
        installationIdentity_ = std::make_unique<UpdateInstallationIdentity>(
            CorvelleIdentity::applicationSupport() + u'/' + UpdateInstallationIdentity::fileName());
    }
    if (!scheduledChecks_) {
        scheduledChecks_ = &RepeatingTimer::start;
    }
}

UpdateService::~UpdateService() {
    if (silentCheckTask_) {
        silentCheckTask_->cancelled = true;
    }
}

void UpdateService::start() {
    if (configurationIssue_ || driver_) {
        return;
    }
    std::unique_ptr<UpdateDriving> made = makeDriver_(*this, *this);
    try {
        made->start();
    } catch (const std::exception&) {
        setAvailabilityMessage(startFailedText());
        return;
    }
    driver_ = std::move(made);
    setRunning(true);
    setAvailabilityMessage(std::nullopt);
    connect(driver_.get(), &UpdateDriving::changed, this, &UpdateService::refresh);
    refresh();
    const QPointer<UpdateService> self(this);
    silentCheckTicks_ = scheduledChecks_(silentCheckInterval, [self] {
        if (self) {
            self->checkSilentlyIfNeeded();
        }
    });
    if (driver_->automaticallyChecksForUpdates()) {
        driver_->checkForUpdatesInBackground();
    } else {
        checkSilentlyIfNeeded();
    }
}

void UpdateService::refresh() {
    if (!driver_) {
        return;
    }
    setCanCheckForUpdates(driver_->canCheckForUpdates());
    setAutomaticallyChecks(driver_->automaticallyChecksForUpdates());
    const std::optional<QDateTime> framework = driver_->lastUpdateCheckDate();
    std::optional<QDateTime> latest = framework;
    if (lastSilentCheckDate_ && (!latest || *lastSilentCheckDate_ > *latest)) {
        latest = lastSilentCheckDate_;
    }
    setLastUpdateCheckDate(latest);
    if (!automaticallyChecksForUpdates_) {
        setAvailableVersion(std::nullopt);
    }
}

void UpdateService::checkSilentlyIfNeeded() {
    if (!driver_ || (driver_->automaticallyChecksForUpdates() && !driver_->sessionInProgress()) ||
        !feedURL_ || silentCheckTask_) {
        return;
    }
    QUrl url = *feedURL_;
    if (!configurationIssue_) {
        try {
            QUrlQuery query;
            query.addQueryItem(installationIDKey(), installationIdentity_->identifier());
            url.setQuery(query);
        } catch (const std::exception&) {
            // Sent without the identifier.
        }
    }
    if (!url.isValid()) {
        return;
    }
    silentCheckTask_ = std::make_shared<SilentCheck>();
    runSilentCheck(silentQuery_, url, silentCheckTask_);
}

QCoro::Task<> UpdateService::runSilentCheck(std::shared_ptr<SilentUpdateQuerying> query, QUrl url,
                                            std::shared_ptr<SilentCheck> handle) {
    const QPointer<UpdateService> self(this);
    try {
        co_await query->check(std::move(url));
    } catch (const std::exception&) {
        // A failed query counts as a check all the same.
    }
    if (handle->cancelled || !self) {
        co_return;
    }
    lastSilentCheckDate_ = QDateTime::currentDateTimeUtc();
    silentCheckTask_.reset();
    refresh();
}

void UpdateService::checkForUpdates() {
    if (!canCheckForUpdates_ || !driver_) {
        return;
    }
    driver_->checkForUpdates();
}

void UpdateService::setAutomaticallyChecksForUpdates(bool automatic) {
    if (!driver_) {
        return;
    }
    driver_->setAutomaticallyChecksForUpdates(automatic);
    refresh();
}

QList<FeedParameter> UpdateService::feedParameters(bool) {
    if (configurationIssue_) {
        return {};
    }
    QString identifier;
    try {
        identifier = installationIdentity_->identifier();
    } catch (const std::exception&) {
        return {};
    }
    return {FeedParameter{{QStringLiteral("key"), installationIDKey()},
                          {QStringLiteral("value"), identifier},
                          {QStringLiteral("displayKey"), QStringLiteral("更新安装标识")},
                          {QStringLiteral("displayValue"), identifier}}};
}

void UpdateService::updaterWillInstallUpdate(const UpdateFeedItem&) {
    if (installationPending_) {
        return;
    }
    installationPending_ = true;
    if (willInstallUpdate) {
        willInstallUpdate();
    }
}

void UpdateService::updaterDidAbortWithError(const UpdateError&) {
    endInstallationAttempt();
}

void UpdateService::updaterDidFinishUpdateCycle(UpdateCheck, const std::optional<UpdateError>&) {
    endInstallationAttempt();
}

void UpdateService::endInstallationAttempt() {
    if (!installationPending_) {
        return;
    }
    installationPending_ = false;
    if (didEndInstallationAttempt) {
        didEndInstallationAttempt();
    }
}

void UpdateService::willHandleShowingUpdate(bool, const UpdateFeedItem& item, const UserUpdateState& state) {
    if (state.userInitiated) {
        return;
    }
    if (automaticallyChecksForUpdates_) {
        setAvailableVersion(item.displayVersion);
    }
}

void UpdateService::didReceiveUserAttentionForUpdate(const UpdateFeedItem&) {
    setAvailableVersion(std::nullopt);
}

void UpdateService::willFinishUpdateSession() {
    setAvailableVersion(std::nullopt);
}

void UpdateService::setCanCheckForUpdates(bool value) {
    canCheckForUpdates_ = value;
    Q_EMIT canCheckForUpdatesChanged(value);
    Q_EMIT changed();
}

void UpdateService::setAutomaticallyChecks(bool value) {
    automaticallyChecksForUpdates_ = value;
    Q_EMIT automaticallyChecksForUpdatesChanged(value);
    Q_EMIT changed();
}

void UpdateService::setLastUpdateCheckDate(const std::optional<QDateTime>& value) {
    lastUpdateCheckDate_ = value;
    Q_EMIT lastUpdateCheckDateChanged(value);
    Q_EMIT changed();
}

void UpdateService::setAvailableVersion(const std::optional<QString>& value) {
    availableVersion_ = value;
    Q_EMIT availableVersionChanged(value);
    Q_EMIT changed();
}

void UpdateService::setAvailabilityMessage(const std::optional<QString>& value) {
    availabilityMessage_ = value;
    Q_EMIT availabilityMessageChanged(value);
    Q_EMIT changed();
}

void UpdateService::setRunning(bool value) {
    isRunning_ = value;
    Q_EMIT isRunningChanged(value);
    Q_EMIT changed();
}

} // namespace corvelle
