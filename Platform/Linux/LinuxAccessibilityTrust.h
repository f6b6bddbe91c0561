#pragma once

#include "AccessibilityTrust.h"

namespace corvelle {

// Linux has no such permission to ask for.
class LinuxAccessibilityTrust final : public AccessibilityTrust {
public:
    bool isTrusted() override { return true; }
};

} // namespace corvelle
