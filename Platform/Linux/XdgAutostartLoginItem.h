#pragma once

#include "LoginItem.h"

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>

#include <functional>
#include <memory>

namespace corvelle {

// The login item of a freedesktop session: an autostart entry "com.marrowfell.corvelle.desktop" in
// $XDG_CONFIG_HOME/autostart (default ~/.config) whose Exec names the program, quoted as the entry format
// says, so any path starts as it is. The item is enabled while that entry exists, starts this program and is
// not hidden. No approval is ever needed.
class XdgAutostartLoginItem final : public LoginItem {
public:
    // Replaces a file atomically; throws FileError.
    using WriteFile = std::function<void(const QString& path, const QByteArray& data)>;

    // The entry in `configHome`'s autostart folder, starting `executable`; an empty `write` writes with
    // AtomicFile.
    XdgAutostartLoginItem(QString configHome, QString executable, WriteFile write = {});

    // The running program in the user's configuration folder; needs the application object.
    static std::unique_ptr<XdgAutostartLoginItem> forCurrentUser();
    // $XDG_CONFIG_HOME when it is an absolute path, else ~/.config.
    static QString configHome(const QProcessEnvironment& environment);
    static QString fileName();

    QString entryPath() const;
    // The entry's text for an executable; none when the path cannot be written in an entry.
    static std::optional<QByteArray> entry(const QString& executable);

    Status status() const override;
    std::optional<QString> registerItem() override;
    std::optional<QString> unregisterItem() override;
    QUrl settingsLocation() const override;

private:
    QString autostartFolder() const;
    bool startsThisProgram(const QString& program) const;

    QString configHome_;
    QString executable_;
    WriteFile write_;
};

} // namespace corvelle
