/*
 * Turns pointer steps and arrow presses into one chosen direction. A key press or a direct choice
 * also notes where the pointer was, and pointer steps then leave the choice alone until the
 * pointer is pointerThreshold away from that spot; after that the pointer steers again. Held
 * arrows are kept as a bit set, so that two of them can form a diagonal.
 */
#include "wheel/WheelSelection.h"

#include <cmath>

namespace corvelle {

namespace {

constexpr std::uint8_t bit(ArrowKey arrow) {
    return static_cast<std::uint8_t>(1u << static_cast<unsigned>(arrow));
}

// The arrows that together make up a direction.
constexpr std::uint8_t arrowKeys(Direction direction) {
    switch (direction) {
    case Direction::north:
        return bit(ArrowKey::up);
    case Direction::northEast:
        return bit(ArrowKey::up) | bit(ArrowKey::right);
    case Direction::east:
        return bit(ArrowKey::right);
    case Direction::southEast:
        return bit(ArrowKey::down) | bit(ArrowKey::right);
    case Direction::south:
        return bit(ArrowKey::down);
    case Direction::southWest:
        return bit(ArrowKey::down) | bit(ArrowKey::left);
    case Direction::west:
        return bit(ArrowKey::left);
    case Direction::northWest:
        return bit(ArrowKey::up) | bit(ArrowKey::left);
    }
    return 0;
}

double distance(QPointF a, QPointF b) {
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

} // namespace

std::optional<Direction> WheelSelection::updatePointer(QPointF point, double deadZone,
                                                       std::optional<Direction> hoveredDirection,
                                                       bool isInCancelRegion) {
    if (keyboardPointer_) {
        // Returns before the cancel region or the hovered direction is looked at, so a small
        // jitter cannot undo a keyboard choice.
        if (distance(point, *keyboardPointer_) < pointerThreshold) {
            return direction_;
        }
        pointerHasMoved_ = true;
    } else if (distance(point, origin_) >= pointerThreshold) {
        // Never set back, so a pointer that has once left the origin goes on steering when it
        // returns.
        pointerHasMoved_ = true;
    }
    keyboardPointer_.reset();
    reverseCandidate_.reset();

    if (isInCancelRegion || !pointerHasMoved_) {
        direction_.reset();
    } else if (hoveredDirection) {
        direction_ = hoveredDirection;
    } else {
        direction_ = Direction::resolve(point.x() - origin_.x(), point.y() - origin_.y(), deadZone);
    }
    return direction_;
}

std::optional<Direction> WheelSelection::press(ArrowKey arrow, QPointF pointer, bool cancelOnOpposite) {
    cancelledByOpposite_ = false;
    heldArrows_ |= bit(arrow);

    if (cancelOnOpposite) {
        std::optional<Direction> target;
        // The candidate outlives the first cancelling press so that the second arrow of an
        // opposite diagonal cancels too. From northEast with no arrow held, left cancels; down,
        // pressed while left is still held, is then checked against southWest and cancels again.
        if (reverseCandidate_) {
            target = reverseCandidate_->opposite();
        } else if (direction_ && (arrowKeys(direction_->opposite()) & bit(arrow)) != 0) {
            reverseCandidate_ = direction_;
            target = direction_->opposite();
        }
        // A held arrow outside the opposite direction blocks the cancel: under north with up still
        // held, pressing down leaves up in the set, which south does not contain.
        if (target && (heldArrows_ & ~arrowKeys(*target)) == 0) {
            cancelledByOpposite_ = true;
            direction_.reset();
            keyboardPointer_ = pointer;
            return std::nullopt;
        }
    }

    QPointF sum;
    for (const ArrowKey held : ArrowKey::allCases()) {
        if ((heldArrows_ & bit(held)) != 0) {
            sum += held.unitVector();
        }
    }
    // Opposite arrows sum to zero, inside the dead zone, while two neighbours reach about 1.41.
    direction_ = Direction::resolve(sum.x(), sum.y(), arrowDeadZone);
    keyboardPointer_ = pointer;
    return direction_;
}

void WheelSelection::release(ArrowKey arrow) {
    heldArrows_ &= static_cast<std::uint8_t>(~bit(arrow));
    if (heldArrows_ == 0) {
        reverseCandidate_.reset();
    }
}

void WheelSelection::select(Direction direction, QPointF pointer) {
    direction_ = direction;
    keyboardPointer_ = pointer;
    // Arrows still down are forgotten, so the next press sums its own arrow alone.
    heldArrows_ = 0;
    reverseCandidate_.reset();
    cancelledByOpposite_ = false;
}

} // namespace corvelle
