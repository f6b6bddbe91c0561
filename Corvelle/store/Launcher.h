#pragma once

#include "RunningApplication.h"
#include "Workspace.h"
#include "settings/Configuration.h"
#include "settings/LaunchItem.h"
#include "store/LaunchItemIcon.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace corvelle {

class AnalyticsService;

// Where a launch request comes from: the wheel (or the status menu), or an application shortcut.
enum class LaunchSource { wheel, applicationShortcut };

// Opens launch items through the workspace, or hides the application in front, and names and pictures them
// for the views. What was opened is counted in the analytics; what failed is told to the user in a message.
// Lives on the GUI thread.
class Launcher : public QObject {
    Q_OBJECT

public:
    // What the launcher asks of its owner: the configuration in force and where messages go.
    struct Hosts {
        std::function<const Configuration&()> configuration;
        std::function<void(const QString& message)> showMessage;
    };

    // The analytics service outlives the launcher.
    Launcher(std::shared_ptr<Workspace> workspace, AnalyticsService& analytics,
             QStringList preferredLanguages, Hosts hosts, QObject* parent = nullptr);

    // Opens the item, or hides its application when that is in front and hiding applies. The wheel passes the
    // application that was in front before it appeared; none asks the workspace now.
    void launch(const LaunchItem& item, LaunchSource source,
                const std::optional<RunningApplication>& frontmostApplication = std::nullopt);
    QString displayName(const LaunchItem& item);
    // The "plus" symbol without an item; looked up once per target otherwise.
    LaunchItemIcon icon(const std::optional<LaunchItem>& item);
    // The application's name is looked up again on its next use.
    void forgetName(const QString& target) { applicationNames_.remove(target); }

private:
    void openApplication(const QUrl& url, const QString& name, LaunchSource source,
                         const std::optional<RunningApplication>& frontmostApplication);

    std::shared_ptr<Workspace> workspace_;
    AnalyticsService& analytics_;
    QStringList preferredLanguages_;
    Hosts hosts_;
    QHash<QString, LaunchItemIcon> icons_;
    QHash<QString, QString> applicationNames_;
};

} // namespace corvelle
