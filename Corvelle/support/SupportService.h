#pragma once

#include "support/SupportCache.h"
#include "support/SupportCatalog.h"
#include "support/SupportEndpoint.h"
#include "support/SupportReminderState.h"
#include "support/SupportSleeper.h"
#include "support/SupportTransport.h"

#include <QByteArray>
#include <QCoroTask>
#include <QDateTime>
#include <QImage>
#include <QMap>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace corvelle {

// The one object behind sponsorship: it fetches the signed sponsor catalog and its payment images, verifies
// both, publishes them to the support window, caches them verified in "verified-cache.json" and restores
// them at the next start, withdraws them when they expire, and keeps the one-time invitation in
// "reminder.json". Without a usable public key it sends nothing and the invitation is never due. Lives on
// the GUI thread; loads run one at a time.
class SupportService : public QObject {
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;

    static constexpr qint64 maximumCatalogBytes = 65'536;
    static constexpr qint64 maximumReminderBytes = 4'096;
    static constexpr qint64 maximumCacheBytes = 6'000'000;
    static constexpr qint64 publicKeyBytes = 32;
    // The shortest time between two loads for the invitation.
    static constexpr qint64 automaticLoadIntervalSeconds = 86'400;
    static constexpr int smallestImageSide = 128;
    static constexpr int largestImageSide = 4'096;

    static QString reminderFileName() { return QStringLiteral("reminder.json"); }
    static QString cacheFileName() { return QStringLiteral("verified-cache.json"); }
    static QString publicKeyResourceName() { return QStringLiteral("SupportPublicKey.txt"); }

    struct Options {
        // The support folder; created with the first write of "reminder.json".
        QString directory{};
        // The file holding the catalog signer's Ed25519 public key as base64 text. Without a readable,
        // well-formed one there is no key.
        QString publicKeyResource{};
        // Where the catalog and its payment images are fetched.
        SupportEndpoint endpoint = SupportEndpoint::product();
        // None: HTTPS to the endpoint.
        std::unique_ptr<SupportTransport> transport{};
        // None: the boot clock's.
        std::unique_ptr<SupportSleeper> sleeper{};
        // Whether the program had been launched before; a new invitation state keeps it.
        bool existingInstallation = false;
        Clock clock = &QDateTime::currentDateTimeUtc;
    };

    // Reads "reminder.json" (writing a fresh one when there is none) and shows the cached catalog when it
    // still verifies, all before it returns.
    explicit SupportService(Options options, QObject* parent = nullptr);
    ~SupportService() override;

    // The verified catalog on show, and the decoded payment image of each of its methods by id.
    const std::optional<SupportCatalog>& catalog() const { return catalog_; }
    const QMap<QString, QImage>& images() const { return images_; }
    bool loading() const { return loading_; }
    // What the support window says about the catalog.
    const std::optional<QString>& notice() const { return notice_; }
    const SupportReminderState& reminder() const { return reminder_; }
    const std::optional<QByteArray>& publicKey() const { return publicKey_; }
    // The key is present and exactly 32 bytes long.
    bool hasUsableKey() const;
    const QString& directory() const { return directory_; }
    const SupportEndpoint& endpoint() const { return endpoint_; }
    QDateTime now() const { return clock_(); }

    // The invitation may be offered now: it is due, its state can be recorded and a catalog can be fetched.
    virtual bool reminderDue() const;
    // A catalog that has not expired is on show with its images.
    virtual bool ready() const;
    // Loads the catalog the invitation needs when it is due and none is ready, at most once a day.
    virtual QCoro::Task<> prepareReminder();
    // Fetches, verifies, shows and caches the catalog and its images; returns at once while a load runs.
    // Every failure ends as a notice.
    QCoro::Task<> load();
    // Records that the invitation came on screen.
    virtual void markReminderShown();
    // Records that the user said they have supported the program.
    void markSupported();

Q_SIGNALS:
    // The catalog and its images, which always change together.
    void catalogChanged();
    void loadingChanged();
    void noticeChanged();
    void reminderChanged();

protected:
    void setReminder(const SupportReminderState& reminder);

private:
    void readReminder();
    // Writes "reminder.json" while it may be written; a failure stops all further writes.
    bool persist();
    void restoreCache();
    // Verifies the cache again and shows it; throws SupportValidationError or DecodingError and then changes
    // nothing shown.
    void install(const SupportCache& cache);
    // Takes the catalog and its images off show and says why.
    void withdraw(const QString& notice);
    void expire(const QDateTime& expiresAt);
    void setLoading(bool loading);
    void setNotice(const std::optional<QString>& notice);
    QString filePath(const QString& name) const { return directory_ + u'/' + name; }

    QString directory_;
    SupportEndpoint endpoint_;
    std::optional<QByteArray> publicKey_;
    std::unique_ptr<SupportTransport> transport_;
    std::unique_ptr<SupportSleeper> sleeper_;
    Clock clock_;
    SupportReminderState reminder_;
    std::optional<SupportCatalog> catalog_;
    QMap<QString, QImage> images_;
    bool loading_ = false;
    std::optional<QString> notice_;
    bool writable_ = true;
    // The lowest catalog revision still accepted.
    std::int64_t highestRevision_ = 0;
    std::optional<QDateTime> lastAutomaticAttempt_;
    // The wait that withdraws the catalog on show at its expiry.
    std::unique_ptr<QObject> expiration_;
};

} // namespace corvelle
