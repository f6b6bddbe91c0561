#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <optional>

namespace corvelle {

// An application bundle as the workspace reads it.
struct Bundle {
    QUrl bundleURL;
    std::optional<QString> bundleIdentifier;
    std::optional<QUrl> executableURL;
    // Information values by key: "CFBundleName", "CFBundleDisplayName", "LSUIElement", "LSBackgroundOnly".
    QVariantMap information;
    // The display name of each localization the bundle carries.
    QMap<QString, QString> localizedNames;
    std::optional<QString> developmentLocalization;

    // The bundle's localizations that serve the preferred languages, best first: for each preference those
    // matching language_COUNTRY@MODIFIER, language_COUNTRY, language@MODIFIER and language, in that order.
    // Preferences may be written as "zh-Hans-CN" or "de_DE.UTF-8@euro".
    QStringList preferredLocalizations(const QStringList& preferences) const;

    bool operator==(const Bundle&) const = default;
};

} // namespace corvelle
