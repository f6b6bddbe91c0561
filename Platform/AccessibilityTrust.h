#pragma once

namespace corvelle {

// Whether the process may watch and synthesise input events.
class AccessibilityTrust {
public:
    virtual ~AccessibilityTrust() = default;

    virtual bool isTrusted() = 0;
};

} // namespace corvelle
