/*
 * Takes the wheel from a held shortcut to a launched item. Timer ticks, ticks requested by key
 * changes, and filtered application events feed a gesture session, or a separate selection while a
 * preview shows; the session answers with actions that show the panel, move the selection, launch
 * or close. The selection and the preview flag live in one state, which a signal carries to the
 * overlay. start() makes the panel and connects all sources, shutdown() takes the connections and
 * callbacks back, and a controller that was shut down does not start again.
 */
#include "wheel/WheelController.h"

#include "InputState.h"
#include "Platform.h"
#include "ScreenCoordinates.h"
#include "SystemEvents.h"
#include "foundation/Uptime.h"
#include "hyperkey/HyperKeyController.h"
#include "keys/EventFlags.h"
#include "keys/KeyCode.h"
#include "keys/KeyCodeTable.h"
#include "store/Store.h"
#include "wheel/ArrowKey.h"
#include "wheel/PanelPlacement.h"
#include "wheel/WheelLayout.h"
#include "wheel/WheelOverlay.h"
#include "wheel/WheelPanel.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <chrono>
#include <cmath>

namespace corvelle {

namespace {

constexpr std::uint16_t escapeKey = KeyCode::escape;

// The settings that decide which hot keys are registered.
bool sameShortcutSettings(const Configuration& a, const Configuration& b) {
    // Settings left out here, such as the dead zone, compare as equal: moving it from 20 to 30
    // neither closes the wheel nor registers the hot keys again. A setting that begins to
    // influence registration has to be added.
    return a.activationShortcut() == b.activationShortcut() &&
           a.hasCompletedOnboarding == b.hasCompletedOnboarding &&
           a.applicationShortcuts == b.applicationShortcuts && a.hyperKey == b.hyperKey &&
           a.cancelKey == b.cancelKey && a.cancellationMode == b.cancellationMode;
}

const std::optional<LaunchItem>& slot(const Configuration& configuration, Direction direction) {
    // The reference points into the configuration passed in. Callers copy the item before they
    // launch it, and an empty slot launches nothing.
    return configuration.slots.at(static_cast<std::size_t>(direction.rawValue()));
}

} // namespace

// The input, the system events, the compositor and the screen capture are borrowed as raw
// pointers, two of them inside the lambdas, so the platform must outlive the controller.
WheelController::Services::Services(Platform& platform)
    : input(platform.inputState.get()), systemEvents(platform.systemEvents.get()), hotKeys(platform.hotKeys),
      uptime(&Uptime::now), screens(&WheelController::desktopScreens),
      hasCompositor([compositor = platform.compositor.get()] { return compositor->isRunning(); }),
      captureScreen(
          [capture = platform.screenCapture.get()](const QRect& area) { return capture->capture(area); }),
      keyboardGrab(platform.keyboardGrab) {}

// The callbacks hold the store by reference and shutdown() still uses it, so the store must
// outlive this object.
WheelController::WheelController(Store& store, Services services, QObject* parent)
    : QObject(parent), store_(store), services_(std::move(services)), globalShortcut_(services_.hotKeys),
      applicationShortcuts_(
          {
              [&store]() -> const Configuration& { return store.config(); },
              [&store] { return store.shortcutRecordingMode(); },
              [&store](const LaunchItem& item) { return store.displayName(item); },
              [&store](const ApplicationShortcutController::IssueMap& issues) {
                  store.setApplicationShortcutIssues(issues);
              },
              [&store](const ApplicationShortcutController::IssueMap& issues) {
                  store.setHyperApplicationShortcutIssues(issues);
              },
              [&store](const LaunchItem& item) { store.launch(item, LaunchSource::applicationShortcut); },
              [&store] { return store.hyperKey().isHeld(); },
          },
          [hotKeys = services_.hotKeys] { return std::make_unique<GlobalShortcut>(hotKeys); }) {}

WheelController::~WheelController() {
    shutdown();
}

QList<WheelController::Screen> WheelController::desktopScreens() {
    QList<Screen> screens;
    // Without a GUI application there are no screens to ask for. Callers take the empty list as
    // nowhere to show the wheel and return before it becomes visible.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        return screens;
    }
    // Qt keeps the primary screen first.
    for (const QScreen* screen : QGuiApplication::screens()) {
        screens.append({ScreenCoordinates::fromLogical(QRectF(screen->geometry())),
                        ScreenCoordinates::fromLogical(QRectF(screen->availableGeometry()))});
    }
    return screens;
}

ShortcutModifiers WheelController::heldModifiers() const {
    // Other flags are dropped, so they cannot upset the exact comparison with a chord's modifiers
    // in readActivationKeys().
    const std::uint64_t flags = services_.input->modifierFlags();
    ShortcutModifiers held;
    if ((flags & EventFlags::control) != 0) {
        held = held | ShortcutModifiers::control();
    }
    if ((flags & EventFlags::option) != 0) {
        held = held | ShortcutModifiers::option();
    }
    if ((flags & EventFlags::shift) != 0) {
        held = held | ShortcutModifiers::shift();
    }
    if ((flags & EventFlags::command) != 0) {
        held = held | ShortcutModifiers::command();
    }
    return held;
}

void WheelController::requestTick() {
    // Requests made before the queued call runs collapse into one tick. Those made during a tick
    // are dropped: several steps call dismiss(), which requests a tick, so a disabled wheel would
    // otherwise queue the next tick from each one without end.
    if (!started_ || shuttingDown_ || updateQueued_ || ticking_) {
        return;
    }
    updateQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared even if the tick does not run, or later requests would be refused. The state
            // is tested again because shutdown() may have come between the request and this call.
            updateQueued_ = false;
            if (started_ && !shuttingDown_) {
                tick();
            }
        },
        Qt::QueuedConnection);
}

void WheelController::updateTimer() {
    const Configuration& configuration = store_.config();
    const std::optional<KeyChord> chord = configuration.activationShortcut();
    WheelPollingCadence::Conditions conditions;
    conditions.enabled = configuration.enabled;
    conditions.onboarding = !configuration.hasCompletedOnboarding;
    conditions.recording = store_.shortcutRecordingMode() != ShortcutRecordingMode::none;
    conditions.menuTracking = menuIsTracking_;
    conditions.suspended = sleeping_ || sessionInactive_;
    // Either a chord registered without an issue or an active hyper key can open the wheel, so one
    // of them is enough.
    conditions.available = (chord && !store_.shortcutIssue()) || store_.hyperKey().isActive();
    conditions.preview = visible_ && state_.preview;
    conditions.tracking = session_.isTracking();
    conditions.releasePending = recordingReleasePending_;
    const WheelPollingCadence cadence = WheelPollingCadence::choose(conditions);
    // A timer of the right cadence is left running. Replacing it on each call would start its
    // interval over, and frequent calls could keep putting off the timeout.
    if (cadence == pollingCadence_) {
        return;
    }
    timer_.reset();
    pollingCadence_ = cadence;
    // The interval is in seconds, and 0.05 gives a timer of 50 ms. No interval means no timer, and
    // ticks then come from requestTick() alone.
    const std::optional<double> interval = cadence.interval();
    if (!interval) {
        return;
    }
    timer_ = std::make_unique<QTimer>(this);
    // Qt's timers keep firing while menus and dialogs run their own loops. Its coarse timers stay within 5 %
    // of the interval, well inside what the wheel allows.
    timer_->setInterval(std::chrono::milliseconds(std::lround(*interval * 1000)));
    connect(timer_.get(), &QTimer::timeout, this, &WheelController::tick);
    timer_->start();
}

void WheelController::tick() {
    if (!started_ || shuttingDown_ || ticking_) {
        return;
    }
    // Keeps a step that leads back into tick() from starting a second one. The timer is settled
    // only after the flag is cleared, since the steps may have changed what its cadence depends
    // on.
    ticking_ = true;
    runTickSteps();
    ticking_ = false;
    updateTimer();
}

void WheelController::runTickSteps() {
    // The steps run from left to right and the first that returns true ends the tick, so their
    // order is their priority. Later, the preview is followed before the enabled setting is
    // tested, which lets a preview run while the wheel is switched off.
    if (isPaused() || dismissUntilOnboarded() || awaitRecordingRelease() || isActivationBlocked() ||
        dismissOnCancelInput()) {
        return;
    }
    const TickSample sample = takeSample();
    if (followPreview(sample) || dismissWhileDisabled()) {
        return;
    }
    followActivation(sample);
}

bool WheelController::isPaused() const {
    return sleeping_ || sessionInactive_ || menuIsTracking_;
}

bool WheelController::dismissUntilOnboarded() {
    if (store_.config().hasCompletedOnboarding) {
        return false;
    }
    dismiss();
    return true;
}

bool WheelController::awaitRecordingRelease() {
    if (!recordingReleasePending_) {
        return false;
    }
    const std::optional<KeyChord> chord = store_.config().activationShortcut();
    const bool recording = store_.shortcutRecordingMode() != ShortcutRecordingMode::none;
    const bool chordKeyDown = chord && chord->key && services_.input->isKeyDown(chord->key->code);
    // Keys of the chord just recorded may still be down when recording ends, and would open the
    // wheel at once. After recording Control+Space, letting go of Space alone is not enough;
    // Control has to be up too. The tick that clears the flag still returns true, so activation is
    // looked at from the next tick on.
    if (!recording && heldModifiers().isEmpty() && !chordKeyDown) {
        recordingReleasePending_ = false;
    }
    return true;
}

bool WheelController::isActivationBlocked() const {
    const bool recording = store_.shortcutRecordingMode() != ShortcutRecordingMode::none;
    // A hot key that could not be registered blocks the tick only as long as the hyper key is not
    // active, since that key opens the wheel by itself.
    return recording || (store_.shortcutIssue() && !store_.hyperKey().isActive());
}

bool WheelController::dismissOnCancelInput() {
    if (!visible_) {
        return false;
    }
    const Configuration& configuration = store_.config();
    if (configuration.cancellationMode == CancellationMode::key &&
        services_.input->isKeyDown(configuration.cancelKey.code)) {
        dismiss();
        return true;
    }
    const std::uint32_t buttons = services_.input->pressedMouseButtons();
    // Presses in other applications reach no window of the program: they show in the buttons' mask.
    const std::uint32_t pressed = buttons & ~buttonsSeen_;
    // Remembering the mask makes a press count once: with 0b001 seen before and 0b011 now, only
    // 0b010 is new. present() stores the buttons already down, so the click that opened a preview
    // does not count as one outside it.
    buttonsSeen_ = buttons;
    const bool pressedOutside = (pressed & (InputState::leftButton | InputState::otherButton)) != 0 &&
                                !(panel_ && panel_->frame().contains(services_.input->pointerLocation()));
    // The right button is tested in the whole mask and not only among new presses, so one that is
    // already held when the wheel appears closes it as well.
    if (services_.input->isKeyDown(escapeKey) || (buttons & InputState::rightButton) != 0 || pressedOutside) {
        dismiss();
        return true;
    }
    return false;
}

WheelController::TickSample WheelController::takeSample() const {
    const Configuration& configuration = store_.config();
    TickSample sample;
    sample.now = services_.uptime();
    sample.pointer = services_.input->pointerLocation();
    // Direction and cancel region are measured against the panel's frame, so they mean something
    // only while it is shown. The pointer is read once, and the steps that follow judge the same
    // position.
    if (visible_ && panel_) {
        sample.hovered =
            WheelLayout::hoveredDirection(sample.pointer, panel_->frame(), configuration.wheelStyle);
        sample.inCancelRegion =
            WheelLayout::isInCancelRegion(sample.pointer, panel_->frame(), configuration.deadZone);
    }
    return sample;
}

bool WheelController::followPreview(const TickSample& sample) {
    if (!visible_ || !state_.preview) {
        return false;
    }
    // A preview ends by itself when its duration is over. Both branches return true, so the
    // gesture session is not updated in a tick that belongs to a preview, not even in the one that
    // closes it.
    if (!Uptime::isWithin(sample.now - previewStartedAt_, previewDuration)) {
        dismiss();
    } else {
        setSelection(previewSelection_.updatePointer(sample.pointer, store_.config().deadZone, sample.hovered,
                                                     sample.inCancelRegion));
    }
    return true;
}

bool WheelController::dismissWhileDisabled() {
    if (store_.config().enabled) {
        return false;
    }
    dismiss();
    return true;
}

WheelController::ActivationKeys WheelController::readActivationKeys() {
    const std::optional<KeyChord> chord = store_.config().activationShortcut();
    HyperKeyController& hyperKey = store_.hyperKey();
    const ShortcutModifiers held = heldModifiers();
    const bool keyDown =
        globalShortcut_.isPressed() || (chord && chord->key && services_.input->isKeyDown(chord->key->code));
    // Once the hyper key has asked for the wheel, it stays in charge until followActivation() sees
    // it let go and the wheel hidden. The ordinary chord is not consulted in between, so the two
    // cannot pull at one session.
    if (hyperKey.isActive() && hyperKey.wheelRequested()) {
        usingHyperKey_ = true;
    }
    ActivationKeys keys;
    if (usingHyperKey_) {
        keys.pressed = hyperKey.isActive() && hyperKey.wheelRequested();
        // Released means that the hyper key itself is up. When the request ends while the key is
        // still held, neither `pressed` nor `released` is set.
        keys.released = !hyperKey.isHeld();
        return keys;
    }
    // A held hyper key that has not asked for the wheel silences the chord too, as does a missing
    // chord or one with an issue.
    if ((hyperKey.isActive() && hyperKey.isHeld()) || !chord || store_.shortcutIssue()) {
        keys.pressed = false;
    } else if (globalShortcut_.isPressed()) {
        // The registered hot key counts before the modifiers are compared. Polling is stricter:
        // with the chord Control+Space, holding Shift as well does not count as pressed.
        keys.pressed = true;
    } else if (held != chord->modifiers) {
        keys.pressed = false;
    } else {
        keys.pressed = !chord->key || keyDown;
    }
    if (chord) {
        // `released` is not the opposite of `pressed`. With Control+Option+Space, letting go of
        // Space and Option while Control stays down gives neither; only when all three are up is
        // the chord released. A chord of modifiers alone has no key to wait for.
        keys.released = !held.intersects(chord->modifiers) && !(chord->key && keyDown);
    }
    return keys;
}

void WheelController::followActivation(const TickSample& sample) {
    const ActivationKeys keys = readActivationKeys();
    const Configuration& configuration = store_.config();
    GestureSession::Input input;
    input.pressed = keys.pressed;
    input.point = sample.pointer;
    input.time = sample.now;
    input.delay = configuration.activationDelay;
    input.deadZone = configuration.deadZone;
    input.hoveredDirection = sample.hovered;
    input.isInCancelRegion = sample.inCancelRegion;
    input.shortcutKeysReleased = keys.released;
    perform(session_.update(input));
    // Tested after the action, which may have just closed the wheel. While the wheel is still
    // visible the hyper key stays in charge, even if it is already up.
    if (usingHyperKey_ && !store_.hyperKey().isHeld() && !visible_) {
        usingHyperKey_ = false;
    }
}

void WheelController::perform(const GestureSession::Action& action) {
    switch (action.kind) {
    case GestureSession::Action::update:
        setSelection(action.direction);
        break;
    case GestureSession::Action::commit: {
        // Copied first, because closePanel() clears the member and the launch still needs it.
        // Without a direction, or with an empty slot, the commit only closes the wheel.
        const std::optional<RunningApplication> frontmost = frontmostBeforeWheel_;
        closePanel();
        if (action.direction) {
            if (const std::optional<LaunchItem> item = slot(store_.config(), *action.direction)) {
                store_.launch(*item, LaunchSource::wheel, frontmost);
            }
        }
        break;
    }
    case GestureSession::Action::show:
        // The wheel opens at the session's origin, not at wherever the pointer is by now.
        present(session_.origin(), false);
        break;
    case GestureSession::Action::dismiss:
        // closePanel() and not dismiss(): the session itself decided this, so it is not cancelled
        // again, and the hyper key's request is left alone.
        closePanel();
        break;
    case GestureSession::Action::none:
        break;
    }
}

void WheelController::setSelection(std::optional<Direction> direction) {
    if (direction == state_.selected) {
        return;
    }
    // Only a real direction counts as use of the wheel; clearing the selection does not. An
    // unchanged direction has returned above, so resting on one tile reports nothing further and
    // emits no signal.
    if (direction && usingHyperKey_) {
        store_.hyperKey().usedWheel();
    }
    state_.selected = direction;
    Q_EMIT stateChanged();
}

void WheelController::setPreview(bool preview) {
    if (state_.preview != preview) {
        state_.preview = preview;
        Q_EMIT stateChanged();
    }
}

// Ends the wheel from outside the session: the hyper key's request and the session are cancelled
// along with the panel, so a shortcut still held does not carry the old gesture on. The requested
// tick ends in updateTimer(), which fits the cadence to the hidden wheel; inside a tick the
// request is dropped and that tick does the same.
void WheelController::dismiss() {
    store_.hyperKey().cancelWheel();
    session_.cancel();
    closePanel();
    requestTick();
}

void WheelController::showPreview() {
    dismiss();
    const QPointF pointer = services_.input->pointerLocation();
    const QList<Screen> screens = services_.screens();
    if (screens.isEmpty()) {
        return;
    }
    auto screen = std::find_if(screens.begin(), screens.end(),
                               [&](const Screen& candidate) { return candidate.frame.contains(pointer); });
    if (screen == screens.end()) {
        screen = screens.begin();
    }
    // The preview opens in the middle of the usable area of the screen under the pointer, or of
    // the first screen if the pointer is on none. An area from (0, 0) of 1000 by 800 gives (500,
    // 400).
    previewOrigin_ = screen->visibleFrame.center();
    previewSelection_ = WheelSelection(pointer);
    previewStartedAt_ = services_.uptime();
    present(previewOrigin_, true);
}

// Needs the panel, which start() makes.
void WheelController::present(QPointF at, bool preview) {
    // Read before the panel takes the keyboard, so that it names the application in use before the
    // wheel and not whatever the panel's appearance brings to the front.
    frontmostBeforeWheel_ = store_.workspace().frontmostApplication();
    setPreview(preview);
    setSelection(std::nullopt);
    const QList<Screen> screens = services_.screens();
    auto screen = std::find_if(screens.begin(), screens.end(),
                               [&](const Screen& candidate) { return candidate.frame.contains(at); });
    if (screen == screens.end()) {
        if (screens.isEmpty()) {
            return;
        }
        screen = screens.begin();
    }
    const Configuration& configuration = store_.config();
    // The frame is set before the capture below, which takes its area from the panel's geometry.
    panel_->setFrame(PanelPlacement::frame(at, WheelLayout::size, screen->visibleFrame, panelInset));
    panel_->setHasShadow(!configuration.liquidGlassEnabled && configuration.wheelStyle != WheelStyle::orbit);
    panel_->setWorksWhenModal(preview);
    // Without a compositor the panel shows what lay beneath it, captured before it appears, and the wheel
    // over it; a shadow around the wheel is the compositor's look only.
    const bool compositing = services_.hasCompositor();
    overlay_->setWindowShadow(compositing && panel_->hasShadow());
    panel_->setBackground(compositing ? QImage() : services_.captureScreen(panel_->geometry()));
    // Set before the panel is ordered front, so that events arriving while it appears already find
    // the wheel up in eventFilter().
    visible_ = true;
    buttonsSeen_ = services_.input->pressedMouseButtons();
    // A release that happened while the wheel was hidden was not seen. A code left over from then
    // would make the first new press look like a repeat.
    keysDown_.clear();
    panel_->makeKeyAndOrderFront();
    updateTimer();
}

void WheelController::makePanel() {
    panel_ = std::make_unique<WheelPanel>(services_.keyboardGrab);
    // Closing the panel can itself cause this call. The check on `visible_` keeps it from
    // dismissing a wheel that is already on its way out.
    panel_->setOnCancel([self = QPointer(this)] {
        if (self && self->visible_) {
            self->dismiss();
        }
    });
    const QPointer<WheelController> self(this);
    overlay_ = new WheelOverlay(
        store_,
        [self](Direction direction) {
            if (self) {
                self->click(direction);
            }
        },
        [self] {
            if (self) {
                self->dismiss();
            }
        },
        panel_.get());
    panel_->setContentView(overlay_);
    // The connection brings later changes only, so the overlay is given the current state once by
    // hand.
    overlay_->setState(state_);
    connect(this, &WheelController::stateChanged, overlay_, [this] { overlay_->setState(state_); });
}

void WheelController::closePanel() {
    // Cleared first, so that the loss of the keyboard that closing causes finds the wheel hidden.
    visible_ = false;
    setPreview(false);
    setSelection(std::nullopt);
    // There is no panel yet when shutdown() runs on a controller that was not started.
    if (panel_) {
        panel_->orderOut();
    }
    frontmostBeforeWheel_.reset();
}

bool WheelController::handleKey(std::uint16_t code, bool down, bool isRepeat) {
    const Configuration& configuration = store_.config();
    const std::optional<KeyChord> chord = configuration.activationShortcut();
    // The activation key is swallowed and does nothing here, since its hold is read from the hot
    // key and the input state. It is tested before the cancel keys, so a cancel key equal to it
    // does not close the wheel on this path.
    if (chord && chord->key && chord->key->code == code) {
        return true;
    }
    if (down && (code == escapeKey || (configuration.cancellationMode == CancellationMode::key &&
                                       code == configuration.cancelKey.code))) {
        dismiss();
        return true;
    }
    const std::optional<ArrowKey> arrow = ArrowKey::fromKeyCode(code);
    if (!arrow) {
        return true;
    }
    if (!down) {
        if (state_.preview) {
            previewSelection_.release(*arrow);
        } else {
            session_.releaseArrow(*arrow);
        }
        return true;
    }
    // A held arrow counts as one press; its repeats are consumed without being passed on.
    if (isRepeat) {
        return true;
    }
    const QPointF pointer = services_.input->pointerLocation();
    const bool cancelOnOpposite = configuration.cancellationMode == CancellationMode::oppositeDirection;
    if (state_.preview) {
        const std::optional<Direction> direction = previewSelection_.press(*arrow, pointer, cancelOnOpposite);
        // A preview has no session to answer with a dismiss action, so cancelling by the opposite
        // arrow is looked up here. Outside a preview the session's answer goes through perform().
        if (previewSelection_.cancelledByOpposite()) {
            dismiss();
        } else {
            setSelection(direction);
        }
    } else {
        perform(session_.pressArrow(*arrow, pointer, cancelOnOpposite));
    }
    return true;
}

void WheelController::handleHyperArrow(std::uint16_t code, bool down) {
    HyperKeyController& hyperKey = store_.hyperKey();
    // While a menu is open the arrows are not for the wheel: the request is withdrawn instead of
    // opening it.
    if (menuIsTracking_) {
        hyperKey.cancelWheel();
        return;
    }
    const std::optional<ArrowKey> arrow = ArrowKey::fromKeyCode(code);
    if (!arrow) {
        return;
    }
    if (!down) {
        session_.releaseArrow(*arrow);
        return;
    }
    const Configuration& configuration = store_.config();
    // An arrow can arrive before a tick has shown the requested wheel. It is then shown here with
    // no delay, and the same arrow goes on to the session below, so the first press already
    // selects.
    if (!visible_ && hyperKey.wheelRequested()) {
        usingHyperKey_ = true;
        GestureSession::Input input;
        input.pressed = true;
        input.point = services_.input->pointerLocation();
        input.time = services_.uptime();
        input.delay = 0;
        input.deadZone = configuration.deadZone;
        // The first step starts the hold when the session was idle, the second shows the wheel.
        perform(session_.update(input));
        perform(session_.update(input));
    }
    perform(session_.pressArrow(*arrow, services_.input->pointerLocation(),
                                configuration.cancellationMode == CancellationMode::oppositeDirection));
}

void WheelController::click(Direction direction) {
    if (state_.preview) {
        previewSelection_.select(direction, services_.input->pointerLocation());
        // In a preview a click only moves the selection; nothing is launched and the preview stays
        // open.
        setSelection(direction);
        return;
    }
    const std::optional<RunningApplication> frontmost = frontmostBeforeWheel_;
    // The application in front was copied above because this clears it. The session is cancelled
    // as well, so letting go of the shortcut afterwards does not commit a second time.
    dismiss();
    if (const std::optional<LaunchItem> item = slot(store_.config(), direction)) {
        store_.launch(*item, LaunchSource::wheel, frontmost);
    }
}

// With the wheel up, the application remembered from before it counts as the one in front;
// otherwise the present one does. It is settled before dismiss(), which forgets the remembered
// one.
void WheelController::launchApplicationShortcut(const LaunchItem& item) {
    const std::optional<RunningApplication> frontmost =
        frontmostBeforeWheel_ ? frontmostBeforeWheel_ : store_.workspace().frontmostApplication();
    dismiss();
    store_.launch(item, LaunchSource::applicationShortcut, frontmost);
}

bool WheelController::isInPanel(const QObject* receiver) const {
    if (!panel_ || receiver == nullptr) {
        return false;
    }
    // Qt passes a mouse event through the native window as well as the widgets. The window handle
    // is no QWidget, so it is compared directly; nested widgets are recognised by their top-level
    // window.
    if (receiver == panel_.get() || receiver == panel_->windowHandle()) {
        return true;
    }
    const auto* widget = qobject_cast<const QWidget*>(receiver);
    return widget != nullptr && widget->window() == panel_.get();
}

bool WheelController::eventFilter(QObject* receiver, QEvent* event) {
    // The filter sits on the application object and sees the events of all its objects, so a
    // hidden wheel has to let them pass untouched.
    if (!visible_) {
        return false;
    }
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Taken, so that no shortcut of the program's menus fires while the wheel is up.
        event->accept();
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto* key = static_cast<const QKeyEvent*>(event);
        const std::optional<std::uint16_t> code = KeyCodeTable::macKeyCode(key->nativeScanCode());
        // A key without a known code is consumed too, so that typing does not reach the program's
        // windows under the wheel.
        if (!code) {
            return true;
        }
        const bool down = event->type() == QEvent::KeyPress;
        // A held key may repeat as presses without releases between them.
        const bool isRepeat = key->isAutoRepeat() || (down && keysDown_.contains(*code));
        // Updated only after the repeat was worked out from it. Press, press, release of one key
        // gives a first press, a repeat and a release.
        if (down) {
            keysDown_.insert(*code);
        } else {
            keysDown_.erase(*code);
        }
        return handleKey(*code, down, isRepeat);
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const auto* mouse = static_cast<const QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton) {
            dismiss();
            return true;
        }
        if (isInPanel(receiver)) {
            const QPointF point = ScreenCoordinates::fromLogical(mouse->globalPosition());
            // The same test as for hovering, so a click takes the tile the pointer is on. A click
            // in the panel that hits no direction closes the wheel.
            if (const std::optional<Direction> direction =
                    WheelLayout::hoveredDirection(point, panel_->frame(), store_.config().wheelStyle)) {
                click(*direction);
            } else {
                dismiss();
            }
            return true;
        }
        // A left click elsewhere in the program closes the wheel and is still delivered, so the
        // control under it reacts to the same click.
        dismiss();
        return false;
    }
    default:
        return false;
    }
}

void WheelController::configureHyperKeyForMode() {
    if (hyperKeyMode_ != store_.shortcutRecordingMode()) {
        configureHyperKey();
    }
}

void WheelController::configureHyperKey() {
    const Configuration& configuration = store_.config();
    const ShortcutRecordingMode mode = store_.shortcutRecordingMode();
    hyperKeyMode_ = mode;
    HyperKeyController& hyperKey = store_.hyperKey();
    hyperKey.setCancelKeyCode(configuration.cancellationMode == CancellationMode::key
                                  ? std::optional<std::uint16_t>(configuration.cancelKey.code)
                                  : std::nullopt);
    // The key works once onboarding is complete, if the wheel is enabled or an application
    // shortcut is being recorded. With the wheel off, recording in `application` mode turns it on,
    // while `standard` mode does not.
    hyperKey.configure(configuration.hyperKey,
                       configuration.hasCompletedOnboarding &&
                           (configuration.enabled || mode == ShortcutRecordingMode::application),
                       mode != ShortcutRecordingMode::none, mode == ShortcutRecordingMode::application);
    requestTick();
}

void WheelController::reregisterShortcuts() {
    const Configuration& current = store_.config();
    const bool recording = store_.shortcutRecordingMode().isRecording();
    // Changes that touch neither the hot keys nor the recording state end here, before dismiss(),
    // so editing a slot does not close an open wheel through this path.
    if (shortcutSubscription_ && sameShortcutSettings(shortcutSubscription_->first, current) &&
        shortcutSubscription_->second == recording) {
        return;
    }
    if (!shortcutSubscription_ || !sameShortcutSettings(shortcutSubscription_->first, current)) {
        shortcutSubscription_.emplace(current, recording);
    } else {
        shortcutSubscription_->second = recording;
    }
    // A copy: what follows may change the store.
    const Configuration configuration = shortcutSubscription_->first;
    dismiss();
    if (recording) {
        // Stays set beyond the recording until awaitRecordingRelease() finds the keys up.
        recordingReleasePending_ = true;
    }
    // The applications' keys are given up before the wheel's chord is registered and configured
    // after it. A chord moved from an application to the wheel is thus free when the wheel asks
    // for it.
    applicationShortcuts_.unregisterAll();
    // During a recording and before onboarding is complete no chord is passed, so the wheel's hot
    // key is not held then.
    const std::optional<KeyChord> chord = !recording && configuration.hasCompletedOnboarding
                                              ? configuration.activationShortcut()
                                              : std::nullopt;
    // Success clears an earlier issue. A failure sets one, which stops activation in
    // readActivationKeys() and, without an active hyper key, the tick.
    if (globalShortcut_.registerChord(chord)) {
        store_.setShortcutIssue(std::nullopt);
    } else {
        store_.setShortcutIssue(QStringLiteral("这个快捷键已被系统或其他应用占用，请换一组按键。"));
    }
    applicationShortcuts_.configure(configuration, recording);
    requestTick();
}

// Sleep and an inactive session are separate causes with a flag each. If the session resigns and
// the machine then sleeps, waking clears only the sleep flag, and the wheel stays suspended until
// the session is active again.
void WheelController::suspension(bool suspend, bool sleepNotification) {
    (sleepNotification ? sleeping_ : sessionInactive_) = suspend;
    const bool suspended = sleeping_ || sessionInactive_;
    // Acts only when the combined state changes, not for a second cause on top of the first. The
    // same configuration is applied again so that the new state takes hold.
    if (suspended != applicationShortcuts_.suspended()) {
        applicationShortcuts_.setSuspended(suspended);
        const Configuration configuration = applicationShortcuts_.configuration();
        applicationShortcuts_.configure(configuration, applicationShortcuts_.recording());
    }
    dismiss();
    if (suspend) {
        updateTimer();
    } else {
        requestTick();
    }
}

// Also the answer to a change of the screens: a wheel placed by the old geometry is closed, not
// moved.
void WheelController::resetAfterSleep() {
    dismiss();
}

void WheelController::watchScreen(const QScreen* screen) {
    connections_.append(connect(screen, &QScreen::geometryChanged, this, &WheelController::resetAfterSleep));
    connections_.append(
        connect(screen, &QScreen::availableGeometryChanged, this, &WheelController::resetAfterSleep));
}

void WheelController::start() {
    if (started_ || shuttingDown_) {
        return;
    }
    started_ = true;
    // Made now, so that the overlay draws its layers ahead of the first presentation.
    if (!panel_) {
        makePanel();
    }
    // The callbacks below are held by other objects, so each tests this guarded pointer before it
    // touches the controller.
    const QPointer<WheelController> self(this);
    globalShortcut_.setOnChange([self] {
        if (self) {
            self->requestTick();
        }
    });
    applicationShortcuts_.setOnLaunch([self](const LaunchItem& item) {
        if (self) {
            self->launchApplicationShortcut(item);
        }
    });
    HyperKeyController& hyperKey = store_.hyperKey();
    hyperKey.onStateChange = [self] {
        if (self) {
            self->requestTick();
        }
    };
    // A chord of modifiers alone is no hot key: its hold begins when the modifiers change.
    connections_.append(connect(services_.input, &InputState::modifiersChanged, this, [this] {
        const std::optional<KeyChord> chord = store_.config().activationShortcut();
        if (chord && !chord->key) {
            requestTick();
        }
    }));
    // Lets the store try out a chord and learn whether it could be registered; once the controller
    // is gone the answer is false.
    store_.registerActivationShortcut = [self](const std::optional<KeyChord>& chord) {
        return self && self->globalShortcut_.registerChord(chord);
    };
    hyperKey.onCancelWheel = [self] {
        if (self) {
            self->dismiss();
        }
    };
    // A preview is not reported as a visible wheel, so the hyper key sees only one opened by a
    // real activation.
    hyperKey.wheelIsVisible = [self] { return self && self->visible_ && !self->state_.preview; };
    hyperKey.onWheelArrow = [self](std::uint16_t code, bool down) {
        if (self) {
            self->handleHyperArrow(code, down);
        }
    };
    hyperKey.onApplicationShortcut = [self](const KeyChord& chord, bool isRepeat) {
        return self && self->applicationShortcuts_.handleHyperShortcut(chord, isRepeat);
    };

    // Both subscriptions act on the current values at once, so the hot keys and the hyper key come alive
    // here; on a change the hyper key is configured before the hot keys are registered again.
    // Every published configuration applies, even one equal to the last: the store may have switched the key
    // off by itself in between (a reset does). Only the recording mode's repeats are dropped.
    connections_.append(connect(&store_, &Store::configChanged, this, &WheelController::configureHyperKey));
    connections_.append(connect(&store_, &Store::shortcutRecordingModeChanged, this,
                                &WheelController::configureHyperKeyForMode));
    for (const auto signal : {&Store::configChanged, &Store::shortcutRecordingModeChanged}) {
        connections_.append(connect(&store_, signal, this, &WheelController::reregisterShortcuts));
    }
    // Run after the connections are made, so a change to the store that these first calls cause is
    // noticed.
    configureHyperKey();
    reregisterShortcuts();

    QCoreApplication::instance()->installEventFilter(this);
    monitoring_ = true;

    SystemEvents& events = *services_.systemEvents;
    connections_.append(connect(&events, &SystemEvents::willSleep, this, [this] { suspension(true, true); }));
    connections_.append(
        connect(&events, &SystemEvents::sessionResigned, this, [this] { suspension(true, false); }));
    connections_.append(connect(&events, &SystemEvents::didWake, this, [this] { suspension(false, true); }));
    connections_.append(
        connect(&events, &SystemEvents::sessionBecameActive, this, [this] { suspension(false, false); }));
    // Started after its signals are connected, so that none sent from the start on is missed.
    events.start();
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
        connections_.append(connect(qGuiApp, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
            // A screen added later needs its own geometry connections; the loop below covers only
            // those present now.
            watchScreen(screen);
            resetAfterSleep();
        }));
        connections_.append(
            connect(qGuiApp, &QGuiApplication::screenRemoved, this, &WheelController::resetAfterSleep));
        connections_.append(connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this,
                                    &WheelController::resetAfterSleep));
        for (const QScreen* screen : QGuiApplication::screens()) {
            watchScreen(screen);
        }
    }
}

void WheelController::shutdown() {
    if (shuttingDown_) {
        return;
    }
    // Set before anything is taken down, so that the dismiss() at the end queues no tick and
    // start() cannot bring the controller back.
    shuttingDown_ = true;
    started_ = false;
    timer_.reset();
    pollingCadence_ = WheelPollingCadence::stopped;

    for (const QMetaObject::Connection& connection : std::as_const(connections_)) {
        disconnect(connection);
    }
    connections_.clear();

    store_.registerActivationShortcut = nullptr;
    HyperKeyController& hyperKey = store_.hyperKey();
    hyperKey.onStateChange = nullptr;
    hyperKey.onCancelWheel = nullptr;
    hyperKey.onWheelArrow = nullptr;
    hyperKey.onApplicationShortcut = nullptr;
    // Replaced by a function and not by null, so the hyper key can go on asking and is told that
    // no wheel is up.
    hyperKey.wheelIsVisible = [] { return false; };

    globalShortcut_.setOnChange(nullptr);
    globalShortcut_.invalidate();
    applicationShortcuts_.shutdown();

    // The application object may be gone before the controller, and its filter list with it.
    if (monitoring_ && QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->removeEventFilter(this);
    }
    monitoring_ = false;
    // Comes last, when the hyper key's callbacks are cleared, so that cancelling its request
    // cannot call back into this object.
    dismiss();
}

} // namespace corvelle
