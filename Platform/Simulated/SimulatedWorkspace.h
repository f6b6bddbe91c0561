#pragma once

#include "Workspace.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QSet>
#include <QString>

#include <optional>

namespace corvelle {

// A workspace the tests script: running applications, the front one, the default browser, refusals and launch
// failures are set by the test; what the program asks of it is recorded. Bundles, icons and the record of use
// come from the entry files of the XDG folders, as on the Linux desktop.
//
// With a state folder every recorded event is also appended, as one JSON object per line
// ({"action": "launch" | "activate" | "open" | "reveal" | "hide", "target": path or URL}), to
// "workspace-events.jsonl" in that folder, so a test can follow a program that runs in another process.
class SimulatedWorkspace : public Workspace {
public:
    struct Event {
        QString action;
        QString target;

        bool operator==(const Event&) const = default;
    };

    explicit SimulatedWorkspace(QString stateFolder = {});

    static QString eventsFileName() { return QStringLiteral("workspace-events.jsonl"); }

    void setRunningApplications(const QList<RunningApplication>& applications);
    // The front application by process identifier; none, or one that is not running, means no front one.
    void setFrontmostApplication(std::optional<qint64> processIdentifier);
    void setHidden(qint64 processIdentifier, bool hidden);
    void setHideRefused(bool refused);
    void setDefaultWebBrowser(const std::optional<QUrl>& bundleURL);
    // Opening the application of this bundle fails with the text.
    void setLaunchError(const QString& bundlePath, const QString& text);
    void setOpenRefused(const QUrl& url);

    const QList<Event>& events() const { return events_; }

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
    void record(const QString& action, const QString& target);

    QString stateFolder_;
    QList<RunningApplication> running_;
    std::optional<qint64> frontmost_;
    QSet<qint64> hidden_;
    bool hideRefused_ = false;
    // Read from a thread of Qt's pool.
    mutable QMutex defaultWebBrowserMutex_;
    std::optional<QUrl> defaultWebBrowser_;
    QHash<QString, QString> launchErrors_;
    QSet<QUrl> refusedURLs_;
    QList<Event> events_;
    qint64 nextProcessIdentifier_ = 10000;
};

} // namespace corvelle
