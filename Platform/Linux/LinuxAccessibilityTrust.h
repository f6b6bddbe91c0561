#pragma once

#include "AccessibilityTrust.h"

namespace corvelle {

// Linux has no such permission to ask for, and no secure keyboard entry that other programs could switch on.
class LinuxAccessibilityTrust final : public AccessibilityTrust {
public:
    bool isTrusted() override { return true; }
    bool requestTrust() override { return true; }
    bool isSecureInputEnabled() override { return false; }
    bool openSettings() override { return false; }
};

} // namespace corvelle
