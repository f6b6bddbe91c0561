#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace corvelle {

// How an application is recognised: by its bundle identifier when both sides have one, else by where its
// bundle lies once symbolic links are resolved.
struct ApplicationIdentity {
    std::optional<QString> bundleIdentifier;
    std::optional<QUrl> bundleURL;

    bool matches(const ApplicationIdentity& other) const;

    bool operator==(const ApplicationIdentity&) const = default;
};

} // namespace corvelle
