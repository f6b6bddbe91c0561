#pragma once

namespace corvelle {

// Whether the process may watch and synthesise input events, and whether another program has taken the
// keyboard for secure text entry.
class AccessibilityTrust {
public:
    virtual ~AccessibilityTrust() = default;

    virtual bool isTrusted() = 0;
    // The same check, which also asks the user to grant the permission when it is missing.
    virtual bool requestTrust() = 0;
    virtual bool isSecureInputEnabled() = 0;
    // Opens the system's own list where the permission is granted; false where the system has none, and the
    // caller explains the permission itself.
    virtual bool openSettings() = 0;
};

} // namespace corvelle
