/*
 * Plays the desktop's part in launching, activating, hiding and opening, using lists held in
 * memory. Opening an application consults the scripted launch errors, then the running list, and
 * updates the running, hidden and front state that the query methods answer from. Successful
 * requests pass through record(), which keeps them in order and, given a state folder, appends
 * them to a file. Bundles, icons and usage are delegated to the Linux classes.
 */
#include "SimulatedWorkspace.h"

#include "Linux/DesktopEntryIndex.h"
#include "Linux/FileIcons.h"
#include "Linux/RecentlyUsedFile.h"
#include "SimulatedStateFile.h"
#include "foundation/Json.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace corvelle {

namespace {

// Launch errors and running applications are matched by this form, so a symbolic link and its
// target count as the same bundle. canonicalFilePath() is empty for a path that does not exist;
// such a path is only tidied, "/a/../b" becoming "/b".
QString canonicalPath(const QString& path) {
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(path) : canonical;
}

} // namespace

SimulatedWorkspace::SimulatedWorkspace(QString stateFolder) : stateFolder_(std::move(stateFolder)) {}

// Leaves the front and hidden identifiers alone: one hidden earlier is still hidden if it appears
// in the new list.
void SimulatedWorkspace::setRunningApplications(const QList<RunningApplication>& applications) {
    running_ = applications;
}

void SimulatedWorkspace::setFrontmostApplication(std::optional<qint64> processIdentifier) {
    frontmost_ = processIdentifier;
}

void SimulatedWorkspace::setHidden(qint64 processIdentifier, bool hidden) {
    if (hidden) {
        hidden_.insert(processIdentifier);
    } else {
        hidden_.remove(processIdentifier);
    }
}

void SimulatedWorkspace::setHideRefused(bool refused) {
    hideRefused_ = refused;
}

void SimulatedWorkspace::setDefaultWebBrowser(const std::optional<QUrl>& bundleURL) {
    const QMutexLocker lock(&defaultWebBrowserMutex_);
    defaultWebBrowser_ = bundleURL;
}

void SimulatedWorkspace::setLaunchError(const QString& bundlePath, const QString& text) {
    launchErrors_.insert(canonicalPath(bundlePath), text);
}

void SimulatedWorkspace::setOpenRefused(const QUrl& url) {
    refusedURLs_.insert(url);
}

// The event is kept in memory even without a state folder. Each object ends with a newline, which
// is what separates the events in the file.
void SimulatedWorkspace::record(const QString& action, const QString& target) {
    events_.append({action, target});
    if (stateFolder_.isEmpty()) {
        return;
    }
    Json::Writer line;
    line.beginObject();
    line.key("action").string(action);
    line.key("target").string(target);
    line.endObject();
    SimulatedStateFile(stateFolder_, eventsFileName()).append(line.take() + '\n');
}

void SimulatedWorkspace::openApplication(const QUrl& bundleURL, OpenCompletion completion) {
    const QString path = canonicalPath(bundleURL.toLocalFile());
    std::optional<QString> error;
    // A scripted error wins even over a running application: nothing is recorded and no state
    // changes, and the completion receives the text.
    if (const auto found = launchErrors_.constFind(path); found != launchErrors_.constEnd()) {
        error = *found;
    } else {
        const auto running =
            std::find_if(running_.begin(), running_.end(), [&path](const RunningApplication& a) {
                return a.bundleURL && canonicalPath(a.bundleURL->toLocalFile()) == path;
            });
        if (running != running_.end()) {
            record(QStringLiteral("activate"), path);
            // Activating also unhides, so the application that comes to the front is not left
            // marked as hidden.
            hidden_.remove(running->processIdentifier);
            frontmost_ = running->processIdentifier;
        } else {
            record(QStringLiteral("launch"), path);
            RunningApplication launched;
            // Identifiers count up from 10000 and are not handed out twice by this object, so
            // launching A and then B gives 10000 and 10001.
            launched.processIdentifier = nextProcessIdentifier_++;
            launched.bundleURL = QUrl::fromLocalFile(path);
            // Without a bundle at the path the application still counts as launched, and its
            // bundleIdentifier keeps its default.
            if (const std::optional<Bundle> opened = bundle(launched.bundleURL.value())) {
                launched.bundleIdentifier = opened->bundleIdentifier;
            }
            launched.launchDate = QDateTime::currentDateTimeUtc();
            running_.append(launched);
            frontmost_ = launched.processIdentifier;
        }
    }
    // The desktop answers later, as a real launch does.
    QTimer::singleShot(0, [completion = std::move(completion), error] { completion(error); });
}

bool SimulatedWorkspace::open(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    const bool acceptable =
        url.isValid() && (scheme == QStringLiteral("file") || scheme == QStringLiteral("http") ||
                          scheme == QStringLiteral("https") || scheme == QStringLiteral("mailto"));
    // A refused URL must equal the requested one as a QUrl. Refusals, like unaccepted schemes such
    // as "ftp", return false and leave no event.
    if (!acceptable || refusedURLs_.contains(url)) {
        return false;
    }
    record(QStringLiteral("open"), url.toString(QUrl::FullyEncoded));
    return true;
}

void SimulatedWorkspace::revealFile(const QString& path) {
    record(QStringLiteral("reveal"), path);
}

std::optional<RunningApplication> SimulatedWorkspace::frontmostApplication() const {
    if (!frontmost_) {
        return std::nullopt;
    }
    // The front identifier may outlive its application, for example after the running list is
    // replaced, so it is looked up on each call.
    const auto found = std::find_if(running_.begin(), running_.end(), [this](const RunningApplication& a) {
        return a.processIdentifier == *frontmost_;
    });
    if (found == running_.end()) {
        return std::nullopt;
    }
    return *found;
}

bool SimulatedWorkspace::isHidden(const RunningApplication& application) const {
    return hidden_.contains(application.processIdentifier);
}

// Being absent from the running list is all that termination means here.
bool SimulatedWorkspace::isTerminated(const RunningApplication& application) const {
    return std::none_of(running_.begin(), running_.end(), [&application](const RunningApplication& a) {
        return a.processIdentifier == application.processIdentifier;
    });
}

bool SimulatedWorkspace::hide(const RunningApplication& application) {
    // An application that is not running cannot be hidden; neither refusal leaves an event.
    if (hideRefused_ || isTerminated(application)) {
        return false;
    }
    hidden_.insert(application.processIdentifier);
    // Hiding the front application leaves no front one, as no other is chosen in its place. With
    // 10000 in front, hiding it makes frontmostApplication() answer none until another is opened
    // or set.
    if (frontmost_ == application.processIdentifier) {
        frontmost_.reset();
    }
    // An application without a bundle URL is recorded by its process identifier, so the target can
    // be a number such as "10000".
    record(QStringLiteral("hide"), application.bundleURL ? application.bundleURL->toLocalFile()
                                                         : QString::number(application.processIdentifier));
    return true;
}

QList<RunningApplication> SimulatedWorkspace::runningApplications() const {
    return running_;
}

std::optional<Bundle> SimulatedWorkspace::bundle(const QUrl& url) const {
    return DesktopEntryIndex::bundleAt(url);
}

QIcon SimulatedWorkspace::icon(const QString& path) const {
    return FileIcons::icon(path);
}

std::optional<QUrl> SimulatedWorkspace::defaultWebBrowser() const {
    // The lock covers the copy made for the return value, so a setter on another thread cannot
    // change the URL while it is being copied.
    const QMutexLocker lock(&defaultWebBrowserMutex_);
    return defaultWebBrowser_;
}

QList<ApplicationUsage> SimulatedWorkspace::applicationUsage(bool includeUnused) const {
    return RecentlyUsedFile::read(includeUnused);
}

} // namespace corvelle
