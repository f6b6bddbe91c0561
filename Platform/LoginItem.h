#pragma once

#include <QString>
#include <QUrl>

#include <cstdint>
#include <optional>

namespace corvelle {

// The program as an item that the desktop starts when the user logs in.
class LoginItem {
public:
    // The states a login item can be in, numbered as the other platform's service reports them.
    enum class Status : std::uint8_t {
        notRegistered = 0,
        enabled = 1,
        // Registered, but the user still has to allow it in the desktop's settings.
        requiresApproval = 2,
        notFound = 3,
    };

    virtual ~LoginItem() = default;

    virtual Status status() const = 0;
    // None on success, else the reason for the user.
    virtual std::optional<QString> registerItem() = 0;
    virtual std::optional<QString> unregisterItem() = 0;
    // Where the user looks after the program's login items: opened in the file manager.
    virtual QUrl settingsLocation() const = 0;
};

} // namespace corvelle
