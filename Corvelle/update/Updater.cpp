/*
 * Runs each update session as a chain of coroutines: runSession awaits fetchFeed, hands the found
 * item to the user driver, and the user's choice starts install, which awaits download and gives
 * the stored file to the opener. sessionInProgress_ spans that whole chain, including the time
 * spent waiting for the user, and is cleared in endSession. Failures travel up as UpdateFailure to
 * runSession or install, which pass them to fail. The updater can be destroyed while a coroutine
 * is suspended, so a QPointer to it is tested after an await before members are used.
 */
#include "update/Updater.h"

#include "foundation/AtomicFile.h"
#include "foundation/Base64.h"
#include "foundation/Ed25519.h"
#include "foundation/Json.h"

#include <QDir>
#include <QPointer>
#include <QSettings>
#include <QTimer>
#include <QUrlQuery>

#include <chrono>
#include <sys/stat.h>

namespace corvelle {

using namespace std::chrono_literals;

namespace {

// In bytes, 1,048,576; fetchFeed sets it as the body limit, so a feed cannot grow without bound in
// memory.
constexpr qint64 feedLimit = 1024 * 1024;
constexpr int redirectLimit = 5;
constexpr auto checkInterval = 24h;

QString automaticKey() {
    return QStringLiteral("update/automaticallyChecksForUpdates");
}
QString lastCheckKey() {
    return QStringLiteral("update/lastUpdateCheckDate");
}
QString skippedKey() {
    return QStringLiteral("update/skippedVersion");
}

// Thrown inside a session, caught where the session shows it.
struct UpdateFailure {
    UpdateError error;
};

UpdateFailure failure(UpdateError::Code code) {
    return {UpdateError::framework(code)};
}

} // namespace

Updater::Updater(Options options, std::unique_ptr<StandardUpdateUserDriver> userDriver,
                 UpdaterDelegate& delegate)
    : options_(std::move(options)), userDriver_(std::move(userDriver)), delegate_(delegate) {}

Updater::~Updater() = default;

// Both checks throw before a member is written, so a failed start leaves the updater unstarted and
// its checks do nothing. A second call after a successful one returns at once.
void Updater::start() {
    if (started_) {
        return;
    }
    // StrictMode makes a malformed URL invalid instead of letting QUrl repair it.
    const QUrl feed(options_.feedURL, QUrl::StrictMode);
    if (!feed.isValid() || feed.scheme() != u"https" || feed.host().isEmpty()) {
        throw UpdaterStartError("the update feed is not an https URL");
    }
    const std::optional<QByteArray> key = Base64::decode(options_.publicKey);
    if (!key || key->size() != 32) {
        throw UpdaterStartError("the update key is not an Ed25519 public key");
    }
    feedURL_ = feed;
    publicKey_ = *key;
    automaticallyChecksForUpdates_ = options_.settings->value(automaticKey(), false).toBool();
    // A missing or unreadable date gives an invalid QDateTime, which is kept as no date at all.
    const QDateTime last = options_.settings->value(lastCheckKey()).toDateTime();
    lastUpdateCheckDate_ = last.isValid() ? std::optional(last) : std::nullopt;

    schedule_ = std::make_unique<QTimer>();
    schedule_->setInterval(checkInterval);
    // The timer runs whether or not automatic checks are on, and the setting is read at each
    // timeout, so switching it needs no timer change. The first scheduled check comes 24 hours
    // after start, whatever the stored date says.
    connect(schedule_.get(), &QTimer::timeout, this, [this] {
        if (automaticallyChecksForUpdates_) {
            checkForUpdatesInBackground();
        }
    });
    schedule_->start();
    started_ = true;
    Q_EMIT automaticallyChecksForUpdatesChanged();
    Q_EMIT lastUpdateCheckDateChanged();
    setCanCheck(true);
}

void Updater::setAutomaticallyChecksForUpdates(bool automatic) {
    automaticallyChecksForUpdates_ = automatic;
    options_.settings->setValue(automaticKey(), automatic);
    options_.settings->sync();
    Q_EMIT automaticallyChecksForUpdatesChanged();
}

void Updater::checkForUpdates() {
    runSession(UpdateCheck::userInitiated);
}

void Updater::checkForUpdatesInBackground() {
    runSession(UpdateCheck::background);
}

void Updater::setCanCheck(bool canCheck) {
    canCheckForUpdates_ = canCheck;
    Q_EMIT canCheckForUpdatesChanged();
}

// Owns the session from the first guard to the user's choice. Each way out after the flag is set
// must lead to endSession, directly or through a callback, or later checks would be turned away.
QCoro::Task<> Updater::runSession(UpdateCheck check) {
    if (!started_) {
        co_return;
    }
    // A user's check brings the running session to the front; a background check is simply
    // dropped.
    if (sessionInProgress_) {
        if (check == UpdateCheck::userInitiated) {
            userDriver_->showUpdateInFocus();
        }
        co_return;
    }
    // Set before the first await, so a check that arrives while the feed is loading meets the
    // guard above.
    sessionInProgress_ = true;
    setCanCheck(false);
    const QPointer<Updater> self(this);
    std::optional<UpdateFeedItem> found;
    try {
        found = co_await fetchFeed(check);
    } catch (const UpdateFailure& failed) {
        if (self) {
            fail(failed.error, check);
        }
        co_return;
    }
    if (!self) {
        co_return;
    }
    if (!found) {
        // With a message on screen the session stays open until its callback runs; a background
        // check shows nothing and ends here.
        if (check == UpdateCheck::userInitiated) {
            userDriver_->showUpdateNotFound([self, check] {
                if (self) {
                    self->endSession(check, std::nullopt);
                }
            });
        } else {
            endSession(check, std::nullopt);
        }
        co_return;
    }
    // While the update waits for the user, a check brings it back.
    setCanCheck(true);
    // The callback can run after this coroutine has finished and its locals are gone, so it holds
    // its own copy of the item.
    userDriver_->showUpdateFound(*found, UserUpdateState{check == UpdateCheck::userInitiated},
                                 [self, check, item = *found](UpdateChoice choice) {
                                     if (!self) {
                                         return;
                                     }
                                     switch (choice) {
                                     case UpdateChoice::install:
                                         self->install(item, check);
                                         // Returns instead of breaking because install ends the
                                         // session itself; endSession below would close it while
                                         // the package is still loading.
                                         return;
                                     case UpdateChoice::skip:
                                         self->options_.settings->setValue(skippedKey(), item.version);
                                         self->options_.settings->sync();
                                         break;
                                     case UpdateChoice::remindLater:
                                         break;
                                     }
                                     self->endSession(check, std::nullopt);
                                 });
}

QCoro::Task<std::optional<UpdateFeedItem>> Updater::fetchFeed(UpdateCheck check) {
    QUrl url = feedURL_;
    QUrlQuery query;
    for (const FeedParameter& parameter : delegate_.feedParameters(false)) {
        query.addQueryItem(parameter.value(QStringLiteral("key")), parameter.value(QStringLiteral("value")));
    }
    // setQuery replaces the query the feed URL already has, so without parameters that query is
    // left alone.
    if (!query.isEmpty()) {
        url.setQuery(query);
    }
    HttpRequest request("GET", url, 30s);
    request.headers = {{"Accept", "application/rss+xml, application/xml, text/xml"},
                       {"User-Agent", options_.userAgent.toUtf8()}};
    request.maximumBytes = feedLimit;
    request.redirects = redirectLimit;

    const QPointer<Updater> self(this);
    std::optional<HttpAnswer> answer;
    // The error is swallowed here so that the check's date is still stored; the empty answer then
    // becomes feedFailed below.
    try {
        answer = co_await session_.send(std::move(request));
    } catch (const HttpError&) {
    }
    if (!self) {
        co_return std::nullopt;
    }
    // A check that got no usable answer counts as a check too.
    lastUpdateCheckDate_ = QDateTime::currentDateTimeUtc();
    options_.settings->setValue(lastCheckKey(), *lastUpdateCheckDate_);
    options_.settings->sync();
    Q_EMIT lastUpdateCheckDateChanged();
    if (!answer || answer->status != 200) {
        throw failure(UpdateError::feedFailed);
    }
    std::vector<UpdateFeedItem> items;
    try {
        items = UpdateFeed::decode(answer->body);
    } catch (const DecodingError&) {
        throw failure(UpdateError::feedUnreadable);
    }
    std::optional<UpdateFeedItem> newest = UpdateFeed::newestAbove(items, options_.runningVersion);
    // Only an exact match with the newest version is held back, and only in the background. With
    // 1.4 skipped, a feed whose newest is 1.5 is offered again, and a user's own check offers 1.4
    // too.
    if (newest && check == UpdateCheck::background &&
        options_.settings->value(skippedKey()).toString() == newest->version) {
        co_return std::nullopt;
    }
    co_return newest;
}

// Takes the item by value, since the caller's callback and its copy may be gone while the download
// is suspended.
QCoro::Task<> Updater::install(UpdateFeedItem item, UpdateCheck check) {
    setCanCheck(false);
    downloadCancelled_ = false;
    const QPointer<Updater> self(this);
    userDriver_->showDownloadInitiated([self] {
        if (self) {
            // The flag is set before the requests are cancelled, so that download can tell the
            // user's cancel from a network error when send throws.
            self->downloadCancelled_ = true;
            self->session_.cancelAll();
        }
    });
    std::optional<QString> package;
    try {
        package = co_await download(item);
    } catch (const UpdateFailure& failed) {
        if (self) {
            fail(failed.error, check);
        }
        co_return;
    }
    if (!self) {
        co_return;
    }
    // No package without an exception means the user cancelled, which ends the session without an
    // error.
    if (!package) {
        endSession(check, std::nullopt);
        co_return;
    }
    delegate_.updaterWillInstallUpdate(item);
    if (!options_.open(QUrl::fromLocalFile(*package))) {
        fail(UpdateError::framework(UpdateError::installerUnavailable), check);
        co_return;
    }
    endSession(check, std::nullopt);
}

QCoro::Task<std::optional<QString>> Updater::download(UpdateFeedItem item) {
    HttpRequest request("GET", item.url, 60s);
    request.headers = {{"User-Agent", options_.userAgent.toUtf8()}};
    // The announced length is also the limit. For an item of 5000 bytes, a longer body stops the
    // transfer and one of 4999 fails the size comparison; both are reported as signatureMismatch.
    request.maximumBytes = item.length;
    request.redirects = redirectLimit;
    const QPointer<Updater> self(this);
    request.progress = [self, expected = item.length](qint64 received) {
        if (self) {
            self->userDriver_->showDownloadProgress(received, expected);
        }
    };
    HttpAnswer answer;
    try {
        answer = co_await session_.send(std::move(request));
    } catch (const BodyTooLargeError&) {
        throw failure(UpdateError::signatureMismatch);
    } catch (const HttpError&) {
        if (self && downloadCancelled_) {
            co_return std::nullopt;
        }
        throw failure(UpdateError::downloadFailed);
    }
    if (!self) {
        co_return std::nullopt;
    }
    if (answer.status != 200) {
        throw failure(UpdateError::downloadFailed);
    }
    // Checked before the package is stored or anything else looks at it.
    if (answer.body.size() != item.length || !Ed25519::verify(publicKey_, answer.body, item.signature)) {
        throw failure(UpdateError::signatureMismatch);
    }
    try {
        // Returned from inside the try, so a FileError from the folder or the file becomes
        // downloadFailed instead of leaving the coroutine unhandled.
        co_return storeDownload(answer.body);
    } catch (const FileError&) {
        throw failure(UpdateError::downloadFailed);
    }
}

QString Updater::storeDownload(const QByteArray& package) {
    AtomicFile::createDirectories(options_.downloadFolder, 0700);
    const QByteArray folder = QFile::encodeName(options_.downloadFolder);
    // Sets the mode whatever the folder had before, and unlike a mode given at creation it is not
    // reduced by the umask.
    if (::chmod(folder.constData(), 0700) != 0) {
        throw FileError(options_.downloadFolder, errno);
    }
    // The installer takes the package by its type, which the desktop reads from the name.
    const QString path = QDir(options_.downloadFolder).filePath(QStringLiteral("Corvelle-update.deb"));
    AtomicFile::write(path, package, 0600);
    return path;
}

// The delegate hears of the error at once, but the session ends only when the driver calls back.
// The callback copies the error because the reference may point into an exception that is gone by
// then.
void Updater::fail(const UpdateError& error, UpdateCheck check) {
    delegate_.updaterDidAbortWithError(error);
    const QPointer<Updater> self(this);
    userDriver_->showUpdaterError(error, [self, check, error] {
        if (self) {
            self->endSession(check, error);
        }
    });
}

// Does nothing when no session runs, so a repeated callback cannot report a second finish. The
// delegate is told last, when the flag is already clear and a new check can start from its
// handler.
void Updater::endSession(UpdateCheck check, const std::optional<UpdateError>& error) {
    if (!sessionInProgress_) {
        return;
    }
    userDriver_->dismissUpdateInstallation();
    sessionInProgress_ = false;
    setCanCheck(true);
    delegate_.updaterDidFinishUpdateCycle(check, error);
}

} // namespace corvelle
