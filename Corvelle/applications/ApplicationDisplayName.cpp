/*
 * Looks for an application's name in several sources and returns the first that is not blank. The
 * URL must be an existing local desktop entry for which the workspace has a bundle; otherwise
 * there is no name.
 */
#include "applications/ApplicationDisplayName.h"

#include <QFileInfo>

namespace corvelle {

namespace {

const QString bundleExtension = QStringLiteral("desktop");

// Blank text counts as missing, so the search goes on to the next source.
std::optional<QString> accepted(const QString& text) {
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional(trimmed);
}

} // namespace

std::optional<QString> ApplicationDisplayName::localizedName(const Workspace& workspace, const QUrl& url,
                                                             const QStringList& preferredLanguages) {
    if (!url.isLocalFile()) {
        return std::nullopt;
    }
    const QFileInfo file(url.toLocalFile());
    if (file.suffix().toLower() != bundleExtension || !file.exists()) {
        return std::nullopt;
    }
    const std::optional<Bundle> bundle = workspace.bundle(url);
    if (!bundle) {
        return std::nullopt;
    }
    // The development language, or English without one, comes last as the least preferred choice.
    const QStringList preferences =
        preferredLanguages + QStringList{bundle->developmentLocalization.value_or(QStringLiteral("en"))};
    for (const QString& localization : bundle->preferredLocalizations(preferences)) {
        if (const auto name = accepted(bundle->localizedNames.value(localization))) {
            return name;
        }
    }
    for (const QString& key : {QStringLiteral("CFBundleDisplayName"), QStringLiteral("CFBundleName")}) {
        const QVariant value = bundle->information.value(key);
        // A value of another type is skipped, not converted to text.
        if (value.typeId() == QMetaType::QString) {
            if (const auto name = accepted(value.toString())) {
                return name;
            }
        }
    }
    // "org.example.Viewer.desktop" becomes "org.example.Viewer"; a file called just ".desktop"
    // leaves nothing and so has no name.
    QString fileName = file.fileName();
    const QString suffix = u'.' + bundleExtension;
    if (fileName.endsWith(suffix, Qt::CaseInsensitive)) {
        fileName.chop(suffix.size());
    }
    return accepted(fileName);
}

} // namespace corvelle
