#pragma once

#include "wheel/ArrowKey.h"
#include "wheel/Direction.h"

#include <QPointF>

#include <cstdint>
#include <optional>

namespace corvelle {

// Which direction the pointer and the held arrow keys choose during one gesture. A keyboard choice holds
// until the pointer moves the threshold away from where it was at the last arrow press.
class WheelSelection {
public:
    // Distance the pointer must move before it steers, and before it overrides a keyboard choice.
    static constexpr double pointerThreshold = 6;
    // Dead zone for the sum of the held arrows' unit vectors.
    static constexpr double arrowDeadZone = 0.5;

    explicit WheelSelection(QPointF origin) : origin_(origin) {}

    std::optional<Direction> direction() const { return direction_; }
    bool cancelledByOpposite() const { return cancelledByOpposite_; }

    // One pointer step; stores and returns the new direction.
    std::optional<Direction> updatePointer(QPointF point, double deadZone,
                                           std::optional<Direction> hoveredDirection, bool isInCancelRegion);
    // An arrow key went down (not a repeat); stores and returns the new direction.
    std::optional<Direction> press(ArrowKey arrow, QPointF pointer, bool cancelOnOpposite);
    // An arrow key went up; the direction stays.
    void release(ArrowKey arrow);
    // A direct choice, such as a click on a slot.
    void select(Direction direction, QPointF pointer);

private:
    std::optional<Direction> direction_;
    bool cancelledByOpposite_ = false;
    QPointF origin_;
    std::uint8_t heldArrows_ = 0; // one bit per ArrowKey
    std::optional<QPointF> keyboardPointer_;
    bool pointerHasMoved_ = false;
    std::optional<Direction> reverseCandidate_;
};

} // namespace corvelle
