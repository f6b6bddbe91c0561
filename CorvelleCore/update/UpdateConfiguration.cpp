/*
 * Tells whether the bundle's update settings are usable and, if not, why. issue reports absent
 * settings before malformed ones and examines the feed URL before the key; no result means that
 * both passed.
 */
#include "update/UpdateConfiguration.h"

#include "foundation/Base64.h"
#include "foundation/UriComponents.h"

#include <QUrl>

#include <algorithm>

namespace corvelle::UpdateConfiguration {

namespace {

// A value that is not a string counts as absent, so a number stored as the key leads to
// notConfiguredText, not invalidText.
std::optional<QString> nonEmptyString(const QVariantMap& info, const QString& key) {
    const QVariant value = info.value(key);
    if (value.typeId() != QMetaType::QString || value.toString().isEmpty()) {
        return std::nullopt;
    }
    return value.toString();
}

bool hasWhitespace(const QString& text) {
    // Every Unicode separator and the line-breaking controls.
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); });
}

} // namespace

QString notConfiguredText() {
    return QStringLiteral("更新服务尚未配置，目前不会自动联网检查。");
}

QString invalidText() {
    return QStringLiteral("更新服务配置无效，请安装配置完整的版本。");
}

std::optional<QString> issue(const QVariantMap& info) {
    const std::optional<QString> feed = nonEmptyString(info, feedURLKey());
    const std::optional<QString> key = nonEmptyString(info, publicKeyKey());
    if (!feed || !key) {
        return notConfiguredText();
    }
    const std::optional<UriComponents> parts = UriComponents::split(*feed);
    // The scheme is compared in lower case, so "HTTPS" passes. Whitespace is looked for in the
    // whole text, so a trailing space is refused too.
    if (!parts || parts->scheme.toLower() != u"https" || parts->host.isEmpty() || parts->hasUser ||
        parts->hasPassword || parts->hasQuery || parts->hasFragment || hasWhitespace(*feed)) {
        return invalidText();
    }
    if (!QUrl(*feed, QUrl::StrictMode).isValid()) {
        return invalidText();
    }
    const std::optional<QByteArray> publicKey = Base64::decode(*key);
    if (!publicKey || publicKey->size() != 32) {
        return invalidText();
    }
    return std::nullopt;
}

} // namespace corvelle::UpdateConfiguration
