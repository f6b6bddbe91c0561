#pragma once

#include "Bundle.h"
#include "RunningApplication.h"

#include <QDateTime>
#include <QIcon>
#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace corvelle {

// One application as the system's record of use knows it.
struct ApplicationUsage {
    QString path;
    std::optional<QDateTime> lastUsed;
    qint64 useCount = 0;

    bool operator==(const ApplicationUsage&) const = default;
};

// The desktop's applications, files and windows. Used on the GUI thread, except bundle() and
// applicationUsage(), which only read files, and defaultWebBrowser(), which waits for the desktop: these may
// be called from any thread.
class Workspace {
public:
    // Called on the GUI thread with none on success, else a text for the user.
    using OpenCompletion = std::function<void(const std::optional<QString>& error)>;

    virtual ~Workspace() = default;

    // Brings the application of the bundle to the front: activates its window when it has one, else launches
    // it. Never starts a second instance.
    virtual void openApplication(const QUrl& bundleURL, OpenCompletion completion) = 0;
    // Opens a folder, a web page or a new e-mail with its default handler; false when the request was
    // refused. Only file, http, https and mailto URLs are handed on.
    virtual bool open(const QUrl& url) = 0;
    // Shows the file selected in the file manager, else opens its folder.
    virtual void revealFile(const QString& path) = 0;

    virtual std::optional<RunningApplication> frontmostApplication() const = 0;
    virtual bool isHidden(const RunningApplication& application) const = 0;
    virtual bool isTerminated(const RunningApplication& application) const = 0;
    // Asks the application to hide its windows; false when it cannot.
    virtual bool hide(const RunningApplication& application) = 0;
    // The running applications that have a window or a bundle, in the order the desktop lists them.
    virtual QList<RunningApplication> runningApplications() const = 0;

    // The bundle at a file URL; none when no bundle can be opened there.
    virtual std::optional<Bundle> bundle(const QUrl& url) const = 0;
    // The icon of a file: an application's own icon, else the icon of the file's type.
    virtual QIcon icon(const QString& path) const = 0;
    // The bundle URL of the application that opens web pages. The desktop may take seconds to answer, so the
    // GUI thread never asks.
    virtual std::optional<QUrl> defaultWebBrowser() const = 0;
    // The applications with their last use and use count, most recently used first; with includeUnused the
    // applications never used follow, by path.
    virtual QList<ApplicationUsage> applicationUsage(bool includeUnused) const = 0;
};

} // namespace corvelle
