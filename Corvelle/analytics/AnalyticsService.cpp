/*
 * Keeps the ledger in memory in step with its file and drives uploads from it as coroutines.
 * Construction loads the file, start() sets the timer going, and a tick, a recorded action or new
 * consent leads to scheduleUpload(), which decides whether an upload may begin. An upload probes
 * the collector, activates and writes the ledger, sends a batch and removes what was acknowledged.
 * Because clear() or a failed write can happen during either wait, the upload checks generation_,
 * sharingEnabled_, writable_ and its task's cancelled flag before it goes on.
 */
#include "analytics/AnalyticsService.h"

#include "BundleInfo.h"
#include "SystemInfo.h"
#include "analytics/AnalyticsEndpoint.h"
#include "analytics/AnalyticsHTTPTransport.h"
#include "foundation/AtomicFile.h"
#include "foundation/RegularFile.h"
#include "foundation/SecureRandom.h"
#include "foundation/UuidText.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QSysInfo>
#include <QTimeZone>

#include <algorithm>
#include <set>
#include <utility>

namespace corvelle {

namespace {

const QString unreadableNotice =
    QStringLiteral("统计设置无法读取，已停止上报。可点击“关闭并清除本机统计”重置。");
const QString unsavableNotice = QStringLiteral("统计设置无法保存，已暂停上报。请检查配置目录权限。");
const QString consentNotice = QStringLiteral("统计服务连接成功后将自动开始分享；连接前不会采集使用数据。");
const QString notReadyNotice = QStringLiteral("统计服务暂未就绪，将自动重试；当前不采集使用数据。");
const QString retryNotice = QStringLiteral("暂时无法发送统计，稍后自动重试。");
const QString clearedNotice =
    QStringLiteral("已关闭分享，并清除本机统计。已经接收的数据不会因此从服务端删除。");
const QString notClearedNotice =
    QStringLiteral("当前已停止上报，但无法清除统计设置文件。请检查配置目录权限。");

// No upload waits for it.
const QDateTime distantPast(QDate(1, 1, 1), QTime(0, 0), QTimeZone::utc());

// One spelling for the address, since load() compares the text stored in the ledger with the text
// of the current endpoint.
QString absoluteString(const QUrl& url) {
    return url.toString(QUrl::FullyEncoded);
}

} // namespace

AnalyticsService::AnalyticsService(Options options, Collaborators collaborators, QObject* parent)
    : QObject(parent), options_(std::move(options)), transport_(std::move(collaborators.transport)),
      clock_(std::move(collaborators.clock)), environment_(std::move(collaborators.environment)),
      loginState_(std::move(collaborators.loginState)), startTimer_(std::move(collaborators.startTimer)),
      generation_(SecureRandom::uuid()), nextAttempt_(distantPast) {
    // With the feature off endpoint_ stays empty, so configured() covers both conditions.
    if (options_.featureEnabled && options_.endpoint) {
        endpoint_ = AnalyticsEndpoint::validated(absoluteString(*options_.endpoint));
    }
    if (!transport_) {
        transport_ = std::make_unique<AnalyticsHTTPTransport>();
    }
    // Comes last because load() compares the ledger with endpoint_. Signals it emits precede any
    // connection to this object, so an owner has to read the initial state through the getters.
    load();
}

// A running upload is abandoned with the transport; the timer goes with the service.
AnalyticsService::~AnalyticsService() = default;

void AnalyticsService::load() {
    if (!QFileInfo::exists(options_.fileURL)) {
        return;
    }
    if (!options_.featureEnabled) {
        // Switching the feature off erases any earlier consent, identity and reports.
        persist();
        return;
    }
    std::optional<AnalyticsLedger> loaded;
    // The limit is the largest size still accepted: 524,287 bytes, one below refusedFileSize.
    if (const std::optional<QByteArray> bytes =
            RegularFile::read(options_.fileURL, RegularFile::Links::follow, refusedFileSize - 1)) {
        try {
            loaded = AnalyticsLedger::decode(*bytes);
        } catch (const std::exception&) {
            // Not a ledger: refused below.
        }
    }
    if (!loaded || loaded->schemaVersion != AnalyticsLedger::currentSchemaVersion ||
        loaded->entries.size() > mostEntries) {
        // The file stays as it is: only the user's clear command replaces it.
        writable_ = false;
        setNotice(unreadableNotice);
        return;
    }
    ledger_ = std::move(*loaded);
    const std::optional<QString> destination =
        endpoint_ ? std::optional(absoluteString(*endpoint_)) : std::nullopt;
    // Two absent destinations are equal, so an unconfigured service leaves a ledger without a
    // destination alone. A stored destination with no endpoint configured differs and ends the
    // consent.
    if (ledger_.destination != destination) {
        // The consent was given for another collector.
        ledger_.disable();
        persist();
    }
    // Active sharing needs an installation ID that parses as a UUID; sharing without an ID is
    // accepted only with an activation cohort.
    if (ledger_.sharingEnabled &&
        (ledger_.installationID ? !UuidText::parse(*ledger_.installationID).has_value()
                                : !ledger_.activationCohort.has_value())) {
        ledger_.disable();
        persist();
    }
    ledger_.prune(clock_());
    setSharingEnabled(ledger_.sharingEnabled);
}

// A failed write turns writable_ off, and from then on every call returns false at once until
// clear() turns it on again. Directory and file are created for the owner alone.
bool AnalyticsService::persist() {
    if (!writable_) {
        return false;
    }
    try {
        AtomicFile::createDirectories(QFileInfo(options_.fileURL).absolutePath(), 0700);
        AtomicFile::write(options_.fileURL, ledger_.encoded(), 0600);
        return true;
    } catch (const std::exception&) {
        setNotice(unsavableNotice);
        writable_ = false;
        // The task keeps its place until it ends.
        if (task_) {
            task_->cancelled = true;
            transport_->cancel();
        }
        return false;
    }
}

void AnalyticsService::start(const Configuration& configuration) {
    if (!options_.featureEnabled) {
        return;
    }
    config_ = configuration;
    // A further call only replaces the configuration; a second timer is never started.
    if (timer_) {
        return;
    }
    // The timer goes with the service; its tick never runs the upload itself but queues a call that does.
    timer_ = startTimer_(uploadIntervalSeconds, [this] {
        QMetaObject::invokeMethod(this, &AnalyticsService::scheduleUpload, Qt::QueuedConnection);
    });
    scheduleUpload();
}

bool AnalyticsService::hasWork() const {
    return ledger_.awaitingActivation() || !ledger_.pending().empty();
}

// Safe to call at any time: it returns unless every condition for an upload holds. A call before
// nextAttempt_ is dropped, not postponed, so a later tick or action has to ask again.
void AnalyticsService::scheduleUpload() {
    if (!options_.automaticallyUploads || task_ || !sharingEnabled_ || !writable_ || !configured() ||
        clock_() < nextAttempt_ || !hasWork()) {
        return;
    }
    // Stored before the coroutine starts, because it runs at once up to its first real wait and
    // may even finish there; runUpload() could then not free the place.
    task_ = std::make_shared<UploadTask>();
    runUpload(generation_, task_);
}

// The generation and the task are taken by value, so the coroutine still holds both after
// cancelUpload() has released task_.
QCoro::Task<> AnalyticsService::runUpload(QUuid generation, std::shared_ptr<UploadTask> task) {
    const QPointer<AnalyticsService> self(this);
    co_await upload(task);
    // After a clear() the handle is gone already, and a newer upload may hold the place.
    if (self && self->generation_ == generation) {
        self->task_.reset();
    }
}

bool AnalyticsService::stillCurrent(const QUuid& generation, const UploadTask& task) const {
    return generation_ == generation && sharingEnabled_ && writable_ && !task.cancelled;
}

QCoro::Task<> AnalyticsService::upload(std::shared_ptr<UploadTask> task) {
    if (!sharingEnabled_ || !writable_ || !configured() || !hasWork()) {
        co_return;
    }
    // Copies from the start of the upload: clear() replaces generation_, and the difference
    // reveals that the consent period has ended.
    const QUuid generation = generation_;
    const QUrl endpoint = *endpoint_;
    // Checked after every wait, before anything of the service is touched.
    const QPointer<AnalyticsService> self(this);

    bool reached = true;
    try {
        co_await transport_->checkAvailability(endpoint);
    } catch (const std::exception&) {
        // Only noted here, since failed() touches the service and self has to be checked first.
        reached = false;
    }
    if (!self) {
        co_return;
    }
    if (!reached) {
        failed(generation, *task);
        co_return;
    }
    if (!stillCurrent(generation, *task)) {
        co_return;
    }

    // Read before activate(), so that announceActivation() can tell whether the wait ended in this
    // upload.
    const bool wasAwaiting = ledger_.awaitingActivation();
    ledger_.activate(clock_(), preferences(), environment_());
    ledger_.prune(clock_());
    std::vector<AnalyticsReport> batch = ledger_.pending();
    // With 30 reports pending, the first 24 go out and the other 6 stay in the ledger for a later
    // upload.
    if (batch.size() > largestBatch) {
        batch.resize(largestBatch);
    }
    // The ledger is written before anything is sent; if that fails, no report leaves. The change
    // of activation is announced either way, because the ledger in memory has already changed.
    const bool persisted = !batch.empty() && persist();
    announceActivation(wasAwaiting);
    if (!persisted) {
        co_return;
    }

    // Collected before the batch is moved into send(). The revision is part of the key, so a
    // receipt for another revision of the same event does not count.
    std::set<std::pair<QString, std::int64_t>> sent;
    for (const AnalyticsReport& report : batch) {
        sent.emplace(report.eventID, report.revision);
    }
    std::vector<AnalyticsReceipt> receipts;
    bool delivered = true;
    try {
        receipts = co_await transport_->send(std::move(batch), endpoint);
    } catch (const std::exception&) {
        delivered = false;
    }
    if (!self) {
        co_return;
    }
    if (!delivered) {
        failed(generation, *task);
        co_return;
    }
    if (!stillCurrent(generation, *task)) {
        co_return;
    }

    std::vector<AnalyticsReceipt> kept;
    std::set<std::pair<QString, std::int64_t>> acknowledged;
    // Receipts for reports that were not sent are ignored, and a repeated one does not disturb the
    // comparison of the sets. One report without a receipt still fails the whole batch.
    for (const AnalyticsReceipt& receipt : receipts) {
        if (sent.contains({receipt.eventID, receipt.revision})) {
            kept.push_back(receipt);
            acknowledged.emplace(receipt.eventID, receipt.revision);
        }
    }
    if (acknowledged != sent) {
        // A partial or wrong-revision answer acknowledges nothing.
        failed(generation, *task);
        co_return;
    }
    ledger_.acknowledge(kept);
    // When the write fails, the notice set by persist() stays visible.
    if (persist()) {
        setNotice(std::nullopt);
    }
    failures_ = 0;
    nextAttempt_ = clock_().addSecs(pauseSeconds);
}

void AnalyticsService::failed(const QUuid& generation, const UploadTask& task) {
    // Whatever arrives after a withdrawal, a clear() or a cancellation changes nothing.
    if (generation_ != generation || !sharingEnabled_ || task.cancelled) {
        return;
    }
    failures_ = std::min(failures_ + 1, mostFailures);
    // The pause runs 900, 1800, 3600, 7200 and 14400 seconds; the sixth failure would give 28800
    // and is cut to 21600. Capping the count at 6 keeps the shift at 5 or less.
    nextAttempt_ = clock_().addSecs(std::min(firstRetrySeconds << (failures_ - 1), pauseSeconds));
    setNotice(ledger_.awaitingActivation() ? notReadyNotice : retryNotice);
}

// The flag is set and the place freed before the transport is cancelled, so an upload that resumes
// with an error finds itself cancelled and failed() sets no notice or pause.
void AnalyticsService::cancelUpload() {
    if (task_) {
        task_->cancelled = true;
        task_.reset();
        transport_->cancel();
    }
}

void AnalyticsService::setSharing(bool enabled, const Configuration& configuration) {
    if (enabled == sharingEnabled_) {
        return;
    }
    if (!enabled) {
        clear();
        return;
    }
    if (!configured() || !writable_) {
        return;
    }
    config_ = configuration;
    // Kept for the rollback: the ledger has to change before it can be written, and a consent that
    // was not saved must not remain in memory.
    const AnalyticsLedger before = ledger_;
    ledger_.requestSharing(options_.existingInstallation);
    ledger_.destination = absoluteString(*endpoint_);
    if (!persist()) {
        // The consent is not recorded; the notice tells why.
        ledger_ = before;
        return;
    }
    // Sharing is on and the pause lifted before scheduleUpload(), which would otherwise return
    // without probing.
    setSharingEnabled(true);
    failures_ = 0;
    nextAttempt_ = distantPast;
    setNotice(consentNotice);
    scheduleUpload();
}

// Sharing ends in memory whatever happens to the file. The new generation comes first, so an
// upload still waiting and tokens handed out earlier no longer match.
bool AnalyticsService::clear() {
    generation_ = SecureRandom::uuid();
    cancelUpload();
    ledger_.disable();
    failures_ = 0;
    nextAttempt_ = distantPast;
    // A file that failed to load is replaced now.
    writable_ = true;
    setSharingEnabled(false);
    if (persist()) {
        setNotice(clearedNotice);
        return true;
    }
    // Without a writable file, deleting it also counts as cleared, as does finding none. writable_
    // is then false again, so setSharing() refuses new consent until a later clear() manages to
    // write.
    if (QFileInfo::exists(options_.fileURL) && !QFile::remove(options_.fileURL)) {
        setNotice(notClearedNotice);
        return false;
    }
    setNotice(clearedNotice);
    return true;
}

void AnalyticsService::preferencesChanged(const Configuration& configuration) {
    config_ = configuration;
    if (!sharingEnabled_ || !writable_ || ledger_.awaitingActivation()) {
        return;
    }
    // preferences() reads config_, which is why the configuration is stored first.
    ledger_.preferencesChanged(clock_(), preferences(), environment_());
    persist();
}

void AnalyticsService::record(AnalyticsAction action, const Configuration& configuration) {
    // Before activation no action is counted.
    if (!sharingEnabled_ || !writable_ || ledger_.awaitingActivation()) {
        return;
    }
    config_ = configuration;
    const bool firstUse = ledger_.record(action, clock_(), preferences(), environment_());
    if (!persist()) {
        return;
    }
    // After a failure the growing pause stays in force, even for a first use.
    if (firstUse && failures_ == 0) {
        // The first use goes out at once instead of after the pause that follows a success.
        nextAttempt_ = distantPast;
    }
    scheduleUpload();
}

void AnalyticsService::record(AnalyticsAction action, const Configuration& configuration,
                              const std::optional<QUuid>& consentToken) {
    // A withdrawal or a reset while the application was opening made the token stale.
    if (!consentToken || this->consentToken() != consentToken) {
        return;
    }
    record(action, configuration);
}

std::optional<QUuid> AnalyticsService::consentToken() const {
    if (sharingEnabled_ && writable_ && ledger_.installationID) {
        return generation_;
    }
    return std::nullopt;
}

void AnalyticsService::save() {
    if (writable_ && sharingEnabled_) {
        persist();
    }
}

AnalyticsPreferences AnalyticsService::preferences() const {
    return AnalyticsPreferences(config_, loginState_ ? loginState_() : QStringLiteral("unknown"));
}

// Without a default label, compilers that check enum switches can point out a status that has no
// name yet; the last return serves values outside the enumerators.
QString AnalyticsService::loginState(LoginItem::Status status) {
    switch (status) {
    case LoginItem::Status::notRegistered:
        return QStringLiteral("not_registered");
    case LoginItem::Status::enabled:
        return QStringLiteral("enabled");
    case LoginItem::Status::requiresApproval:
        return QStringLiteral("requires_approval");
    case LoginItem::Status::notFound:
        return QStringLiteral("not_found");
    }
    return QStringLiteral("unknown");
}

AnalyticsEnvironment AnalyticsService::currentEnvironment() {
    const BundleInfo& bundle = BundleInfo::main();
    const OperatingSystemVersion system = SystemInfo::operatingSystemVersion();
    return AnalyticsEnvironment(
        bundle.string(QStringLiteral("CFBundleShortVersionString")).value_or(QStringLiteral("0")),
        bundle.string(QStringLiteral("CFBundleVersion")).value_or(QStringLiteral("0")),
        QStringLiteral("%1.%2").arg(system.majorVersion).arg(system.minorVersion),
        QSysInfo::currentCpuArchitecture(), QGuiApplication::screens().size());
}

// The member changes before the signals, so a slot that reads the getter sees the new value. An
// unchanged value emits nothing.
void AnalyticsService::setSharingEnabled(bool enabled) {
    if (sharingEnabled_ == enabled) {
        return;
    }
    sharingEnabled_ = enabled;
    Q_EMIT sharingEnabledChanged(enabled);
    Q_EMIT changed();
}

void AnalyticsService::setNotice(const std::optional<QString>& notice) {
    if (notice_ == notice) {
        return;
    }
    notice_ = notice;
    Q_EMIT noticeChanged(notice);
    Q_EMIT changed();
}

void AnalyticsService::announceActivation(bool wasAwaiting) {
    if (wasAwaiting != ledger_.awaitingActivation()) {
        Q_EMIT changed();
    }
}

} // namespace corvelle
