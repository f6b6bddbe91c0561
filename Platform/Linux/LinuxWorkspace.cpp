#include "LinuxWorkspace.h"

#include "FileIcons.h"
#include "RecentlyUsedFile.h"
#include "foundation/ProcessIdentity.h"
#include "foundation/RegularFile.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <memory>
#include <unistd.h>

namespace corvelle {

namespace {

// xdg-settings asks the desktop; a desktop that does not answer must not hold up the caller for long.
constexpr int settingsTimeoutMilliseconds = 2000;

QString launchFailedText() {
    return QStringLiteral("系统未能启动这个应用。");
}

QString launcherMissingText() {
    return QStringLiteral("找不到启动应用所需的 gio 程序。");
}

QString invalidBundleText() {
    return QStringLiteral("应用的位置无效。");
}

QString canonicalPath(const QString& path) {
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? path : canonical;
}

QString processExecutable(qint64 pid) {
    if (pid <= 0) {
        return {};
    }
    const QByteArray link = "/proc/" + QByteArray::number(pid) + "/exe";
    QByteArray target(4096, Qt::Uninitialized);
    const ssize_t length = ::readlink(link.constData(), target.data(), static_cast<size_t>(target.size()));
    if (length <= 0 || length >= target.size()) {
        return {};
    }
    target.truncate(length);
    return QFile::decodeName(target);
}

// The start of a process: its start in clock ticks after boot plus the boot time.
std::optional<QDateTime> processStartTime(qint64 pid) {
    const std::optional<std::uint64_t> ticks = ProcessIdentity::startTime(pid);
    const std::optional<QByteArray> systemStat = RegularFile::read(QStringLiteral("/proc/stat"));
    if (!ticks || !systemStat) {
        return std::nullopt;
    }
    std::optional<qint64> bootTime;
    for (const QByteArray& line : systemStat->split('\n')) {
        if (line.startsWith("btime ")) {
            bool ok = false;
            const qint64 value = line.mid(6).trimmed().toLongLong(&ok);
            if (ok) {
                bootTime = value;
            }
        }
    }
    const long ticksPerSecond = ::sysconf(_SC_CLK_TCK);
    if (!bootTime || ticksPerSecond <= 0) {
        return std::nullopt;
    }
    return QDateTime::fromMSecsSinceEpoch(
        *bootTime * 1000 + static_cast<qint64>(*ticks) * 1000 / ticksPerSecond, Qt::UTC);
}

bool processExists(qint64 pid) {
    return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

} // namespace

LinuxWorkspace::LinuxWorkspace() : followsApplication_(true) {}

LinuxWorkspace::LinuxWorkspace(xcb_connection_t* connection) : connection_(connection) {}

X11Windows& LinuxWorkspace::windows() const {
    xcb_connection_t* connection = followsApplication_ ? X11Windows::applicationConnection() : connection_;
    if (!windows_ || windows_->connection() != connection) {
        windows_ = std::make_unique<X11Windows>(connection);
    }
    return *windows_;
}

const DesktopEntryIndex& LinuxWorkspace::index() const {
    QList<QPair<QString, QDateTime>> stamps;
    for (const QString& folder : DesktopEntryIndex::folders()) {
        stamps.append({folder, QFileInfo(folder).lastModified()});
    }
    if (!index_ || stamps != indexStamps_) {
        QStringList folders;
        for (const auto& stamp : stamps) {
            folders.append(stamp.first);
        }
        index_ = DesktopEntryIndex::scan(folders);
        indexStamps_ = stamps;
    }
    return *index_;
}

QList<LinuxWorkspace::Group> LinuxWorkspace::groups() const {
    QList<Group> result;
    const QList<X11Windows::Window> all = windows().windows();
    if (all.isEmpty()) {
        return result;
    }
    const DesktopEntryIndex& entries = index();
    QHash<QString, qsizetype> positions;
    for (const X11Windows::Window& window : all) {
        const DesktopEntryIndex::Entry* entry = entries.forWindow(
            window.instance, window.windowClass, processExecutable(window.processIdentifier));
        const QString key = entry ? QStringLiteral("entry:") + entry->path
                            : window.processIdentifier > 0
                                ? QStringLiteral("pid:%1").arg(window.processIdentifier)
                                : QStringLiteral("window:%1").arg(window.id);
        auto position = positions.constFind(key);
        if (position == positions.constEnd()) {
            Group group;
            group.application.processIdentifier = window.processIdentifier;
            group.application.launchDate = processStartTime(window.processIdentifier);
            if (entry) {
                group.application.bundleIdentifier = DesktopEntryIndex::bundleIdentifier(entry->id);
                group.application.bundleURL = QUrl::fromLocalFile(entry->path);
            }
            // Entries that keep out of menus, and programs whose windows all keep out of the taskbar, are not
            // ordinary applications.
            group.application.activationPolicy =
                entry && !entry->entry.isShown() ? ActivationPolicy::accessory : ActivationPolicy::regular;
            position = positions.insert(key, result.size());
            result.append(group);
        }
        result[*position].windows.append(window);
    }
    for (Group& group : result) {
        if (std::all_of(group.windows.begin(), group.windows.end(),
                        [](const X11Windows::Window& window) { return window.skipsTaskbar; })) {
            group.application.activationPolicy = ActivationPolicy::accessory;
        }
    }
    return result;
}

std::optional<LinuxWorkspace::Group> LinuxWorkspace::groupOf(const RunningApplication& application) const {
    const QList<Group> all = groups();
    for (const Group& group : all) {
        const bool same =
            application.bundleURL
                ? group.application.bundleURL && canonicalPath(group.application.bundleURL->toLocalFile()) ==
                                                     canonicalPath(application.bundleURL->toLocalFile())
                : !group.application.bundleURL &&
                      group.application.processIdentifier == application.processIdentifier;
        if (same) {
            return group;
        }
    }
    return std::nullopt;
}

void LinuxWorkspace::openApplication(const QUrl& bundleURL, OpenCompletion completion) {
    const auto finish = [completion](const std::optional<QString>& error) {
        QTimer::singleShot(0, [completion, error] { completion(error); });
    };
    if (!bundleURL.isLocalFile()) {
        finish(invalidBundleText());
        return;
    }
    const QString path = bundleURL.toLocalFile();
    RunningApplication wanted;
    wanted.bundleURL = bundleURL;
    if (const std::optional<Group> group = groupOf(wanted); group && !group->windows.isEmpty()) {
        if (windows().activate(group->windows.back().id)) {
            finish(std::nullopt);
            return;
        }
    }
    auto* process = new QProcess;
    process->setProgram(QStringLiteral("gio"));
    process->setArguments({QStringLiteral("launch"), path});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::finished, process,
                     [process, completion](int exitCode, QProcess::ExitStatus status) {
                         completion(status == QProcess::NormalExit && exitCode == 0
                                        ? std::nullopt
                                        : std::optional<QString>(launchFailedText()));
                         process->deleteLater();
                     });
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process, completion](QProcess::ProcessError error) {
                         if (error == QProcess::FailedToStart) {
                             completion(launcherMissingText());
                             process->deleteLater();
                         }
                     });
    process->start();
}

bool LinuxWorkspace::open(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QStringLiteral("file") && scheme != QStringLiteral("http") &&
                           scheme != QStringLiteral("https") && scheme != QStringLiteral("mailto"))) {
        return false;
    }
    // A URL, never a bare path, so the argument cannot be read as an option.
    return QProcess::startDetached(QStringLiteral("xdg-open"), {url.toString(QUrl::FullyEncoded)});
}

void LinuxWorkspace::revealFile(const QString& path) {
    const QUrl file = QUrl::fromLocalFile(path);
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{file.toString(QUrl::FullyEncoded)} << QString();
    // Asked without waiting: a file manager that takes its time must not hold up the window.
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [this, folder = QUrl::fromLocalFile(QFileInfo(path).absolutePath())](
                         QDBusPendingCallWatcher* finished) {
                         if (finished->isError()) {
                             open(folder);
                         }
                         finished->deleteLater();
                     });
}

std::optional<RunningApplication> LinuxWorkspace::frontmostApplication() const {
    const std::optional<std::uint32_t> active = windows().activeWindow();
    if (!active) {
        return std::nullopt;
    }
    const QList<Group> all = groups();
    for (const Group& group : all) {
        for (const X11Windows::Window& window : group.windows) {
            if (window.id == *active) {
                return group.application;
            }
        }
    }
    return std::nullopt;
}

bool LinuxWorkspace::isHidden(const RunningApplication& application) const {
    const std::optional<Group> group = groupOf(application);
    return group && std::all_of(group->windows.begin(), group->windows.end(),
                                [](const X11Windows::Window& window) { return window.hidden; });
}

bool LinuxWorkspace::isTerminated(const RunningApplication& application) const {
    return !groupOf(application) && !processExists(application.processIdentifier);
}

bool LinuxWorkspace::hide(const RunningApplication& application) {
    const std::optional<Group> group = groupOf(application);
    if (!group) {
        return false;
    }
    bool asked = false;
    for (const X11Windows::Window& window : group->windows) {
        if (!window.hidden) {
            asked = windows().iconify(window.id) || asked;
        }
    }
    return asked;
}

QList<RunningApplication> LinuxWorkspace::runningApplications() const {
    QList<RunningApplication> result;
    for (const Group& group : groups()) {
        result.append(group.application);
    }
    return result;
}

std::optional<Bundle> LinuxWorkspace::bundle(const QUrl& url) const {
    return DesktopEntryIndex::bundleAt(url);
}

QIcon LinuxWorkspace::icon(const QString& path) const {
    return FileIcons::icon(path);
}

std::optional<QUrl> LinuxWorkspace::defaultWebBrowser() const {
    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(QStringLiteral("xdg-settings"),
                  {QStringLiteral("get"), QStringLiteral("default-web-browser")});
    if (!process.waitForFinished(settingsTimeoutMilliseconds)) {
        process.kill();
        process.waitForFinished();
        return std::nullopt;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        return std::nullopt;
    }
    const QString id = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    if (!id.endsWith(QStringLiteral(".desktop")) || id.contains(u'/')) {
        return std::nullopt;
    }
    // Off the GUI thread: an index of its own rather than the one the GUI thread keeps.
    const DesktopEntryIndex entries = DesktopEntryIndex::scan();
    const DesktopEntryIndex::Entry* entry = entries.find(id);
    if (!entry) {
        return std::nullopt;
    }
    return QUrl::fromLocalFile(entry->path);
}

QList<ApplicationUsage> LinuxWorkspace::applicationUsage(bool includeUnused) const {
    return RecentlyUsedFile::read(includeUnused);
}

} // namespace corvelle
