#pragma once

#include "Bundle.h"
#include "DesktopEntry.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace corvelle {

// The application entries of the XDG data folders, each desktop-file ID once: the first folder that holds an
// ID wins, as the freedesktop menu rules say.
class DesktopEntryIndex {
public:
    struct Entry {
        // The desktop-file ID, "org.example.Editor.desktop" for applications/org/example/Editor.desktop.
        QString id;
        QString path;
        DesktopEntry entry;
        // The canonical path of the entry's executable, empty when it has none.
        QString executable;
    };

    // $XDG_DATA_HOME, else ~/.local/share.
    static QString dataHome();
    // $XDG_DATA_HOME/applications, then the applications folder of each of $XDG_DATA_DIRS.
    static QStringList folders();
    // The desktop-file ID of the entry at a path: its path below one of the folders with "/" turned into "-",
    // else its file name.
    static QString desktopFileId(const QString& path, const QStringList& folders);
    // The bundle identifier of an entry: its desktop-file ID without ".desktop".
    static QString bundleIdentifier(const QString& desktopFileId);
    // The entry at a file URL read as a bundle; none when it is not an application entry.
    static std::optional<Bundle> bundleAt(const QUrl& url);

    static DesktopEntryIndex scan(const QStringList& folders = DesktopEntryIndex::folders());

    const QList<Entry>& entries() const { return entries_; }
    const Entry* find(const QString& id) const;
    // The entry of a window: by its WM_CLASS (StartupWMClass, else the desktop-file ID), else by the
    // executable of its process. Shown entries are preferred over NoDisplay and Hidden ones.
    const Entry* forWindow(const QString& instance, const QString& windowClass,
                           const QString& executable) const;
    // The entry of an application named in the recently-used file: by its name as desktop-file ID, else by
    // the program of its command line.
    const Entry* forRecentUse(const QString& name, const QString& exec) const;

private:
    template <typename Predicate> const Entry* first(Predicate predicate) const;

    QList<Entry> entries_;
};

} // namespace corvelle
