#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

namespace corvelle::UpdateConfiguration {

// The bundle information's keys of the update feed and of the public key that checks its updates.
inline QString feedURLKey() {
    return QStringLiteral("CorvelleUpdateFeedURL");
}
inline QString publicKeyKey() {
    return QStringLiteral("CorvelleUpdatePublicKey");
}

// The bundle names no feed or no key.
QString notConfiguredText();
// The bundle names them, but not in a usable form.
QString invalidText();

// Why the bundle's update configuration cannot be used, in the user's words; none when it can. The feed must
// be an https URL with a host and without user, password, query, fragment or whitespace; the key the standard
// base64 text of 32 bytes.
std::optional<QString> issue(const QVariantMap& info);

} // namespace corvelle::UpdateConfiguration
