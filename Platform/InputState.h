#pragma once

#include <QObject>
#include <QPointF>

#include <cstdint>

namespace corvelle {

// What the input devices hold right now, independent of any event stream, and word of the modifier keys
// changing.
class InputState : public QObject {
    Q_OBJECT

public:
    // Set in modifierFlags() while the Caps Lock key itself is physically down.
    static constexpr std::uint64_t capsLockKeyDown = 0x80;

    // Mouse buttons in pressedMouseButtons().
    static constexpr std::uint32_t leftButton = 1;
    static constexpr std::uint32_t rightButton = 2;
    static constexpr std::uint32_t otherButton = 4;

    using QObject::QObject;

    // The modifiers that are physically down, in the event flags' layout (EventFlags.h).
    virtual std::uint64_t modifierFlags() = 0;
    // Whether the key of a virtual key code is physically down.
    virtual bool isKeyDown(std::uint16_t code) = 0;
    virtual std::uint32_t pressedMouseButtons() = 0;
    // In points, upward, with the origin at the bottom-left corner of the primary screen.
    virtual QPointF pointerLocation() = 0;

Q_SIGNALS:
    // The modifier keys that are down changed, whichever application has the keyboard. Announced from the
    // first connection on, so that nothing watches for a program that does not ask.
    void modifiersChanged();
};

} // namespace corvelle
