/*
 * Turns application paths and URLs into launchable candidates and gathers those that need no usage
 * query. Both ways in end at candidate(), which resolves the path, applies its rejections one
 * after another and looks up a display name only for an entry that has passed them. seed() feeds
 * it the running applications and then the fallback paths, on the calling thread, while
 * defaultWebBrowser() feeds it one URL obtained on a pool thread. Nothing is remembered between
 * calls.
 */
#include "applications/InitialApplications.h"

#include "applications/ApplicationDisplayName.h"
#include "foundation/CorvelleIdentity.h"
#include "settings/LaunchItem.h"

#include <QCoroFuture>
#include <QDir>
#include <QFileInfo>
#include <QPromise>
#include <QThreadPool>

namespace corvelle {

namespace {

// Kept in lower case and without the dot: QFileInfo::suffix() returns no dot, and both comparisons
// lower only the other side.
const QString bundleExtension = QStringLiteral("desktop");

bool isBundlePath(const QString& name) {
    // The dot belongs to the test, so a directory named "mydesktop" is not taken for a bundle
    // while "Tools.Desktop" is.
    return name.toLower().endsWith(u'.' + bundleExtension);
}

} // namespace

QList<QStringList> InitialApplications::fallbackGroups() {
    return {
        {QStringLiteral("/Applications/Safari.app"), QStringLiteral("/System/Applications/Safari.app")},
        {QStringLiteral("/System/Applications/Notes.app")},
        {QStringLiteral("/Applications/Obsidian.app")},
        {QStringLiteral("/Applications/Ghostty.app"),
         QStringLiteral("/System/Applications/Utilities/Terminal.app")},
        {QStringLiteral("/System/Library/CoreServices/Finder.app")},
        {QStringLiteral("/System/Applications/Calendar.app")},
        {QStringLiteral("/Applications/WeChat.app"), QStringLiteral("/System/Applications/Messages.app")},
        {QStringLiteral("/System/Applications/Mail.app")},
        {QStringLiteral("/System/Applications/Preview.app")},
        {QStringLiteral("/System/Applications/TextEdit.app")},
        {QStringLiteral("/System/Applications/System Settings.app")},
    };
}

bool InitialApplications::isTrue(const QVariant& value) {
    // The stored type is examined first because QVariant::toBool() takes a string as true unless
    // it is empty, "0" or "false"; the text "no" would count as true.
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toBool();
    case QMetaType::QString: {
        const QString text = value.toString().toLower();
        return text == QStringLiteral("1") || text == QStringLiteral("true") || text == QStringLiteral("yes");
    }
    default:
        // An invalid QVariant ends here too, so an absent value reads as false.
        return false;
    }
}

std::optional<ApplicationCandidate> InitialApplications::candidate(const Workspace& workspace,
                                                                   const QUrl& url,
                                                                   const std::optional<QDateTime>& lastUsed,
                                                                   const QStringList& preferredLanguages) {
    if (!url.isLocalFile()) {
        return std::nullopt;
    }
    const QString given = url.toLocalFile();
    const QString canonical = QFileInfo(given).canonicalFilePath();
    // canonicalFilePath() is empty for a path that does not exist. The cleaned path then stands
    // in, and the existence test below turns it away.
    const QString path = canonical.isEmpty() ? QDir::cleanPath(given) : canonical;
    const QUrl resolved = QUrl::fromLocalFile(path);
    const QFileInfo file(path);

    // The suffix is that of the resolved path: a link "Mail.desktop" pointing to "/opt/mail" is
    // refused, since its target has no suffix.
    if (file.suffix().toLower() != bundleExtension || !file.exists()) {
        return std::nullopt;
    }
    const std::optional<Bundle> bundle = workspace.bundle(resolved);
    if (!bundle || !bundle->executableURL) {
        return std::nullopt;
    }
    const QFileInfo executable(bundle->executableURL->toLocalFile());
    // isFile() is needed beside isExecutable(), because a directory usually carries the execute
    // permission as well.
    if (!executable.isFile() || !executable.isExecutable()) {
        return std::nullopt;
    }
    const QStringList components = path.split(u'/', Qt::SkipEmptyParts);
    // Whole path components are compared, so "/home/u/.Trash/X.desktop" is refused but a folder
    // named ".Trash-old" does not match.
    if (components.contains(QStringLiteral(".Trash")) || components.contains(QStringLiteral(".Trashes"))) {
        return std::nullopt;
    }
    // The last component is the entry itself, which has the extension by now; testing it as well
    // would reject every entry.
    const QStringList parentComponents = components.mid(0, components.size() - 1);
    if (std::any_of(parentComponents.begin(), parentComponents.end(), isBundlePath)) {
        return std::nullopt;
    }
    if (isTrue(bundle->information.value(QStringLiteral("LSUIElement"))) ||
        isTrue(bundle->information.value(QStringLiteral("LSBackgroundOnly")))) {
        return std::nullopt;
    }
    if (bundle->bundleIdentifier == CorvelleIdentity::bundleIdentifier()) {
        return std::nullopt;
    }
    // completeBaseName() drops only the last suffix: "org.example.Editor.desktop" without a
    // localized name becomes "org.example.Editor".
    const QString name = ApplicationDisplayName::localizedName(workspace, resolved, preferredLanguages)
                             .value_or(file.completeBaseName());
    return ApplicationCandidate(LaunchItem{name, path, LaunchItem::Kind::application},
                                bundle->bundleIdentifier, lastUsed, std::nullopt, true, 0);
}

ApplicationSeed InitialApplications::seed(const Workspace& workspace, const QStringList& preferredLanguages,
                                          const QList<QStringList>& groups) {
    ApplicationSeed seed;
    for (const RunningApplication& application : workspace.runningApplications()) {
        if (application.activationPolicy != ActivationPolicy::regular || !application.bundleURL) {
            continue;
        }
        std::optional<ApplicationCandidate> found =
            candidate(workspace, *application.bundleURL, std::nullopt, preferredLanguages);
        if (!found) {
            continue;
        }
        // candidate() sees only the bundle, not the process, so the launch date is filled in
        // afterwards.
        found->launchDate = application.launchDate;
        seed.running.append(*found);
    }
    for (const QStringList& group : groups) {
        for (const QString& path : group) {
            if (std::optional<ApplicationCandidate> found =
                    candidate(workspace, QUrl::fromLocalFile(path), std::nullopt, preferredLanguages)) {
                seed.fallback.append(*found);
                break;
            }
        }
    }
    return seed;
}

// The parameters are taken by value because the coroutine still needs them after it has been
// suspended; references could dangle by then.
QCoro::Task<std::optional<ApplicationCandidate>>
InitialApplications::defaultWebBrowser(std::shared_ptr<const Workspace> workspace,
                                       QStringList preferredLanguages) {
    // The pool takes a copyable callable and QPromise can only be moved, hence the shared pointer.
    auto promise = std::make_shared<QPromise<std::optional<QUrl>>>();
    const QFuture<std::optional<QUrl>> answer = promise->future();
    promise->start();
    // The task holds its own reference to the workspace, which therefore stays alive even if the
    // coroutine is destroyed before the answer comes.
    QThreadPool::globalInstance()->start([promise, workspace] {
        promise->addResult(workspace->defaultWebBrowser());
        promise->finish();
    });
    const std::optional<QUrl> browser = co_await answer;
    if (!browser) {
        co_return std::nullopt;
    }
    // Only the lookup runs in the pool; the file checks of candidate() run after the await, on the
    // thread that resumed the coroutine.
    co_return candidate(*workspace, *browser, std::nullopt, preferredLanguages);
}

} // namespace corvelle
