#pragma once

#include "Workspace.h"

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace corvelle {

// The name under which the user knows an application.
class ApplicationDisplayName {
public:
    ApplicationDisplayName() = delete;

    // The display name of the application entry at a file URL for the preferred languages: the entry's name
    // for the best of its localizations, else its unlocalized name, else its file name without the extension;
    // each trimmed, and none when all are empty or the URL is no application entry.
    static std::optional<QString>
    localizedName(const Workspace& workspace, const QUrl& url,
                  const QStringList& preferredLanguages = QLocale().uiLanguages());
};

} // namespace corvelle
