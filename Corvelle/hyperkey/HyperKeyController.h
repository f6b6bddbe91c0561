#pragma once

#include "EventTap.h"
#include "hyperkey/HyperKeyConfiguration.h"
#include "hyperkey/HyperKeyEventFilter.h"
#include "hyperkey/HyperKeyMappingLease.h"
#include "hyperkey/HyperKeySession.h"
#include "keys/KeyChord.h"
#include "kit/OneShotTimer.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace corvelle {

class AccessibilityTrust;
class InputState;
class KeyboardServices;
class OriginalKeyReplay;
class SystemEvents;
struct Platform;

// The long-lived service behind the hyper key: decides again and again whether the key may run, brings the
// session tap, the key-mapping lease and the key replay up and down, and publishes its state for the windows.
// Its event filter sees every keyboard and pointer event of the session while the key runs. Main thread only.
class HyperKeyController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isActive READ isActive NOTIFY isActiveChanged)
    Q_PROPERTY(bool needsPermission READ needsPermission NOTIFY needsPermissionChanged)
    Q_PROPERTY(QString status READ status NOTIFY statusChanged)
    Q_PROPERTY(std::optional<QString> recoveryIssue READ recoveryIssue NOTIFY recoveryIssueChanged)

public:
    // Takes the lease for a journal folder; the program's own starts a watchdog.
    using LeaseFactory = std::function<std::unique_ptr<HyperKeyMappingLease>(const QString& directory)>;

    // What the controller works with; made from the platform with the program's own defaults, each of which
    // a test may replace.
    struct Services {
        explicit Services(Platform& platform);

        EventTap* eventTap;
        AccessibilityTrust* trust;
        InputState* input;
        KeyboardServices* keyboards;
        SystemEvents* systemEvents;
        // The folder of the lease journals.
        QString leaseDirectory;
        LeaseFactory makeLease;
        // Seconds of uptime.
        std::function<double()> uptime;
        // Timers of the key replay.
        OneShotTimerFactory startTimer;
    };

    // The platform's services must outlive the controller: going away, it still puts the keyboards back and
    // releases a replayed key.
    explicit HyperKeyController(Platform& platform, QObject* parent = nullptr);
    explicit HyperKeyController(Services services, QObject* parent = nullptr);
    ~HyperKeyController() override;

    // The session tap and the mapping lease are running.
    bool isActive() const { return isActive_; }
    // The Accessibility permission is missing.
    bool needsPermission() const { return needsPermission_; }
    QString status() const { return status_; }
    // An unfinished restoration of the keyboard mapping.
    std::optional<QString> recoveryIssue() const { return recoveryIssue_; }

    // Set by the wheel controller.
    std::function<void()> onStateChange;
    std::function<void()> onCancelWheel;
    std::function<void(std::uint16_t code, bool down)> onWheelArrow;
    // True when the chord was taken as a hyper application shortcut.
    std::function<bool(const KeyChord& chord, bool isRepeat)> onApplicationShortcut;
    std::function<bool()> wheelIsVisible = [] { return false; };

    // The wheel's cancel key while the cancellation mode is "key", none otherwise.
    std::optional<std::uint16_t> cancelKeyCode() const { return filter_.cancelKeyCode(); }
    void setCancelKeyCode(std::optional<std::uint16_t> code) { filter_.setCancelKeyCode(code); }

    const HyperKeySession& session() const { return filter_.session(); }
    bool isHeld() const { return session().isHeld(); }
    bool wheelRequested() const { return session().isHeld() && session().wheelRequested(); }
    // Seconds between health checks; none while no timer runs.
    std::optional<double> healthInterval() const;

    // allowed: the wheel may run; recording: a chord recorder runs; allowHyperKeyRecording: it records hyper
    // companion keys, during which the key keeps running.
    void configure(const HyperKeyConfiguration& configuration, bool allowed, bool recording,
                   bool allowHyperKeyRecording);
    void cancelWheel();
    void usedWheel();
    // Tries to start at once, after the user granted the permission or asked to check again.
    void recheck();
    void suspendForUpdate();
    void resumeAfterUpdate();
    void stop();
    // Final: nothing starts the key afterwards.
    void shutdown();

    // The filter of the session tap; QObject's event filter stays visible beside it.
    HyperKeyEventFilter& eventFilter() { return filter_; }
    using QObject::eventFilter;

public Q_SLOTS:
    // Decides again whether the key may run and brings it up or down; the health timer's action.
    void maintain();
    void willSleep();
    void didWake();
    void sessionResigned();
    void sessionReturned();

Q_SIGNALS:
    void isActiveChanged();
    void needsPermissionChanged();
    void statusChanged();
    void recoveryIssueChanged();
    // The hyper key went down or up (isHeld); a recorder waiting for it to come up checks again.
    void isHeldChanged();
    // Any published state changed.
    void changed();

private:
    HyperKeyEventFilter::Hooks filterHooks();
    void start();
    void updateHealthTimer();
    bool hasPendingRecovery() const;
    void renewReplayGeneration();
    bool isSourceKeyDown() const;
    OriginalKeyReplay& replayer();
    void scheduleReplay(double duration);
    void replayOriginalKey(std::uint64_t generation, const HyperKeyConfiguration& configuration,
                           double duration);

    void setActive(bool active);
    void setNeedsPermission(bool needed);
    void setStatus(const QString& status);
    void setRecoveryIssue(const std::optional<QString>& issue);
    static void call(const std::function<void()>& callback);

    Services services_;

    bool isActive_ = false;
    bool needsPermission_ = false;
    QString status_;
    std::optional<QString> recoveryIssue_;

    HyperKeyConfiguration configuration_ = HyperKeyConfiguration::disabled();
    bool allowed_ = false;
    bool recording_ = false;
    bool allowHyperKeyRecording_ = false;
    bool terminating_ = false;
    bool updateSuspended_ = false;
    bool sleeping_ = false;
    bool sessionInactive_ = false;
    std::uint64_t replayGeneration_ = 0;
    static constexpr double runningHealthInterval = 0.25;

    QTimer healthTimer_;
    std::optional<double> healthInterval_;
    // Seconds from the last look until the next one while the key is wanted and not running; none when
    // nothing but a change of the configuration, a wake or a recheck can bring it up.
    std::optional<double> nextCheck_ = runningHealthInterval;
    bool observingWorkspace_ = false;
    double lastAttempt_;
    // Outlives the replay and the tap, which call it.
    HyperKeyEventFilter filter_;
    // Declared last, so that they go first: the tap stops delivering before the rest goes, and the lease
    // puts the keyboards back.
    std::unique_ptr<OriginalKeyReplay> originalKeyReplay_;
    std::unique_ptr<HyperKeyMappingLease> lease_;
    std::unique_ptr<SessionTap> tap_;
};

} // namespace corvelle
