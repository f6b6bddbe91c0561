#include "hyperkey/HyperKeyController.h"

#include "AccessibilityTrust.h"
#include "InputState.h"
#include "KeyboardServices.h"
#include "Platform.h"
#include "SystemEvents.h"
#include "foundation/AtomicFile.h"
#include "foundation/Uptime.h"
#include "hyperkey/HyperKeyModifierPolicy.h"
#include "hyperkey/OriginalKeyReplay.h"
#include "hyperkey/Watchdog.h"
#include "keys/EventFlags.h"
#include "keys/KeyCode.h"

#include <QLineF>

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
const QString keyLabelPrefix = QStringLiteral("键 ");
} // namespace Texts

constexpr double startInterval = 3.0;
constexpr double runningHealthInterval = 0.25;
constexpr double slowHealthInterval = 1.0;
constexpr double pointerSlack = 5.0;
constexpr double never = -std::numeric_limits<double>::infinity();

// The remapped Caps Lock reaches the tap as F18.
constexpr std::uint16_t f18 = KeyCode::f18;

constexpr std::uint64_t eventMask =
    EventTap::maskBit(EventRecord::keyDown) | EventTap::maskBit(EventRecord::keyUp) |
    EventTap::maskBit(EventRecord::flagsChanged) | EventTap::maskBit(EventRecord::leftMouseDown) |
    EventTap::maskBit(EventRecord::leftMouseUp) | EventTap::maskBit(EventRecord::leftMouseDragged) |
    EventTap::maskBit(EventRecord::rightMouseDown) | EventTap::maskBit(EventRecord::rightMouseUp) |
    EventTap::maskBit(EventRecord::rightMouseDragged) | EventTap::maskBit(EventRecord::otherMouseDown) |
    EventTap::maskBit(EventRecord::otherMouseUp) | EventTap::maskBit(EventRecord::otherMouseDragged) |
    EventTap::maskBit(EventRecord::mouseMoved) | EventTap::maskBit(EventRecord::scrollWheel);

constexpr std::uint64_t modifierMask =
    EventFlags::shift | EventFlags::control | EventFlags::option | EventFlags::command;

ShortcutModifiers modifierSet(std::uint64_t flags) {
    ShortcutModifiers modifiers;
    if (flags & EventFlags::control) {
        modifiers = modifiers | ShortcutModifiers::control();
    }
    if (flags & EventFlags::option) {
        modifiers = modifiers | ShortcutModifiers::option();
    }
    if (flags & EventFlags::shift) {
        modifiers = modifiers | ShortcutModifiers::shift();
    }
    if (flags & EventFlags::command) {
        modifiers = modifiers | ShortcutModifiers::command();
    }
    return modifiers;
}

// The left-hand key of a right-hand modifier source.
std::optional<std::uint16_t> leftTwin(std::uint16_t code) {
    switch (code) {
    case KeyCode::rightCommand:
        return KeyCode::command;
    case KeyCode::rightControl:
        return KeyCode::control;
    case KeyCode::rightOption:
        return KeyCode::option;
    default:
        return std::nullopt;
    }
}

// The bit a right-hand modifier source sets in its own flagsChanged events while it is down.
std::uint64_t deviceBit(std::uint16_t code) {
    switch (code) {
    case KeyCode::rightCommand:
        return EventFlags::rightCommand;
    case KeyCode::rightControl:
        return EventFlags::rightControl;
    case KeyCode::rightOption:
        return EventFlags::rightOption;
    default:
        return 0;
    }
}

bool interruptsTaps(std::uint32_t type) {
    switch (type) {
    case EventRecord::leftMouseDown:
    case EventRecord::rightMouseDown:
    case EventRecord::keyDown:
    case EventRecord::flagsChanged:
    case EventRecord::scrollWheel:
    case EventRecord::otherMouseDown:
        return true;
    default:
        return false;
    }
}

bool isClickOrScroll(std::uint32_t type) {
    return type == EventRecord::leftMouseDown || type == EventRecord::rightMouseDown ||
           type == EventRecord::otherMouseDown || type == EventRecord::scrollWheel;
}

QString describe(const std::exception& error) {
    if (const auto* failure = dynamic_cast<const HyperKeyMappingLease::Failure*>(&error)) {
        return failure->description();
    }
    return QString::fromStdString(error.what());
}

} // namespace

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

HyperKeyController::HyperKeyController(Services services, QObject* parent)
    : QObject(parent), services_(std::move(services)), status_(Texts::off), lastAttempt_(never) {
    healthTimer_.setTimerType(Qt::CoarseTimer);
    connect(&healthTimer_, &QTimer::timeout, this, &HyperKeyController::maintain);
}

HyperKeyController::~HyperKeyController() = default;

void HyperKeyController::configure(const HyperKeyConfiguration& configuration, bool allowed, bool recording,
                                   bool allowHyperKeyRecording) {
    if (terminating_) {
        return;
    }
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
    if (validated == configuration_ && allowed == allowed_ && recording == recording_ &&
        allowHyperKeyRecording == allowHyperKeyRecording_) {
        return;
    }
    renewReplayGeneration();
    const bool blockedBefore = recording_ && !allowHyperKeyRecording_;
    const bool blockedAfter = recording && !allowHyperKeyRecording;
    const bool restart = validated != configuration_ || allowed != allowed_ || blockedBefore != blockedAfter;
    if (restart) {
        stop();
    }
    configuration_ = validated;
    allowed_ = allowed;
    recording_ = recording;
    allowHyperKeyRecording_ = allowHyperKeyRecording;
    if (restart) {
        session_ = HyperKeySession(configuration_);
        lastAttempt_ = never;
    } else if (recording && allowHyperKeyRecording) {
        // A companion recording begins while the key runs: the hold now belongs to the recorder.
        const bool wasRequested = session_.wheelRequested();
        session_.cancelWheel();
        if (wasRequested) {
            call(onCancelWheel);
            call(onStateChange);
        }
        if (session_.isHeld()) {
            virtualModifiersEngaged_ = true;
            postModifierEvent(virtualFlags(physicalFlags()));
        }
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
    } else if (!services_.trust->isTrusted()) {
        if (isActive_) {
            stop();
        }
        setNeedsPermission(true);
        setStatus(Texts::permissionNeeded);
    } else {
        setNeedsPermission(false);
        if (tap_ && isActive_) {
            if (tap_->isEnabled()) {
                try {
                    lease_->refresh(configuration_.source.isCapsLock());
                } catch (const std::exception& error) {
                    stop();
                    setStatus(describe(error));
                }
            } else {
                stop();
                setStatus(Texts::tapDisabled);
            }
        } else {
            const double now = services_.uptime();
            if (!Uptime::hasReached(now - lastAttempt_, startInterval)) {
                // Too soon after the last attempt.
            } else if (services_.input->pressedMouseButtons() != 0 ||
                       (services_.input->modifierFlags() & modifierMask) != 0 || isSourceKeyDown()) {
                setStatus(Texts::releaseKeys);
            } else {
                lastAttempt_ = now;
                start();
            }
        }
    }
    updateHealthTimer();
}

void HyperKeyController::start() {
    tap_ = services_.eventTap->createSessionTap(
        eventMask, [this](std::uint32_t type, const EventRecord& event) { return handle(type, event); });
    if (!tap_) {
        setStatus(Texts::noTap);
        return;
    }
    try {
        lease_ = services_.makeLease(services_.leaseDirectory);
        lease_->refresh(configuration_.source.isCapsLock());
    } catch (const std::exception& error) {
        stop();
        setStatus(describe(error));
        return;
    }
    session_.reset();
    quarantine_ = false;
    setActive(true);
    call(onStateChange);
    setStatus(Texts::runningPrefix + configuration_.source.label + Texts::runningArrow +
              configuration_.modifiers().symbols());
}

void HyperKeyController::stop() {
    renewReplayGeneration();
    const bool wasHeld = session_.isHeld();
    session_.reset();
    quarantine_ = wasHeld;
    call(onCancelWheel);
    if (wasHeld && services_.trust->isTrusted()) {
        postModifierEvent(services_.input->modifierFlags());
    }
    virtualModifiersEngaged_ = false;
    if (tap_) {
        tap_->disable();
        tap_.reset();
    }
    bool restored = true;
    if (lease_) {
        restored = lease_->stop();
        lease_.reset();
    }
    setActive(false);
    swallowedKeys_.clear();
    wheelKeys_.clear();
    if (!restored) {
        setRecoveryIssue(Texts::restoreUnfinished);
        setStatus(Texts::restoreUnfinished);
    }
    updateHealthTimer();
    call(onStateChange);
    if (wasHeld) {
        Q_EMIT isHeldChanged();
    }
}

void HyperKeyController::shutdown() {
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
            wanted = needsPermission_ ? slowHealthInterval : runningHealthInterval;
        } else if (recoveryIssue_) {
            // To notice when the recovery has finished.
            wanted = slowHealthInterval;
        }
    }
    if (wanted == healthInterval_) {
        return;
    }
    healthInterval_ = wanted;
    healthTimer_.stop();
    if (wanted) {
        healthTimer_.start(std::chrono::milliseconds(std::llround(*wanted * 1000)));
    }
}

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
    if (!session_.isHeld()) {
        return;
    }
    const bool wasRequested = session_.wheelRequested();
    session_.cancelWheel();
    if (wasRequested) {
        call(onStateChange);
    }
}

void HyperKeyController::usedWheel() {
    if (session_.isHeld()) {
        session_.usedWheel();
    }
}

void HyperKeyController::recheck() {
    lastAttempt_ = never;
    maintain();
}

void HyperKeyController::suspendForUpdate() {
    if (terminating_ || updateSuspended_) {
        return;
    }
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
    sleeping_ = true;
    stop();
}

void HyperKeyController::didWake() {
    sleeping_ = false;
    lastAttempt_ = never;
    maintain();
}

void HyperKeyController::sessionResigned() {
    sessionInactive_ = true;
    stop();
}

void HyperKeyController::sessionReturned() {
    sessionInactive_ = false;
    lastAttempt_ = never;
    maintain();
}

void HyperKeyController::renewReplayGeneration() {
    ++replayGeneration_;
    if (originalKeyReplay_) {
        originalKeyReplay_->cancel();
    }
}

std::uint64_t HyperKeyController::physicalFlags() const {
    const HyperKeySource& source = configuration_.source;
    const std::optional<std::uint16_t> twin = leftTwin(source.code);
    const bool oppositeDown = twin && services_.input->isKeyDown(*twin);
    return HyperKeyModifierPolicy::mouseFlags(services_.input->modifierFlags(), source, oppositeDown);
}

std::uint64_t HyperKeyController::virtualFlags(std::uint64_t flags) const {
    return HyperKeyModifierPolicy::keyboardFlags(flags, configuration_.includesShift, isCompanionRecording());
}

void HyperKeyController::postModifierEvent(std::uint64_t flags) {
    services_.eventTap->post(EventRecord::syntheticModifierEvent(flags), EventTap::Location::session);
}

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
            [this] { return physicalFlags(); }, services_.startTimer);
    }
    return *originalKeyReplay_;
}

std::optional<EventRecord> HyperKeyController::handle(std::uint32_t type, const EventRecord& event) {
    const bool wasHeld = session_.isHeld();
    const bool wasRequested = session_.wheelRequested();
    std::optional<EventRecord> result = filter(type, event);
    if (session_.isHeld() != wasHeld || session_.wheelRequested() != wasRequested) {
        call(onStateChange);
    }
    if (session_.isHeld() != wasHeld) {
        Q_EMIT isHeldChanged();
    }
    return result;
}

std::optional<EventRecord> HyperKeyController::filter(std::uint32_t type, EventRecord event) {
    if (event.userData == EventRecord::ownEventMarker) {
        return event;
    }
    if (type == EventTap::tapDisabledByTimeout || type == EventTap::tapDisabledByUserInput) {
        quarantine_ = session_.isHeld();
        session_.reset();
        call(onCancelWheel);
        // The tap callback returns at once; the teardown follows on the main queue.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (services_.trust->isTrusted()) {
                    postModifierEvent(services_.input->modifierFlags());
                }
                stop();
            },
            Qt::QueuedConnection);
        return event;
    }
    if (!isActive_) {
        return event;
    }
    const std::uint64_t flags = physicalFlags();
    const HyperKeySource& source = configuration_.source;
    const std::uint16_t code = event.keyCode;
    if (source.isCapsLock()) {
        if (type == EventRecord::keyDown && code == f18) {
            return sourcePressed();
        }
        if ((type == EventRecord::keyUp || type == EventRecord::flagsChanged) && code == f18) {
            return sourceReleased(flags);
        }
    } else if (code == source.code) {
        if (type == EventRecord::keyDown ||
            (type == EventRecord::flagsChanged && (event.flags & deviceBit(code)) != 0)) {
            return sourcePressed();
        }
        if (type == EventRecord::keyUp || type == EventRecord::flagsChanged) {
            return sourceReleased(flags);
        }
    }
    return otherEvent(type, event, flags);
}

std::optional<EventRecord> HyperKeyController::sourcePressed() {
    if (quarantine_ || session_.isHeld()) {
        return std::nullopt;
    }
    renewReplayGeneration();
    pointerAtPress_ = services_.input->pointerLocation();
    sourcePressedAt_ = services_.uptime();
    const std::uint64_t flags = physicalFlags();
    session_.press(sourcePressedAt_, services_.input->pressedMouseButtons() != 0, modifierSet(flags),
                   isCompanionRecording());
    if (isCompanionRecording()) {
        virtualModifiersEngaged_ = true;
        postModifierEvent(virtualFlags(flags));
    }
    return std::nullopt;
}

std::optional<EventRecord> HyperKeyController::sourceReleased(std::uint64_t flags) {
    quarantine_ = false;
    if (QLineF(pointerAtPress_, services_.input->pointerLocation()).length() > pointerSlack) {
        // Moving the pointer makes the hold more than a tap.
        session_.usedWheel();
    }
    const bool replay = session_.release(services_.uptime());
    postModifierEvent(flags);
    virtualModifiersEngaged_ = false;
    if (replay) {
        const std::uint64_t generation = replayGeneration_;
        const HyperKeyConfiguration configuration = configuration_;
        const double duration = services_.uptime() - sourcePressedAt_;
        QMetaObject::invokeMethod(
            this,
            [this, generation, configuration, duration] {
                replayOriginalKey(generation, configuration, duration);
            },
            Qt::QueuedConnection);
    }
    return std::nullopt;
}

std::optional<EventRecord> HyperKeyController::otherEvent(std::uint32_t type, EventRecord event,
                                                          std::uint64_t flags) {
    const std::uint16_t code = event.keyCode;
    const bool held = session_.isHeld();
    if (!held && interruptsTaps(type)) {
        // Anything typed or clicked between two taps breaks the double tap.
        renewReplayGeneration();
        session_.interruptTapSequence();
    }
    switch (type) {
    case EventRecord::keyDown: {
        if (swallowedKeys_.contains(code) || wheelKeys_.contains(code)) {
            return std::nullopt;
        }
        if (!held) {
            return event;
        }
        const bool recordingCompanion = isCompanionRecording();
        switch (
            session_.keyDown(code, event.autorepeat, wheelIsVisible(), cancelKeyCode_, recordingCompanion)) {
        case HyperKeySession::KeyAction::wheel:
            wheelKeys_.insert(code);
            if (!event.autorepeat && onWheelArrow) {
                onWheelArrow(code, true);
            }
            return std::nullopt;
        case HyperKeySession::KeyAction::consume:
            swallowedKeys_.insert(code);
            if (!session_.wheelRequested()) {
                call(onCancelWheel);
            }
            return std::nullopt;
        case HyperKeySession::KeyAction::shortcut: {
            call(onCancelWheel);
            if (!recordingCompanion && onApplicationShortcut) {
                const KeyChord chord{modifierSet(flags),
                                     KeyInput{code, Texts::keyLabelPrefix + QString::number(code)}};
                if (onApplicationShortcut(chord, event.autorepeat)) {
                    swallowedKeys_.insert(code);
                    return std::nullopt;
                }
            }
            const std::uint64_t virtualModifiers = virtualFlags(flags);
            if (!virtualModifiersEngaged_) {
                virtualModifiersEngaged_ = true;
                postModifierEvent(virtualModifiers);
            }
            event.flags = virtualModifiers;
            return event;
        }
        case HyperKeySession::KeyAction::ordinary:
            return event;
        }
        return event;
    }
    case EventRecord::keyUp:
        if (wheelKeys_.erase(code) != 0) {
            if (onWheelArrow) {
                onWheelArrow(code, false);
            }
            return std::nullopt;
        }
        if (swallowedKeys_.erase(code) != 0) {
            return std::nullopt;
        }
        if (!held) {
            return event;
        }
        event.flags = virtualModifiersEngaged_ ? virtualFlags(flags) : flags;
        return event;
    case EventRecord::flagsChanged:
        if (!held) {
            return event;
        }
        event.flags = virtualModifiersEngaged_ ? virtualFlags(flags) : flags;
        if (!modifierSet(flags).isEmpty()) {
            // Another modifier is physically down: the hold is a chord, not the wheel.
            withdrawWheel();
        }
        return event;
    default:
        if (!held) {
            return event;
        }
        // Pointer events get no virtual modifiers, and lose the source key's own.
        event.flags = flags;
        if (virtualModifiersEngaged_) {
            virtualModifiersEngaged_ = false;
            postModifierEvent(flags);
        }
        if (isClickOrScroll(type)) {
            session_.usedWheel();
            if (!wheelIsVisible()) {
                withdrawWheel();
            }
        }
        return event;
    }
}

void HyperKeyController::withdrawWheel() {
    session_.cancelWheel();
    call(onCancelWheel);
}

void HyperKeyController::replayOriginalKey(std::uint64_t generation,
                                           const HyperKeyConfiguration& configuration, double duration) {
    AccessibilityTrust& trust = *services_.trust;
    if (generation != replayGeneration_ || configuration != configuration_ || !isActive_ || !allowed_ ||
        recording_ || session_.isHeld() || sleeping_ || sessionInactive_ || updateSuspended_ ||
        trust.isSecureInputEnabled() || !trust.isTrusted()) {
        return;
    }
    if (!modifierSet(physicalFlags()).isEmpty()) {
        return;
    }
    if (!replayer().replay(configuration.source, duration)) {
        setStatus(Texts::replayFailed);
    }
}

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

void HyperKeyController::call(const std::function<void()>& callback) {
    if (callback) {
        callback();
    }
}

} // namespace corvelle
