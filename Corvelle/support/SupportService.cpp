/*
 * Keeps at most one verified catalog on show and the invitation's state on disk. The constructor
 * reads that state first, because it holds the highest catalog revision accepted so far, and then
 * passes the cached catalog through install(), the same gate a download takes. load() fetches,
 * install() checks, publishes and starts the expiry wait, and withdraw() clears what is shown.
 * Changes to the invitation go through setReminder() and then persist(); once writable_ is false
 * they last only as long as this object.
 */
#include "support/SupportService.h"

#include "foundation/AtomicFile.h"
#include "foundation/Base64.h"
#include "foundation/Json.h"
#include "foundation/RegularFile.h"
#include "support/BootTimeSleeper.h"
#include "support/SignedSupportCatalog.h"
#include "support/SupportHTTPTransport.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPointer>

namespace corvelle {

namespace {

QString preparingNotice() {
    return QStringLiteral("赞助方式正在准备中，感谢你的心意。");
}
QString unreachableNotice() {
    return QStringLiteral("暂时无法获取赞助方式，请稍后重试。");
}
QString unverifiableNotice() {
    return QStringLiteral("赞助方式暂时无法验证，请稍后重试。");
}
QString expiredNotice() {
    return QStringLiteral("赞助方式需要更新，请重新获取。");
}

// At most `limit` bytes of a regular file; none when it cannot be read or holds more. The size on disk is
// compared first, so an oversized file is never read.
std::optional<QByteArray> readFile(const QString& path, qint64 limit) {
    return RegularFile::read(path, RegularFile::Links::follow, limit);
}

// The raw key in the resource's base64 text, which may have white space around it.
std::optional<QByteArray> readPublicKey(const QString& resource) {
    QFile file(resource);
    if (resource.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return Base64::decode(QString::fromUtf8(file.readAll()).trimmed());
}

// Both limits are allowed. The -1 that QImageReader reports for an unknown size fails the lower
// one.
bool isImageSide(int pixels) {
    return pixels >= SupportService::smallestImageSide && pixels <= SupportService::largestImageSide;
}

// The one PNG or JPEG image in the bytes, 128 to 4,096 pixels wide and high; throws invalidImage otherwise.
QImage paymentImage(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    const QByteArray format = reader.format();
    if ((format == "png" || format == "jpeg") && reader.imageCount() == 1) {
        // The size comes from the image's header, so a picture of 20,000 by 20,000 pixels is
        // refused before its pixels are decoded.
        const QSize size = reader.size();
        if (isImageSide(size.width()) && isImageSide(size.height())) {
            if (QImage image = reader.read(); !image.isNull()) {
                return image;
            }
        }
    }
    throw SupportValidationError(SupportValidationError::Kind::invalidImage);
}

} // namespace

// The members' order in the class matters here: the default transport copies endpoint_, and
// reminder_ calls clock_, so both must be declared before their users.
SupportService::SupportService(Options options, QObject* parent)
    : QObject(parent), directory_(std::move(options.directory)), endpoint_(std::move(options.endpoint)),
      publicKey_(readPublicKey(options.publicKeyResource)),
      transport_(options.transport ? std::move(options.transport)
                                   : std::make_unique<SupportHTTPTransport>(endpoint_)),
      sleeper_(options.sleeper ? std::move(options.sleeper) : std::make_unique<BootTimeSleeper>()),
      clock_(std::move(options.clock)), reminder_{.startedAt = clock_(),
                                                  .existingInstallation = options.existingInstallation} {
    readReminder();
    // Has to stand between the two reads: restoreCache() verifies the cached catalog against this
    // revision, which is known only once the state is read.
    highestRevision_ = reminder_.highestCatalogRevision.value_or(0);
    restoreCache();
}

SupportService::~SupportService() = default;

// Text that decodes to 31 bytes still leaves a value in publicKey_, so its presence alone is not
// enough.
bool SupportService::hasUsableKey() const {
    return publicKey_ && publicKey_->size() == publicKeyBytes;
}

// An invitation whose showing could not be recorded would come back at the next start, hence the
// test of writable_.
bool SupportService::reminderDue() const {
    return writable_ && hasUsableKey() && reminder_.isDue(clock_());
}

// Compares with the clock instead of relying on the expiry wait, which may end late. At the very
// moment of expiry the catalog is no longer ready.
bool SupportService::ready() const {
    return catalog_ && catalog_->expiresAt > clock_() && !images_.isEmpty();
}

QCoro::Task<> SupportService::prepareReminder() {
    if (!reminderDue() || ready()) {
        co_return;
    }
    const QDateTime now = clock_();
    // An attempt at 09:00 blocks others until 09:00 the next day. The time is kept in memory only,
    // so a restart allows a new attempt.
    if (lastAutomaticAttempt_ && lastAutomaticAttempt_->msecsTo(now) < automaticLoadIntervalSeconds * 1000) {
        co_return;
    }
    // Noted before the load, so a failed attempt uses up the day as well.
    lastAutomaticAttempt_ = now;
    co_await load();
}

QCoro::Task<> SupportService::load() {
    if (loading_) {
        co_return;
    }
    if (!hasUsableKey()) {
        setNotice(preparingNotice());
        co_return;
    }
    // Set before the first suspension, so a second call made while this one waits returns at the
    // top.
    setLoading(true);
    setNotice(std::nullopt);
    const QPointer<SupportService> self(this);
    std::optional<QString> failure;
    try {
        const QByteArray body = co_await transport_->get(endpoint_.catalogURL(), maximumCatalogBytes);
        if (!self) {
            co_return;
        }
        // The ceiling is tested here too, since the transport may be one supplied through the
        // options. A body of exactly 65,536 bytes passes.
        if (body.size() > maximumCatalogBytes) {
            throw SupportValidationError(SupportValidationError::Kind::invalidCatalog);
        }
        SupportCache cache{SignedSupportCatalog::decode(body), {}};
        // Verified before any image is requested, so the addresses come from an accepted catalog.
        // install() verifies the envelope again, as it may have expired during the downloads.
        const SupportCatalog catalog =
            cache.envelope.verified(*publicKey_, clock_(), highestRevision_, endpoint_);
        // One after another, never in parallel.
        for (const SupportMethod& method : catalog.methods) {
            QByteArray image =
                co_await transport_->get(method.imageURL, SignedSupportCatalog::maximumImageBytes);
            if (!self) {
                co_return;
            }
            cache.images[method.id] = std::move(image);
        }
        // Comes before the write, so only a catalog whose images passed every check reaches the
        // cache file.
        install(cache);
        try {
            AtomicFile::write(filePath(cacheFileName()), cache.encoded());
        } catch (const FileError&) {
            // The catalog is on show all the same; the next start fetches it again.
        }
    } catch (const HttpError&) {
        // A catalog already on show stays, without a notice.
        if (!ready()) {
            failure = unreachableNotice();
        }
    } catch (const SupportValidationError&) {
        // Unlike a network failure, a failed check also takes down a catalog that is still ready.
        failure = unverifiableNotice();
    } catch (const DecodingError&) {
        failure = unverifiableNotice();
    }
    if (failure) {
        withdraw(*failure);
    }
    // Comes last, so a listener to loadingChanged finds the final catalog and notice.
    setLoading(false);
}

void SupportService::markReminderShown() {
    // Changed as a copy, so that setReminder() can compare it with the current state and signal
    // only a real change.
    SupportReminderState state = reminder_;
    state.shown(clock_());
    setReminder(state);
    persist();
}

void SupportService::markSupported() {
    SupportReminderState state = reminder_;
    state.supported(clock_());
    setReminder(state);
    persist();
}

void SupportService::setReminder(const SupportReminderState& reminder) {
    if (reminder_ == reminder) {
        return;
    }
    reminder_ = reminder;
    Q_EMIT reminderChanged();
}

void SupportService::readReminder() {
    const QString path = filePath(reminderFileName());
    if (!QFileInfo::exists(path)) {
        // Writing the fresh state at once fixes the day counting starts; otherwise each start
        // would begin again from zero.
        persist();
        return;
    }
    // Whatever is wrong with the file, it stays as it is and nothing is written over it.
    std::optional<SupportReminderState> stored;
    if (const std::optional<QByteArray> bytes = readFile(path, maximumReminderBytes)) {
        try {
            stored = SupportReminderState::decode(*bytes);
        } catch (const DecodingError&) {
        }
    }
    if (!stored) {
        writable_ = false;
        return;
    }
    setReminder(*stored);
    // A state with another schema version is used as read but never written back, and the
    // invitation is then not due.
    writable_ = stored->schemaVersion == 1;
}

bool SupportService::persist() {
    if (!writable_) {
        return false;
    }
    try {
        AtomicFile::createDirectories(directory_);
        AtomicFile::write(filePath(reminderFileName()), reminder_.encoded());
        return true;
    } catch (const FileError&) {
        // Nothing sets this back to true later, so after one failed write the invitation is no
        // longer due and install() refuses any catalog with a higher revision.
        writable_ = false;
        return false;
    }
}

void SupportService::restoreCache() {
    const std::optional<QByteArray> bytes = readFile(filePath(cacheFileName()), maximumCacheBytes);
    if (!bytes) {
        return;
    }
    // An expired, rolled-back or damaged cache simply shows nothing, and stays as it is.
    try {
        install(SupportCache::decode(*bytes));
    } catch (const SupportValidationError&) {
    } catch (const DecodingError&) {
    }
}

void SupportService::install(const SupportCache& cache) {
    // load() stops earlier without a key, but restoreCache() comes here regardless, and the next
    // statement dereferences it.
    if (!publicKey_) {
        throw SupportValidationError(SupportValidationError::Kind::invalidCatalog);
    }
    const SupportCatalog catalog =
        cache.envelope.verified(*publicKey_, clock_(), highestRevision_, endpoint_);
    // Collected aside: if the third image fails, the catalog and images already on show are
    // untouched.
    QMap<QString, QImage> images;
    for (const SupportMethod& method : catalog.methods) {
        const auto bytes = cache.images.find(method.id);
        if (bytes == cache.images.end()) {
            throw SupportValidationError(SupportValidationError::Kind::invalidImage);
        }
        // The raw bytes are checked against the signed method before the image decoder gets them.
        SignedSupportCatalog::verifyImage(bytes->second, method);
        images.insert(method.id, paymentImage(bytes->second));
    }
    // A revision is on record before its catalog is shown, or the catalog is not shown at all.
    if (catalog.revision > highestRevision_) {
        SupportReminderState raised = reminder_;
        raised.acceptedCatalog(catalog.revision);
        setReminder(raised);
        if (!persist()) {
            throw SupportValidationError(SupportValidationError::Kind::invalidCatalog);
        }
    }
    highestRevision_ = catalog.revision;
    catalog_ = catalog;
    images_ = std::move(images);
    Q_EMIT catalogChanged();

    const QDateTime expiresAt = catalog.expiresAt;
    // With 90,500 ms left the wait is 90.5 s. Its callback can hold a bare `this`, because
    // expiration_ is a member and goes away with the service.
    const double seconds = static_cast<double>(clock_().msecsTo(expiresAt)) / 1000.0;
    // Replacing the wait cancels the one of the catalog shown before.
    expiration_ = sleeper_->sleep(seconds > 0 ? seconds : 0.0, [this, expiresAt] { expire(expiresAt); });
}

// Leaves the expiry wait running; if it ends with nothing on show, expire() does nothing.
void SupportService::withdraw(const QString& notice) {
    if (catalog_ || !images_.isEmpty()) {
        catalog_.reset();
        images_.clear();
        Q_EMIT catalogChanged();
    }
    setNotice(notice);
}

void SupportService::expire(const QDateTime& expiresAt) {
    // A wait that outlived its catalog does nothing.
    if (catalog_ && catalog_->expiresAt == expiresAt) {
        withdraw(expiredNotice());
    }
}

void SupportService::setLoading(bool loading) {
    if (loading_ != loading) {
        loading_ = loading;
        Q_EMIT loadingChanged();
    }
}

// No notice and an empty text are different values here, and setting the same value again sends no
// signal.
void SupportService::setNotice(const std::optional<QString>& notice) {
    if (notice_ != notice) {
        notice_ = notice;
        Q_EMIT noticeChanged();
    }
}

} // namespace corvelle
