#include "settings/LocationSummary.h"

#include "foundation/UriComponents.h"

namespace corvelle {

namespace {

QString localizedFolderName(const QString& name) {
    if (name == u"Applications") {
        return QStringLiteral("应用程序");
    }
    if (name == u"Documents") {
        return QStringLiteral("文稿");
    }
    if (name == u"Desktop") {
        return QStringLiteral("桌面");
    }
    if (name == u"Downloads") {
        return QStringLiteral("下载");
    }
    if (name.isEmpty()) {
        return QStringLiteral("/");
    }
    return name;
}

QString websiteHost(const LaunchItem& item, const QUrl& url) {
    // The host as typed; QUrl would lowercase it.
    const std::optional<UriComponents> parts = UriComponents::split(item.target);
    QString host = parts ? parts->host : url.host();
    if (host.startsWith(u'[') && host.endsWith(u']')) {
        host = host.sliced(1, host.size() - 2);
    }
    return host;
}

} // namespace

QString locationSummary(const LaunchItem& item) {
    const std::optional<QUrl> url = item.url();
    if (!url) {
        return item.target;
    }
    if (item.kind == LaunchItem::Kind::website) {
        const QString host = websiteHost(item, *url);
        return host.isEmpty() ? item.target : host;
    }
    QString path = url->isLocalFile() ? url->toLocalFile() : url->path();
    // "/Users/me/Work/" names the folder Work, not an empty last component.
    while (path.size() > 1 && path.endsWith(u'/')) {
        path.chop(1);
    }
    const qsizetype lastSlash = path.lastIndexOf(u'/');
    const QString name = path.sliced(lastSlash + 1);
    if (name.isEmpty() || path == u"/") {
        return path;
    }
    const QString parent = lastSlash > 0 ? path.first(lastSlash) : QString();
    const QString parentName = parent.sliced(parent.lastIndexOf(u'/') + 1);
    return localizedFolderName(parentName) + QStringLiteral(" / ") + name;
}

} // namespace corvelle
