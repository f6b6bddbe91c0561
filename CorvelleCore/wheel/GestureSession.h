#pragma once

#include "wheel/ArrowKey.h"
#include "wheel/Direction.h"
#include "wheel/WheelSelection.h"

#include <QPointF>

#include <cstdint>
#include <optional>

namespace corvelle {

// The phase machine of one hold of the activation input: waiting for the delay, shown, committed on release
// or cancelled. It has no clock of its own; the caller feeds it times in seconds of uptime.
class GestureSession {
public:
    enum class Phase : std::uint8_t { idle, waiting, visible, cancelled };

    // The answer of every step. Only update and commit carry a direction.
    struct Action {
        enum Kind : std::uint8_t { update, commit, none, show, dismiss };
        constexpr Action(Kind actionKind = none, std::optional<Direction> selected = std::nullopt)
            : kind(actionKind), direction(selected) {}

        Kind kind;
        std::optional<Direction> direction;

        bool operator==(const Action&) const = default;
    };

    // One step's readings.
    struct Input {
        bool pressed = false; // the activation input counts as held
        QPointF point;        // the pointer, global screen coordinates with y up
        double time = 0;      // now, seconds of uptime
        double delay = 0;     // the activation delay
        double deadZone = 0;  // radius passed to Direction::resolve
        std::optional<Direction> hoveredDirection = std::nullopt; // from the wheel's hit test
        bool isInCancelRegion = false;
        // Whether every key of the activation input is up; when absent the negation of pressed is used.
        std::optional<bool> shortcutKeysReleased = std::nullopt;
    };

    GestureSession() = default;

    Action update(const Input& input);
    Action pressArrow(ArrowKey arrow, QPointF pointer, bool cancelOnOpposite);
    void releaseArrow(ArrowKey arrow);
    Action cancel();

    QPointF origin() const { return origin_; }
    std::optional<Direction> selection() const { return selector_.direction(); }
    bool isTracking() const { return phase_ != Phase::idle; }

private:
    Phase phase_ = Phase::idle;
    double startedAt_ = 0;
    QPointF origin_;
    WheelSelection selector_{QPointF(0, 0)};
};

} // namespace corvelle
