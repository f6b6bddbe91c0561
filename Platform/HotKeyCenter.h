#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>

namespace corvelle {

// Names one hot key in the events: a program-wide signature and the owner's own id.
struct HotKeyID {
    std::uint32_t signature = 0;
    std::uint32_t id = 0;

    bool operator==(const HotKeyID&) const = default;
};

struct HotKeyEvent {
    enum Kind { pressed, released };

    Kind kind = pressed;
    HotKeyID id;
};

// System-wide hot keys for a virtual key code and a hot-key modifier mask (ShortcutModifiers::carbonFlags()).
// Registrations are exclusive: a combination that this program or another client already holds is refused.
// Events reach every installed handler in turn on the main thread until one of them takes the event; a held
// key gives one press and one release.
class HotKeyCenter {
public:
    using HotKeyRef = std::uint64_t;
    using HandlerRef = std::uint64_t;
    // Answers true when the event was its own, which ends the delivery.
    using Handler = std::function<bool(const HotKeyEvent&)>;

    HotKeyCenter() = default;
    HotKeyCenter(const HotKeyCenter&) = delete;
    HotKeyCenter& operator=(const HotKeyCenter&) = delete;
    virtual ~HotKeyCenter();

    // None when the combination is refused: taken, a key without a keycode here, or no display.
    virtual std::optional<HotKeyRef> registerHotKey(std::uint16_t keyCode, std::uint32_t carbonModifiers,
                                                    HotKeyID id) = 0;
    virtual void unregisterHotKey(HotKeyRef ref) = 0;

    HandlerRef installHandler(Handler handler);
    void removeHandler(HandlerRef ref);

protected:
    // Hands the event to the handlers; a handler may install or remove handlers, or destroy its own owner.
    void deliver(const HotKeyEvent& event);

private:
    std::map<HandlerRef, Handler> handlers_;
    HandlerRef nextHandler_ = 1;
};

} // namespace corvelle
