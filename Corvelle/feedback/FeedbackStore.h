#pragma once

#include "feedback/FeedbackAPI.h"
#include "feedback/FeedbackCredentials.h"
#include "feedback/FeedbackDiagnostics.h"
#include "feedback/FeedbackDraft.h"
#include "feedback/FeedbackRecord.h"
#include "kit/OneShotTimer.h"
#include "kit/OpenPanel.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace corvelle {

// Everything the feedback subsystem keeps, and its exchanges with the feedback service. Local first: a
// submission or a follow-up is written to the archive, with the ids the program chose, before anything is
// sent, and stays pending until the service answers with the same ticket, so a lost answer is settled by a
// later retry. The archive is <directory>/feedback.json, the screenshots <directory>/images/<id>.jpg. One
// store for the life of the process, on the GUI thread; only screenshot conversion runs elsewhere.
class FeedbackStore : public QObject {
    Q_OBJECT

public:
    struct Services {
        // The Feedback folder.
        QString directory;
        // The service's base address as configured, not yet checked.
        std::optional<QString> endpoint;
        FeedbackDiagnostics diagnostics;
        std::unique_ptr<FeedbackAPI> api = std::make_unique<FeedbackAPI>();
        std::unique_ptr<FeedbackCredentials> credentials;
        std::shared_ptr<OpenPanel> openPanel = OpenPanel::fileDialog();
        OneShotTimerFactory timers = &OneShotTimer::start;
    };

    static constexpr double draftSaveDelaySeconds = 0.25;
    static constexpr qsizetype maximumAttachments = 2;
    // A ticket with this many messages takes no more follow-ups.
    static constexpr qsizetype maximumMessages = 100;

    // Loads the archive. One that cannot be read is kept as it is, and nothing is written for the rest of the
    // process.
    explicit FeedbackStore(Services services, QObject* parent = nullptr);
    ~FeedbackStore() override;

    static QString archiveFileName() { return QStringLiteral("feedback.json"); }

    const FeedbackDraft& draft() const { return draft_; }
    // Keeps the composer's draft; after loading, every assignment schedules the debounced save.
    void setDraft(const FeedbackDraft& draft);
    // Newest first.
    const std::vector<FeedbackRecord>& records() const { return records_; }
    const FeedbackRecord* record(QStringView id) const;
    bool busy() const { return busy_; }
    const std::optional<QString>& error() const { return error_; }
    const std::optional<QString>& notice() const { return notice_; }
    const std::optional<QString>& persistenceError() const { return persistenceError_; }
    bool serviceAvailable() const { return serviceAvailable_; }
    bool checkingService() const { return checkingService_; }
    // The validated address as text; none when none is configured or it is not a valid one.
    const std::optional<QString>& endpoint() const { return endpoint_; }
    const FeedbackDiagnostics& diagnostics() const { return diagnostics_; }
    bool writable() const { return writable_; }
    const std::optional<QString>& activatedEndpoint() const { return activatedEndpoint_; }
    const QString& directory() const { return directory_; }

    // Writes the archive; false, with persistenceError set, when it could not or may not.
    virtual bool save();
    // Where the image of an attachment lives; an id that is not a UUID is named "invalid".
    QUrl imageURL(QStringView id) const;

    // Asks the user for up to the missing number of PNG or JPEG files and imports them.
    void addScreenshots(QWidget* parent = nullptr);
    // Converts the files off the GUI thread and appends them to the draft, up to two in all; stops at the
    // first that fails, with its text in error.
    QCoro::Task<> importScreenshots(QList<QUrl> urls);
    // Deletes the file only once the archive without it is saved.
    void removeScreenshot(QString id);
    void setMessageDraft(const QString& id, const QString& body);

    // Asks the service whether it answers; never throws.
    virtual QCoro::Task<> checkAvailability();
    bool canSubmit() const;
    // Keeps the draft as a new pending ticket, then sends it; the ticket's id while the store still holds it.
    QCoro::Task<std::optional<QString>> submit();
    // One synchronisation step: sends the record's pending change, or fetches it.
    QCoro::Task<> retry(QString id);
    // Keeps a follow-up as pending and sends it; whether it was kept.
    QCoro::Task<bool> supplement(QString id, QString body);

Q_SIGNALS:
    void draftChanged();
    void recordsChanged();
    void busyChanged();
    void errorChanged();
    void noticeChanged();
    void persistenceErrorChanged();
    void serviceAvailableChanged();
    void checkingServiceChanged();
    void activatedEndpointChanged();
    // After any of the above.
    void changed();

private:
    void load();
    void saveDraft();
    FeedbackRecord* findRecord(QStringView id);
    void setRecords(std::vector<FeedbackRecord> records);
    void setBusy(bool busy);
    void setError(const std::optional<QString>& error);
    void setNotice(const std::optional<QString>& notice);
    void setPersistenceError(const std::optional<QString>& error);
    void setServiceAvailable(bool available);
    void setCheckingService(bool checking);
    void setActivatedEndpoint(const std::optional<QString>& endpoint);
    // Sets the member and announces it, unless it holds the value already.
    template <class T> void assign(T& member, const T& value, void (FeedbackStore::*signal)());
    // Throws a FeedbackFailure, the transport's error or a file's error.
    QCoro::Task<FeedbackTicket> exchange(FeedbackRecord record);
    bool restoreRejectedDuplicate(const QString& id);

    QString directory_;
    std::optional<QString> endpoint_;
    FeedbackDiagnostics diagnostics_;
    std::unique_ptr<FeedbackAPI> api_;
    std::unique_ptr<FeedbackCredentials> credentials_;
    std::shared_ptr<OpenPanel> openPanel_;
    OneShotTimerFactory timers_;

    FeedbackDraft draft_;
    std::vector<FeedbackRecord> records_;
    bool busy_ = false;
    std::optional<QString> error_;
    std::optional<QString> notice_;
    std::optional<QString> persistenceError_;
    bool serviceAvailable_ = false;
    bool checkingService_ = false;
    bool ready_ = false;
    bool writable_ = true;
    std::unique_ptr<OneShotTimer> draftSave_;
    std::optional<QString> activatedEndpoint_;
};

} // namespace corvelle
