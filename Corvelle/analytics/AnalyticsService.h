#pragma once

#include "LoginItem.h"
#include "analytics/AnalyticsAction.h"
#include "analytics/AnalyticsEnvironment.h"
#include "analytics/AnalyticsLedger.h"
#include "analytics/AnalyticsTransport.h"
#include "kit/RepeatingTimer.h"
#include "settings/Configuration.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace corvelle {

// Usage analytics, strictly opt-in. It owns the ledger and its file, turns the user's consent into ledger
// states, counts launches and preference snapshots while consent is active, and uploads what the collector
// has not acknowledged: a probe first, then the activation of a fresh identity, then batches whose receipts
// must match exactly, with a growing pause after failures. Nothing is recorded or sent before consent, and
// nothing but the probe before the collector has identified itself. Everything runs on the GUI thread.
class AnalyticsService : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool sharingEnabled READ sharingEnabled NOTIFY sharingEnabledChanged)
    Q_PROPERTY(std::optional<QString> notice READ notice NOTIFY noticeChanged)

public:
    using Clock = std::function<QDateTime()>;
    using Environment = std::function<AnalyticsEnvironment()>;
    // The state of the program's login item as the preferences snapshot names it.
    using LoginState = std::function<QString()>;

    static constexpr double uploadIntervalSeconds = 900;
    // After the first failure; it doubles with each further one up to the pause after a success.
    static constexpr std::int64_t firstRetrySeconds = 900;
    static constexpr std::int64_t pauseSeconds = 21'600;
    static constexpr int mostFailures = 6;
    // A ledger file of this size or more is refused unread.
    static constexpr qint64 refusedFileSize = 524'288;
    static constexpr std::size_t mostEntries = 32;
    static constexpr std::size_t largestBatch = 24;

    // How the store sets the service up.
    struct Options {
        // The ledger file, "analytics.json" in the data folder.
        QString fileURL;
        // The validated collector address; none disables uploads.
        std::optional<QUrl> endpoint;
        // A settings file existed when the program started.
        bool existingInstallation = false;
        // The bundle information switches the feature on.
        bool featureEnabled = false;
        bool automaticallyUploads = true;

        bool operator==(const Options&) const = default;
    };

    // Each left as it is works as the program does.
    struct Collaborators {
        // None: the HTTPS transport.
        std::unique_ptr<AnalyticsTransport> transport;
        Clock clock = &QDateTime::currentDateTimeUtc;
        Environment environment = &AnalyticsService::currentEnvironment;
        // None: "unknown".
        LoginState loginState;
        RepeatingTimerFactory startTimer = &RepeatingTimer::start;
    };

    // Loads the ledger file: with the feature off it is replaced by an empty ledger; a file that cannot be
    // read is left as it is and pauses the service; a consent for another collector, or one whose identity
    // does not fit its state, is withdrawn.
    AnalyticsService(Options options, Collaborators collaborators, QObject* parent = nullptr);
    ~AnalyticsService() override;

    // The program's own facts: the bundle's version and build, the system's version, the processor and the
    // number of screens.
    static AnalyticsEnvironment currentEnvironment();
    // The login item's status as the preferences snapshot names it.
    static QString loginState(LoginItem::Status status);

    const Options& options() const { return options_; }
    bool sharingEnabled() const { return sharingEnabled_; }
    // The last status message for the consent section.
    const std::optional<QString>& notice() const { return notice_; }
    // The feature is on and names a collector.
    bool configured() const { return endpoint_.has_value(); }
    // The collector reports go to; none when not configured.
    const std::optional<QUrl>& endpoint() const { return endpoint_; }
    // Consent is given, but the collector has not yet answered a probe: nothing is recorded meanwhile.
    bool awaitingActivation() const { return ledger_.awaitingActivation(); }
    const AnalyticsLedger& ledger() const { return ledger_; }

    // Once, when launching has finished: starts the upload timer.
    virtual void start(const Configuration& configuration);
    // Consent given (the consent dialog's accept button) or withdrawn.
    void setSharing(bool enabled, const Configuration& configuration);
    // Withdraws consent, erases the local ledger and makes every consent token stale; false only when the
    // file could neither be written nor deleted.
    virtual bool clear();
    // After every autosave, every change of the login item and whenever the main window becomes key.
    virtual void preferencesChanged(const Configuration& configuration);
    virtual void record(AnalyticsAction action, const Configuration& configuration);
    // Records only when the token read before an asynchronous step is still the current one.
    virtual void record(AnalyticsAction action, const Configuration& configuration,
                        const std::optional<QUuid>& consentToken);
    // The current consent generation while sharing is active and the ledger can be written; none otherwise.
    virtual std::optional<QUuid> consentToken() const;
    // Writes the ledger while sharing is on and the file can be written.
    virtual void save();

Q_SIGNALS:
    void sharingEnabledChanged(bool sharingEnabled);
    void noticeChanged(const std::optional<QString>& notice);
    // Something the consent section shows changed: sharing, the notice or the wait for activation.
    void changed();

private:
    // One upload; at most one runs at a time.
    struct UploadTask {
        bool cancelled = false;
    };

    void load();
    bool persist();
    void scheduleUpload();
    QCoro::Task<> runUpload(QUuid generation, std::shared_ptr<UploadTask> task);
    QCoro::Task<> upload(std::shared_ptr<UploadTask> task);
    // The consent period and the task are still those the upload started in.
    bool stillCurrent(const QUuid& generation, const UploadTask& task) const;
    void failed(const QUuid& generation, const UploadTask& task);
    void cancelUpload();
    bool hasWork() const;
    AnalyticsPreferences preferences() const;
    void setSharingEnabled(bool enabled);
    void setNotice(const std::optional<QString>& notice);
    // Announces a change of the wait for activation.
    void announceActivation(bool wasAwaiting);

    Options options_;
    std::optional<QUrl> endpoint_;
    std::unique_ptr<AnalyticsTransport> transport_;
    Clock clock_;
    Environment environment_;
    LoginState loginState_;
    RepeatingTimerFactory startTimer_;

    bool sharingEnabled_ = false;
    std::optional<QString> notice_;
    AnalyticsLedger ledger_;
    Configuration config_;
    // The consent token; every clear() replaces it.
    QUuid generation_;
    std::shared_ptr<UploadTask> task_;
    std::unique_ptr<RepeatingTimer> timer_;
    QDateTime nextAttempt_;
    int failures_ = 0;
    // False pauses all recording, saving and uploading.
    bool writable_ = true;
};

} // namespace corvelle
