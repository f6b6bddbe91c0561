#include "settings/LaunchItem.h"

#include "foundation/Json.h"
#include "foundation/UriComponents.h"

#include <QDir>

namespace corvelle {

namespace {

std::optional<QUrl> parseUrl(const QString& text) {
    if (text.isEmpty()) {
        return std::nullopt;
    }
    QUrl url(text, QUrl::StrictMode);
    if (!url.isValid()) {
        return std::nullopt;
    }
    return url;
}

// The checks of a web address, on text that has its scheme: it parses, is an http or https URL with a host
// without spaces, and carries no user information. Its parts when it passes.
std::optional<UriComponents> acceptedWebAddress(const QString& text) {
    const std::optional<UriComponents> parts = UriComponents::split(text);
    if (!parts || !parseUrl(text)) {
        return std::nullopt;
    }
    const QString scheme = parts->scheme.toLower();
    if (scheme != u"http" && scheme != u"https") {
        return std::nullopt;
    }
    if (!parts->hasAuthority || parts->host.isEmpty() || parts->host.contains(u' ')) {
        return std::nullopt;
    }
    if (parts->hasUser || parts->hasPassword) {
        return std::nullopt;
    }
    return parts;
}

QString expandingTilde(const QString& path) {
    if (path == u'~') {
        return QDir::homePath();
    }
    if (path.startsWith(QStringLiteral("~/"))) {
        return QDir::homePath() + path.sliced(1);
    }
    return path;
}

} // namespace

std::optional<QUrl> LaunchItem::url() const {
    if (kind == Kind::website) {
        // A stored address passes the checks of a typed one: the settings file may have been edited by hand.
        return acceptedWebAddress(target) ? parseUrl(target) : std::nullopt;
    }
    // Never against the working folder, which is whatever the program was started in.
    const QString path = expandingTilde(target);
    if (!QDir::isAbsolutePath(path)) {
        return std::nullopt;
    }
    return QUrl::fromLocalFile(path);
}

std::optional<LaunchItem> LaunchItem::website(const QString& name, const QString& address) {
    QString text = address.trimmed();
    if (!text.contains(QStringLiteral("://"))) {
        text.prepend(QStringLiteral("https://"));
    }
    const std::optional<UriComponents> parts = acceptedWebAddress(text);
    if (!parts) {
        return std::nullopt;
    }
    QString host = parts->host;
    // The host of an IPv6 address is the address without its brackets.
    if (host.startsWith(u'[') && host.endsWith(u']')) {
        host = host.sliced(1, host.size() - 2);
    }
    const QString trimmedName = name.trimmed();
    return LaunchItem{trimmedName.isEmpty() ? host : trimmedName, text, Kind::website};
}

void LaunchItem::toJson(Json::Writer& out) const {
    out.beginObject();
    out.key("kind").string(kind.rawValue());
    out.key("name").string(name);
    out.key("target").string(target);
    out.endObject();
}

LaunchItem LaunchItem::fromJson(const Json::Value& value) {
    const Json::Value& object = Json::toObject(value, "launch item");
    const QString kindText = Json::required(object, "kind", Json::toString);
    const std::optional<Kind> kind = Kind::fromRawValue(kindText);
    if (!kind) {
        Json::fail("kind", "unknown kind");
    }
    return {Json::required(object, "name", Json::toString), Json::required(object, "target", Json::toString),
            *kind};
}

} // namespace corvelle
