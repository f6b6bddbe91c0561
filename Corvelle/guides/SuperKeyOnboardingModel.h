#pragma once

#include "guides/SuperKeyGuideContent.h"
#include "kit/RepeatingTimer.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace corvelle {

class AccessibilityTrust;
class Store;
class Workspace;

// The state and operations of the hyper-key guide. It explains the hyper key, prompts for the permission and
// opens the system's settings, then waits by itself (every half second and whenever the program becomes
// active) and finishes as soon as the permission arrives. It never closes its sheet: it reports through the
// presenter's actions, and the presenter's state takes the sheet away. In review it can be read and closed,
// but never prompts and never finishes.
class SuperKeyOnboardingModel : public QObject {
    Q_OBJECT

public:
    struct Actions {
        // The guide finished with the permission present.
        std::function<void()> onEnable;
        // The user left the guide without the hyper key.
        std::function<void()> onCancel;
        // Called after the guide switched to the ordinary chord.
        std::function<void()> onUseOrdinaryShortcut;
    };

    // What the guide asks of the desktop.
    struct System {
        // Prompts for the permission and opens its settings.
        AccessibilityTrust& trust;
        // Reveals the program in the file manager, and gives its icon when our own cannot be read.
        Workspace& workspace;
        // Where the system has no settings for the permission: the program's own explanation.
        std::function<void()> explainPermission = {};
        RepeatingTimerFactory timers = RepeatingTimer::start;
    };

    static constexpr double pollInterval = 0.5;

    SuperKeyOnboardingModel(Store& store, bool reviewOnly, Actions actions, System system,
                            QObject* parent = nullptr);
    ~SuperKeyOnboardingModel() override;

    const Workspace& workspace() const { return system_.workspace; }
    bool reviewOnly() const { return reviewOnly_; }
    bool requestedPermission() const { return requestedPermission_; }
    bool permissionGranted() const { return permissionGranted_; }
    bool showingHelp() const { return showingHelp_; }
    bool checkedPermission() const { return checkedPermission_; }
    bool isPresented() const { return isPresented_; }

    // The texts that follow the hyper-key settings and the system.
    SuperKeyGuideContent content() const;
    QString title() const { return SuperKeyGuideContent::authorizationTitle(permissionGranted_); }
    // The actions bar outside review: the secondary and the primary button.
    QString secondaryTitle() const;
    QString primaryTitle() const;

    // The sheet came on screen, or left it.
    void appear();
    void disappear();

    // The actions bar outside review.
    void secondaryAction();
    void primaryAction();
    // The help link of the authorization pane, and the way back.
    void openHelp();
    void closeHelp();
    // Esc: leaves the help pane, else cancels.
    void exitCommand();
    // "完成" in review.
    void cancel();
    // The buttons inside the help topics.
    void openPermissionSettings();
    void locateApplication();

Q_SIGNALS:
    void changed();

private:
    void checkPermission();
    void enableSuperKey();
    void finishEnabling();
    void update(const std::function<void()>& change);

    Store& store_;
    bool reviewOnly_;
    Actions actions_;
    System system_;
    bool requestedPermission_ = false;
    bool permissionGranted_;
    bool showingHelp_ = false;
    bool checkedPermission_ = false;
    bool isPresented_ = true;
    std::unique_ptr<RepeatingTimer> permissionTimer_;
};

} // namespace corvelle
