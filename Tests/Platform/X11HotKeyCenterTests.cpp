#include "Linux/X11HotKeyCenter.h"
#include "keys/KeyCode.h"
#include "keys/ShortcutModifiers.h"

#include <gtest/gtest.h>

using namespace corvelle;

TEST(X11HotKeyCenter, WithoutAnX11DisplayEveryRegistrationFails) {
    X11HotKeyCenter center;
    const std::uint32_t flags = (ShortcutModifiers::control() | ShortcutModifiers::option()).carbonFlags();
    EXPECT_EQ(center.registerHotKey(KeyCode::k, flags, {1, 1}), std::nullopt);
}
