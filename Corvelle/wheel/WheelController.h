#pragma once

#include "KeyboardGrab.h"
#include "RunningApplication.h"
#include "applications/ApplicationShortcutController.h"
#include "keys/GlobalShortcut.h"
#include "keys/ShortcutRecordingMode.h"
#include "settings/Configuration.h"
#include "wheel/GestureSession.h"
#include "wheel/WheelPollingCadence.h"
#include "wheel/WheelSelection.h"
#include "wheel/WheelState.h"

#include <QImage>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointF>
#include <QRectF>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <utility>

class QScreen;
class QTimer;

namespace corvelle {

class InputState;
class Store;
class SystemEvents;
struct Platform;
class WheelOverlay;
class WheelPanel;

// Runs the wheel: follows the activation input, the pointer, the arrow keys and the mouse buttons with a
// polling timer that runs only while a gesture is in progress or the wheel is shown, drives the gesture,
// shows and closes the wheel panel, and carries out the chosen slot through the store with the application
// that was in front before the wheel appeared. It owns the activation hot key and the application shortcuts
// and configures the hyper key. Main thread only.
class WheelController final : public QObject {
    Q_OBJECT

public:
    // A screen in the program's screen coordinates (points, y up).
    struct Screen {
        QRectF frame;
        QRectF visibleFrame;
    };

    // What the controller works with besides the store: the platform's services and the program's own
    // defaults, each of which a test may replace.
    struct Services {
        explicit Services(Platform& platform);

        InputState* input;
        SystemEvents* systemEvents;
        std::shared_ptr<HotKeyCenter> hotKeys;
        // Seconds of uptime.
        std::function<double()> uptime;
        // The main screen first.
        std::function<QList<Screen>()> screens;
        // Asked at each presentation: without a compositor nothing shows through the panel.
        std::function<bool()> hasCompositor;
        // What the screen shows in an area of Qt's logical pixels, for the panel's background then.
        std::function<QImage(const QRect&)> captureScreen;
        // For the panel, which holds the keyboard while it is shown.
        KeyboardGrab::Factory keyboardGrab;
    };

    static constexpr double panelInset = 12;
    static constexpr double previewDuration = 20;

    WheelController(Store& store, Services services, QObject* parent = nullptr);
    ~WheelController() override;

    // The screens of the desktop as Qt reports them.
    static QList<Screen> desktopScreens();

    // Wires the hot keys, the hyper key, the monitors and the notifications; once.
    void start();
    // Cancels whatever the wheel is doing.
    void dismiss();
    // Shows the wheel as a layout preview in the middle of the screen under the pointer.
    void showPreview();
    // Tears everything down; once, and the controller is not started again.
    void shutdown();

    // Set by the owner of the status menu while it is open; it calls dismiss() right after each change.
    bool menuIsTracking() const { return menuIsTracking_; }
    void setMenuIsTracking(bool tracking) { menuIsTracking_ = tracking; }

    const WheelState& state() const { return state_; }
    bool isWheelVisible() const { return visible_; }
    WheelPollingCadence pollingCadence() const { return pollingCadence_; }
    // Created at the start and kept.
    WheelPanel* panel() const { return panel_.get(); }

public Q_SLOTS:
    // One step of the polling timer, also run on request.
    void tick();
    // The screens changed.
    void resetAfterSleep();

Q_SIGNALS:
    void stateChanged();

protected:
    // The local monitor: key and mouse-button events of the program's own windows while the wheel is shown.
    bool eventFilter(QObject* receiver, QEvent* event) override;

private:
    // What one tick sees of the clock and the pointer.
    struct TickSample {
        double now = 0;
        QPointF pointer;
        // Where the pointer is on the shown wheel.
        std::optional<Direction> hovered;
        bool inCancelRegion = false;
    };
    // The activation input: whether it asks for the wheel, and whether its keys are all up.
    struct ActivationKeys {
        bool pressed = false;
        bool released = true;
    };

    void requestTick();
    void updateTimer();
    // The steps of one tick, in order; each step that answers true ends the tick.
    void runTickSteps();
    // Asleep, the session inactive, or the status menu open.
    bool isPaused() const;
    bool dismissUntilOnboarded();
    // After a recording, waits until its keys are all up.
    bool awaitRecordingRelease();
    // A recorder has the keys, or no activation input works.
    bool isActivationBlocked() const;
    // The cancel key, Escape, the right button or a press outside close the shown wheel.
    bool dismissOnCancelInput();
    TickSample takeSample() const;
    // The layout preview follows the pointer until it times out.
    bool followPreview(const TickSample& sample);
    bool dismissWhileDisabled();
    // The hyper key once it asked for the wheel, until it is released; the activation shortcut otherwise.
    ActivationKeys readActivationKeys();
    // Feeds the gesture with the activation input and the pointer and carries out its answer.
    void followActivation(const TickSample& sample);
    void perform(const GestureSession::Action& action);
    void setSelection(std::optional<Direction> direction);
    void setPreview(bool preview);
    // True when the event is swallowed.
    bool handleKey(std::uint16_t code, bool down, bool isRepeat);
    void handleHyperArrow(std::uint16_t code, bool down);
    void click(Direction direction);
    void makePanel();
    void present(QPointF at, bool preview);
    void closePanel();
    void launchApplicationShortcut(const LaunchItem& item);
    void configureHyperKey();
    void configureHyperKeyForMode();
    void reregisterShortcuts();
    void suspension(bool suspend, bool sleepNotification);
    void watchScreen(const QScreen* screen);
    bool isInPanel(const QObject* receiver) const;
    ShortcutModifiers heldModifiers() const;

    Store& store_;
    Services services_;
    WheelState state_;
    GestureSession session_;
    std::unique_ptr<QTimer> timer_;
    WheelPollingCadence pollingCadence_ = WheelPollingCadence::stopped;
    bool updateQueued_ = false;
    bool ticking_ = false;
    bool started_ = false;
    bool shuttingDown_ = false;
    bool sleeping_ = false;
    bool sessionInactive_ = false;
    bool monitoring_ = false;
    std::unique_ptr<WheelPanel> panel_;
    // The panel's content, owned by the panel.
    WheelOverlay* overlay_ = nullptr;
    QPointF previewOrigin_;
    WheelSelection previewSelection_{QPointF(0, 0)};
    double previewStartedAt_ = 0;
    bool visible_ = false;
    std::optional<RunningApplication> frontmostBeforeWheel_;
    GlobalShortcut globalShortcut_;
    ApplicationShortcutController applicationShortcuts_;
    // The last values each subscription acted on.
    std::optional<ShortcutRecordingMode::Value> hyperKeyMode_;
    std::optional<std::pair<Configuration, bool>> shortcutSubscription_;
    QList<QMetaObject::Connection> connections_;
    bool usingHyperKey_ = false;
    bool menuIsTracking_ = false;
    bool recordingReleasePending_ = false;
    // Mouse buttons at the last look while shown; a button that is down now and was not then is a new press.
    std::uint32_t buttonsSeen_ = 0;
    // Keys that went down while shown, so that the presses a held key repeats count as repeats.
    std::set<std::uint16_t> keysDown_;
};

} // namespace corvelle
