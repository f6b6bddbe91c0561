/*
 * Decides whether the remapped key may run, and brings it up or down. Configuration changes, wake,
 * session return, updates, rechecks and the health timer lead to maintain(), which tests the
 * obstacles in order of priority and starts the key when none is left. start() takes the session
 * tap, then the mapping lease, then opens the event filter; stop() ends the filter, the tap and
 * the lease in that order. The filter's hooks come back here as wheel callbacks, a queued teardown
 * or a queued key replay. A replay carries a generation number, so that a stop, a new press or
 * changed settings make it void.
 */
#include "hyperkey/HyperKeyController.h"

#include "AccessibilityTrust.h"
#include "InputState.h"
#include "KeyboardServices.h"
#include "Platform.h"
#include "SystemEvents.h"
#include "foundation/AtomicFile.h"
#include "foundation/Uptime.h"
#include "hyperkey/OriginalKeyReplay.h"
#include "hyperkey/Watchdog.h"
#include "keys/EventFlags.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

namespace corvelle {

namespace {

namespace Texts {
const QString off = QStringLiteral("未启用");
const QString recordingPause = QStringLiteral("录入按键时暂停");
const QString paused = QStringLiteral("已暂停，原按键已恢复");
const QString securePause = QStringLiteral("安全输入或锁屏期间暂停，原按键已恢复");
const QString permissionNeeded = QStringLiteral("需要辅助功能权限；授权前仍可使用原呼出快捷键");
const QString releaseKeys = QStringLiteral("松开修饰键和鼠标后启用");
const QString updatePause = QStringLiteral("安装更新期间暂停，原按键已恢复");
const QString noTap = QStringLiteral("无法启用按键映射。请在辅助功能中重新允许 Corvelle，再重试。");
const QString tapDisabled = QStringLiteral("按键监听已暂停，正在安全恢复");
const QString runningPrefix = QStringLiteral("已启用 · ");
const QString runningArrow = QStringLiteral(" → ");
const QString restoreUnfinished =
    QStringLiteral("原按键恢复尚未完成。请重新允许辅助功能并重启 Corvelle，以重试恢复。");
const QString replayFailed = QStringLiteral("无法触发按键原功能，请重新检查超级键。");
const QString recoveryFound = QStringLiteral("检测到未完成的按键恢复，请重新允许辅助功能并重启 Corvelle。");
} // namespace Texts

constexpr double startInterval = 3.0;
constexpr double slowHealthInterval = 1.0;
// With minus infinity as the last attempt, the time since then is infinite and passes
// startInterval at any uptime. A zero would hold back a start at an uptime of 1 s.
constexpr double never = -std::numeric_limits<double>::infinity();

constexpr std::uint64_t modifierMask =
    EventFlags::shift | EventFlags::control | EventFlags::option | EventFlags::command;

// A lease failure brings its own description; other exceptions have just their what() text.
QString describe(const std::exception& error) {
    if (const auto* failure = dynamic_cast<const HyperKeyMappingLease::Failure*>(&error)) {
        return failure->description();
    }
    return QString::fromStdString(error.what());
}

} // namespace

// The lease factory captures the keyboards pointer by value, so it stays usable when this struct
// is copied or moved.
HyperKeyController::Services::Services(Platform& platform)
    : eventTap(platform.eventTap.get()), trust(platform.accessibilityTrust.get()),
      input(platform.inputState.get()), keyboards(platform.keyboards.get()),
      systemEvents(platform.systemEvents.get()), leaseDirectory(HyperKeyMappingLease::defaultDirectory()),
      makeLease([keyboards = platform.keyboards.get()](const QString& directory) {
          return std::make_unique<HyperKeyMappingLease>(*keyboards, directory);
      }),
      uptime(&Uptime::now), startTimer(&OneShotTimer::start) {}

HyperKeyController::HyperKeyController(Platform& platform, QObject* parent)
    : HyperKeyController(Services(platform), parent) {}

// filter_ is built from services_, not from the parameter, which has been moved from by then. This
// relies on services_ being declared before filter_.
HyperKeyController::HyperKeyController(Services services, QObject* parent)
    : QObject(parent), services_(std::move(services)), status_(Texts::off), lastAttempt_(never),
      filter_({services_.eventTap, services_.input, services_.trust, services_.uptime}, filterHooks()) {
    healthTimer_.setTimerType(Qt::CoarseTimer);
    connect(&healthTimer_, &QTimer::timeout, this, &HyperKeyController::maintain);
}

// Defined here because the header just forward-declares OriginalKeyReplay, and its unique_ptr
// needs the complete type to destroy it.
HyperKeyController::~HyperKeyController() = default;

// The hooks look up the public callbacks when they run, so a handler set or replaced after
// construction takes effect. Without a shortcut handler the answer is false, and the filter lets
// the chord through as typed keys.
HyperKeyEventFilter::Hooks HyperKeyController::filterHooks() {
    return {
        .stateChanged = [this] { call(onStateChange); },
        .heldChanged = [this] { Q_EMIT isHeldChanged(); },
        .cancelWheel = [this] { call(onCancelWheel); },
        .wheelArrow =
            [this](std::uint16_t code, bool down) {
                if (onWheelArrow) {
                    onWheelArrow(code, down);
                }
            },
        .applicationShortcut =
            [this](const KeyChord& chord, bool isRepeat) {
                return onApplicationShortcut && onApplicationShortcut(chord, isRepeat);
            },
        .wheelIsVisible = [this] { return wheelIsVisible(); },
        .tapDisabled =
            [this] {
                // The tap callback returns at once; the teardown follows on the main queue.
                QMetaObject::invokeMethod(
                    this,
                    [this] {
                        // The filter has already reset its session when it reports the disabled
                        // tap, so stop() finds nothing held and posts no modifiers. They are
                        // therefore restored explicitly first.
                        filter_.restoreModifiers();
                        stop();
                    },
                    Qt::QueuedConnection);
            },
        .cancelReplay = [this] { renewReplayGeneration(); },
        .replayOriginalKey = [this](double duration) { scheduleReplay(duration); },
    };
}

void HyperKeyController::configure(const HyperKeyConfiguration& configuration, bool allowed, bool recording,
                                   bool allowHyperKeyRecording) {
    if (terminating_) {
        return;
    }
    // Done once, on the first call: the signals must not be connected twice. Looking for journals
    // here, before this controller has taken a lease, finds those left over from earlier.
    if (!observingWorkspace_) {
        observingWorkspace_ = true;
        if (hasPendingRecovery()) {
            setRecoveryIssue(Texts::recoveryFound);
        }
        if (SystemEvents* events = services_.systemEvents) {
            connect(events, &SystemEvents::willSleep, this, &HyperKeyController::willSleep);
            connect(events, &SystemEvents::didWake, this, &HyperKeyController::didWake);
            connect(events, &SystemEvents::sessionResigned, this, &HyperKeyController::sessionResigned);
            connect(events, &SystemEvents::sessionBecameActive, this, &HyperKeyController::sessionReturned);
            events->start();
        }
    }
    const HyperKeyConfiguration validated = configuration.validated();
    // The validated form is compared, so two inputs that validate to the same settings count as
    // unchanged. Such a call leaves a pending replay and the retry wait untouched.
    if (validated == configuration_ && allowed == allowed_ && recording == recording_ &&
        allowHyperKeyRecording == allowHyperKeyRecording_) {
        return;
    }
    renewReplayGeneration();
    const bool blockedBefore = recording_ && !allowHyperKeyRecording_;
    const bool blockedAfter = recording && !allowHyperKeyRecording;
    // Recording restarts the key just when it changes whether the key is blocked. Going from no
    // recording to recording with allowHyperKeyRecording gives false before and after, so the tap
    // and the lease stay up.
    const bool restart = validated != configuration_ || allowed != allowed_ || blockedBefore != blockedAfter;
    // The stop must precede setConfiguration(), which replaces the filter's session: the old
    // session alone knows whether the key is held and modifiers need restoring.
    if (restart) {
        stop();
    }
    configuration_ = validated;
    allowed_ = allowed;
    recording_ = recording;
    allowHyperKeyRecording_ = allowHyperKeyRecording;
    filter_.setCompanionRecording(recording && allowHyperKeyRecording);
    if (restart) {
        filter_.setConfiguration(configuration_);
        // New settings are tried at once instead of waiting out the rest of the three seconds.
        lastAttempt_ = never;
    } else if (recording && allowHyperKeyRecording) {
        filter_.handOverToRecorder();
    }
    maintain();
}

void HyperKeyController::maintain() {
    if (terminating_) {
        updateHealthTimer();
        return;
    }
    if (recoveryIssue_ && !hasPendingRecovery()) {
        setRecoveryIssue(std::nullopt);
    }
    // The order of these branches decides which reason is shown when several apply: an update
    // comes before a disabled or paused key, then secure input or sleep, then the missing
    // permission. The update branch needs no stop, as suspendForUpdate() has already made one and
    // nothing starts the key while the flag is set.
    if (updateSuspended_) {
        setStatus(Texts::updatePause);
    } else if (!configuration_.enabled || !allowed_ || (recording_ && !allowHyperKeyRecording_)) {
        if (isActive_) {
            stop();
        }
        setStatus(!configuration_.enabled ? Texts::off : recording_ ? Texts::recordingPause : Texts::paused);
    } else if (sleeping_ || sessionInactive_ || services_.trust->isSecureInputEnabled()) {
        if (isActive_) {
            stop();
        }
        setStatus(Texts::securePause);
        // Sleep and the session announce their end; secure input is looked at again.
        nextCheck_ = slowHealthInterval;
    } else if (!services_.trust->isTrusted()) {
        if (isActive_) {
            stop();
        }
        setNeedsPermission(true);
        setStatus(Texts::permissionNeeded);
        nextCheck_ = slowHealthInterval;
    } else {
        setNeedsPermission(false);
        // A running key is checked on each tick: the tap must still be enabled and the lease must
        // accept a refresh.
        if (tap_ && isActive_) {
            if (tap_->isEnabled()) {
                try {
                    lease_->refresh(configuration_.source.isCapsLock());
                } catch (const std::exception& error) {
                    // stop() may set a status of its own when the restore fails; the error
                    // replaces it afterwards, while recoveryIssue_ keeps the unfinished restore
                    // visible.
                    stop();
                    setStatus(describe(error));
                }
            } else {
                stop();
                setStatus(Texts::tapDisabled);
            }
        } else {
            const double now = services_.uptime();
            // With the last attempt at 100.0 s and this look at 101.2 s, the next check is due in
            // 1.8 s.
            if (!Uptime::hasReached(now - lastAttempt_, startInterval)) {
                // Too soon after the last attempt: the next check is when the next one is due.
                nextCheck_ = startInterval - (now - lastAttempt_);
            } else if (services_.input->pressedMouseButtons() != 0 ||
                       (services_.input->modifierFlags() & modifierMask) != 0 || isSourceKeyDown()) {
                // Starting in the middle of a press would give the filter a release without its
                // press. This wait leaves lastAttempt_ alone, so the start follows at the first
                // look, a quarter of a second apart, that finds everything released.
                setStatus(Texts::releaseKeys);
                nextCheck_ = runningHealthInterval;
            } else {
                // Both are set before start(): a failed start is also followed by the full wait,
                // and start() may clear nextCheck_ to end the retries, which a later assignment
                // would undo.
                lastAttempt_ = now;
                nextCheck_ = startInterval;
                start();
            }
        }
    }
    updateHealthTimer();
}

void HyperKeyController::start() {
    // The tap comes before the lease, so that without a tap no keyboard is remapped. Events that
    // arrive before filter_.start() pass through unchanged.
    tap_ = services_.eventTap->createSessionTap(
        HyperKeyEventFilter::eventMask,
        [this](std::uint32_t type, const EventRecord& event) { return filter_.handle(type, event); });
    if (!tap_) {
        setStatus(Texts::noTap);
        // Where the platform can never make a tap, nothing tries again by itself.
        if (!services_.eventTap->mayCreateTapLater()) {
            nextCheck_.reset();
        }
        return;
    }
    try {
        lease_ = services_.makeLease(services_.leaseDirectory);
        lease_->refresh(configuration_.source.isCapsLock());
    } catch (const std::exception& error) {
        // This also covers a lease that was made but failed its first refresh: lease_ is set by
        // then, and stop() gives it back along with the tap.
        stop();
        setStatus(describe(error));
        return;
    }
    filter_.start();
    setActive(true);
    call(onStateChange);
    setStatus(Texts::runningPrefix + configuration_.source.displayLabel() + Texts::runningArrow +
              configuration_.modifiers().symbols());
}

// May be called when nothing runs; it then still voids a pending replay and reports a state
// change. The filter goes first, because it must read the held state and release the virtual
// modifiers before the tap and the lease are gone.
void HyperKeyController::stop() {
    renewReplayGeneration();
    const bool wasHeld = filter_.stop();
    if (tap_) {
        tap_->disable();
        tap_.reset();
    }
    bool restored = true;
    if (lease_) {
        // The lease is dropped even when its restore fails. hasPendingRecovery() then no longer
        // leaves its journal out, so the issue stays until the journal is gone.
        restored = lease_->stop();
        lease_.reset();
    }
    setActive(false);
    if (!restored) {
        setRecoveryIssue(Texts::restoreUnfinished);
        setStatus(Texts::restoreUnfinished);
    }
    updateHealthTimer();
    call(onStateChange);
    // The filter's stop resets the session outside handle(), which otherwise reports such a
    // change, so the end of the hold is signalled here, after the state has settled.
    if (wasHeld) {
        Q_EMIT isHeldChanged();
    }
}

void HyperKeyController::shutdown() {
    // Set before stop(), whose updateHealthTimer() would otherwise be free to start the timer
    // again. From here on configure() and maintain() no longer start anything.
    terminating_ = true;
    allowed_ = false;
    healthTimer_.stop();
    healthInterval_.reset();
    stop();
}

void HyperKeyController::updateHealthTimer() {
    std::optional<double> wanted;
    if (!terminating_) {
        const bool keyWanted = configuration_.enabled && allowed_ &&
                               !(recording_ && !allowHyperKeyRecording_) && !updateSuspended_ && !sleeping_ &&
                               !sessionInactive_;
        if (keyWanted) {
            // While the key runs, every tick refreshes the lease; while it waits, the check that brings it
            // up comes when maintain() found it due.
            wanted = isActive_ ? std::optional(runningHealthInterval) : nextCheck_;
        } else if (recoveryIssue_) {
            // To notice when the recovery has finished.
            wanted = slowHealthInterval;
        }
    }
    // An unchanged interval leaves the timer running. Restarting it on each call would push the
    // next tick back whenever something else calls maintain().
    if (wanted == healthInterval_) {
        return;
    }
    healthInterval_ = wanted;
    healthTimer_.stop();
    if (wanted) {
        // Rounding up keeps a check from coming before it is due: 0.2504 s becomes 251 ms. The
        // minimum of 1 ms matters because a QTimer with interval zero fires on every pass of the
        // event loop.
        healthTimer_.start(std::chrono::milliseconds(std::max(1LL, std::llround(std::ceil(*wanted * 1000)))));
    }
}

// Answers the interval the timer really has, in whole milliseconds, not the wanted value.
std::optional<double> HyperKeyController::healthInterval() const {
    if (!healthTimer_.isActive()) {
        return std::nullopt;
    }
    return std::chrono::duration<double>(healthTimer_.intervalAsDuration()).count();
}

bool HyperKeyController::hasPendingRecovery() const {
    // The journal of the lease running now is no unfinished recovery; journals of failed restores and of
    // other copies are.
    return HyperKeyMappingLease::hasPendingRecovery(services_.leaseDirectory,
                                                    lease_ ? lease_->journalPath() : QString());
}

void HyperKeyController::cancelWheel() {
    filter_.cancelWheel();
}

void HyperKeyController::usedWheel() {
    filter_.usedWheel();
}

void HyperKeyController::recheck() {
    lastAttempt_ = never;
    maintain();
}

void HyperKeyController::suspendForUpdate() {
    if (terminating_ || updateSuspended_) {
        return;
    }
    // The flag goes up before stop(), so that the timer update inside it already counts the key as
    // not wanted. maintain() then shows the reason.
    updateSuspended_ = true;
    stop();
    lastAttempt_ = never;
    maintain();
}

void HyperKeyController::resumeAfterUpdate() {
    if (terminating_ || !updateSuspended_) {
        return;
    }
    updateSuspended_ = false;
    lastAttempt_ = never;
    maintain();
}

void HyperKeyController::willSleep() {
    // The key goes down directly, without maintain(), so the status text is left alone unless the
    // restore fails.
    sleeping_ = true;
    stop();
}

void HyperKeyController::didWake() {
    sleeping_ = false;
    lastAttempt_ = never;
    maintain();
}

void HyperKeyController::sessionResigned() {
    // Kept apart from sleeping_: a wake in an inactive session clears just its own flag, and
    // maintain() still finds the other one and keeps the key down.
    sessionInactive_ = true;
    stop();
}

void HyperKeyController::sessionReturned() {
    sessionInactive_ = false;
    lastAttempt_ = never;
    maintain();
}

// Stops a replay in either stage: the new number voids one still waiting in the event queue, and
// cancel() ends one already begun.
void HyperKeyController::renewReplayGeneration() {
    ++replayGeneration_;
    if (originalKeyReplay_) {
        originalKeyReplay_->cancel();
    }
}

// Caps Lock is asked for through a bit of the modifier flags, other sources by their key code.
bool HyperKeyController::isSourceKeyDown() const {
    const HyperKeySource& source = configuration_.source;
    return source.isCapsLock() ? (services_.input->modifierFlags() & InputState::capsLockKeyDown) != 0
                               : services_.input->isKeyDown(source.code);
}

OriginalKeyReplay& HyperKeyController::replayer() {
    if (!originalKeyReplay_) {
        originalKeyReplay_ = std::make_unique<OriginalKeyReplay>(
            [tap = services_.eventTap](const EventRecord& event) {
                return tap->post(event, EventTap::Location::hid);
            },
            [this] { return filter_.physicalFlags(); }, services_.startTimer);
    }
    return *originalKeyReplay_;
}

// The number and the settings are copied at the moment of release, and the queue lets the tap
// callback return first. If the release sees generation 7 and a click raises it to 8 before the
// queued call runs, the replay is dropped.
void HyperKeyController::scheduleReplay(double duration) {
    const std::uint64_t generation = replayGeneration_;
    const HyperKeyConfiguration configuration = configuration_;
    QMetaObject::invokeMethod(
        this,
        [this, generation, configuration, duration] {
            replayOriginalKey(generation, configuration, duration);
        },
        Qt::QueuedConnection);
}

void HyperKeyController::replayOriginalKey(std::uint64_t generation,
                                           const HyperKeyConfiguration& configuration, double duration) {
    AccessibilityTrust& trust = *services_.trust;
    // Everything is tested again because the state may have changed while the call was queued,
    // even where the generation did not, as with secure input or a withdrawn permission.
    if (generation != replayGeneration_ || configuration != configuration_ || !isActive_ || !allowed_ ||
        recording_ || isHeld() || sleeping_ || sessionInactive_ || updateSuspended_ ||
        trust.isSecureInputEnabled() || !trust.isTrusted()) {
        return;
    }
    // A modifier that is physically down would turn the replayed key into a chord.
    if ((filter_.physicalFlags() & modifierMask) != 0) {
        return;
    }
    if (!replayer().replay(configuration.source, duration)) {
        setStatus(Texts::replayFailed);
    }
}

// This setter and the three below store the value before they signal, so a slot reads the new
// state, and stay silent when nothing changed, since maintain() may repeat the same value several
// times a second.
void HyperKeyController::setActive(bool active) {
    if (isActive_ != active) {
        isActive_ = active;
        Q_EMIT isActiveChanged();
        Q_EMIT changed();
    }
}

void HyperKeyController::setNeedsPermission(bool needed) {
    if (needsPermission_ != needed) {
        needsPermission_ = needed;
        Q_EMIT needsPermissionChanged();
        Q_EMIT changed();
    }
}

void HyperKeyController::setStatus(const QString& status) {
    if (status_ != status) {
        status_ = status;
        Q_EMIT statusChanged();
        Q_EMIT changed();
    }
}

void HyperKeyController::setRecoveryIssue(const std::optional<QString>& issue) {
    if (recoveryIssue_ != issue) {
        recoveryIssue_ = issue;
        Q_EMIT recoveryIssueChanged();
        Q_EMIT changed();
    }
}

// Calling an empty std::function throws, so a callback nobody has set is skipped here.
void HyperKeyController::call(const std::function<void()>& callback) {
    if (callback) {
        callback();
    }
}

} // namespace corvelle
