#pragma once

#include "DesktopEntryIndex.h"
#include "Workspace.h"
#include "X11Windows.h"

#include <QDateTime>
#include <QList>
#include <QPair>

#include <memory>
#include <optional>

namespace corvelle {

// The workspace of a Linux desktop: applications are freedesktop entries, launched with "gio launch"; folders
// and pages go to "xdg-open"; windows are those of the X11 session (none elsewhere), each belonging to the
// entry whose WM_CLASS or executable it shows.
class LinuxWorkspace : public Workspace {
public:
    // Windows of this process's GUI session, looked up when they are needed (none before the GUI starts or
    // when it does not run on X11).
    LinuxWorkspace();
    // Windows of the given connection; none without one.
    explicit LinuxWorkspace(xcb_connection_t* connection);

    void openApplication(const QUrl& bundleURL, OpenCompletion completion) override;
    bool open(const QUrl& url) override;
    void revealFile(const QString& path) override;

    std::optional<RunningApplication> frontmostApplication() const override;
    bool isHidden(const RunningApplication& application) const override;
    bool isTerminated(const RunningApplication& application) const override;
    bool hide(const RunningApplication& application) override;
    QList<RunningApplication> runningApplications() const override;

    std::optional<Bundle> bundle(const QUrl& url) const override;
    QIcon icon(const QString& path) const override;
    std::optional<QUrl> defaultWebBrowser() const override;
    QList<ApplicationUsage> applicationUsage(bool includeUnused) const override;

private:
    struct Group {
        RunningApplication application;
        // Bottom to top of the stacking order.
        QList<X11Windows::Window> windows;
    };

    QList<Group> groups() const;
    std::optional<Group> groupOf(const RunningApplication& application) const;
    const DesktopEntryIndex& index() const;
    X11Windows& windows() const;

    bool followsApplication_ = false;
    xcb_connection_t* connection_ = nullptr;
    mutable std::unique_ptr<X11Windows> windows_;
    mutable std::optional<DesktopEntryIndex> index_;
    mutable QList<QPair<QString, QDateTime>> indexStamps_;
};

} // namespace corvelle
