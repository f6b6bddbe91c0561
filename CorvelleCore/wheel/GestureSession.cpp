#include "wheel/GestureSession.h"

#include "foundation/Uptime.h"

namespace corvelle {

GestureSession::Action GestureSession::update(const Input& input) {
    switch (phase_) {
    case Phase::idle:
        if (input.pressed) {
            phase_ = Phase::waiting;
            startedAt_ = input.time;
            origin_ = input.point;
            selector_ = WheelSelection(input.point);
        }
        return {};
    case Phase::waiting:
        if (!input.pressed) {
            phase_ = Phase::idle;
            return {};
        }
        if (Uptime::hasReached(input.time - startedAt_, input.delay)) {
            phase_ = Phase::visible;
            return {Action::show};
        }
        return {};
    case Phase::visible: {
        const std::optional<Direction> direction = selector_.updatePointer(
            input.point, input.deadZone, input.hoveredDirection, input.isInCancelRegion);
        if (!input.pressed) {
            phase_ = Phase::idle;
            return {Action::commit, direction};
        }
        return {Action::update, direction};
    }
    case Phase::cancelled: {
        const bool released = input.shortcutKeysReleased.value_or(!input.pressed);
        if (released) {
            phase_ = Phase::idle;
        }
        return {};
    }
    }
    Q_UNREACHABLE();
}

GestureSession::Action GestureSession::pressArrow(ArrowKey arrow, QPointF pointer, bool cancelOnOpposite) {
    if (phase_ != Phase::visible) {
        return {};
    }
    const std::optional<Direction> direction = selector_.press(arrow, pointer, cancelOnOpposite);
    if (selector_.cancelledByOpposite()) {
        phase_ = Phase::cancelled;
        selector_ = WheelSelection(origin_);
        return {Action::dismiss};
    }
    return {Action::update, direction};
}

void GestureSession::releaseArrow(ArrowKey arrow) {
    selector_.release(arrow);
}

GestureSession::Action GestureSession::cancel() {
    const bool wasVisible = phase_ == Phase::visible;
    phase_ = Phase::cancelled;
    selector_ = WheelSelection(origin_);
    return {wasVisible ? Action::dismiss : Action::none};
}

} // namespace corvelle
