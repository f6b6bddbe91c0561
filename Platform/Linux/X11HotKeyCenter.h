#pragma once

#include "HotKeyCenter.h"

#include <QAbstractNativeEventFilter>

#include <vector>

struct xcb_connection_t;

namespace corvelle {

// Hot keys as passive key grabs on the root window of the application's own X connection, one grab per
// combination of the lock modifiers, so that Caps Lock and Num Lock do not disable them. Without an X11
// connection (none when the centre is made before the GUI application) every registration fails.
class X11HotKeyCenter final : public HotKeyCenter, private QAbstractNativeEventFilter {
public:
    X11HotKeyCenter();
    ~X11HotKeyCenter() override;

    std::optional<HotKeyRef> registerHotKey(std::uint16_t keyCode, std::uint32_t carbonModifiers,
                                            HotKeyID id) override;
    void unregisterHotKey(HotKeyRef ref) override;

private:
    struct Grab {
        std::uint8_t keyCode = 0;
        std::uint16_t modifiers = 0;
        std::vector<std::uint16_t> variants;
        HotKeyID id;
        bool held = false;
    };

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    std::uint16_t numLockMask() const;
    std::vector<std::uint16_t> lockVariants(std::uint16_t modifiers) const;
    void ungrab(std::uint8_t keyCode, const std::vector<std::uint16_t>& variants) const;

    xcb_connection_t* connection_ = nullptr;
    std::uint32_t root_ = 0;
    std::map<HotKeyRef, Grab> grabs_;
    HotKeyRef nextRef_ = 1;
};

} // namespace corvelle
