#pragma once

#include <QByteArray>
#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <optional>
#include <utility>

namespace corvelle::test {

// Sets environment variables for its lifetime and restores the previous values afterwards.
class ScopedEnvironment {
public:
    ScopedEnvironment() = default;
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
    ~ScopedEnvironment();

    void set(const char* name, const QString& value);
    void unset(const char* name);

private:
    QList<std::pair<QByteArray, std::optional<QByteArray>>> saved_;
};

// A desktop of its own in a temporary folder: XDG_DATA_HOME, one XDG_DATA_DIRS folder and a folder of
// programs put first on PATH. Entries, programs, icons and the recently-used file are written by the test.
class DesktopFixture {
public:
    struct Use {
        QString name;
        QString exec;
        QDateTime modified;
        int count = 1;
    };

    DesktopFixture();

    QString root() const { return dir_.path(); }
    QString dataHome() const { return dir_.filePath(QStringLiteral("home/.local/share")); }
    QString dataDir() const { return dir_.filePath(QStringLiteral("usr/share")); }
    QString bin() const { return dir_.filePath(QStringLiteral("bin")); }
    QString systemApplications() const { return dataDir() + QStringLiteral("/applications"); }
    QString userApplications() const { return dataHome() + QStringLiteral("/applications"); }

    // Writes a file, creating its folders; returns its path.
    static QString write(const QString& path, const QByteArray& content);
    // An executable shell script in bin(); returns its path.
    QString addProgram(const QString& name, const QByteArray& script = "#!/bin/sh\nexit 0\n");
    // An application entry in a folder with the given "Desktop Entry" lines after "Type=Application".
    static QString addEntry(const QString& folder, const QString& relativePath, const QString& lines);
    // A 16x16 PNG of one colour; returns its path.
    QString addIcon(const QString& name, const QColor& color);
    // Writes $XDG_DATA_HOME/recently-used.xbel with one bookmark per use.
    void writeRecentlyUsed(const QList<Use>& uses);

private:
    QTemporaryDir dir_;
    ScopedEnvironment environment_;
};

} // namespace corvelle::test
