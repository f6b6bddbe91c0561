#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <set>

namespace corvelle::test {

// Sends key events the way Qt's X11 backend makes them: the X11 keycode as the native scan code and the X11
// modifier state from before the event as the native modifiers. Keys are given as virtual key codes.
class SimulatedKeyboard {
public:
    explicit SimulatedKeyboard(QObject* target) : target_(target) {}

    // Answers whether the event was accepted.
    bool press(std::uint16_t keyCode, const QString& text = {});
    bool release(std::uint16_t keyCode);
    // A held key's repetition: a release and a press, both marked as repeated.
    void repeat(std::uint16_t keyCode, const QString& text = {});
    // A key that has no virtual key code.
    bool pressNative(std::uint32_t x11KeyCode);
    bool releaseNative(std::uint32_t x11KeyCode);

private:
    bool send(bool press, std::uint32_t x11KeyCode, const QString& text, bool autoRepeat);
    std::uint32_t state() const;

    QObject* target_;
    std::set<std::uint16_t> heldModifierKeys_;
    bool capsLockOn_ = false;
};

} // namespace corvelle::test
