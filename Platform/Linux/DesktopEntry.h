#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace corvelle {

// The "Desktop Entry" group of a freedesktop .desktop file: the keys this program reads.
struct DesktopEntry {
    QString type;
    std::optional<QString> name;
    // Name[locale] by locale.
    QMap<QString, QString> localizedNames;
    std::optional<QString> icon;
    std::optional<QString> exec;
    std::optional<QString> tryExec;
    std::optional<QString> startupWMClass;
    // The Boolean keys as written; the readers decide what counts as true.
    std::optional<QString> noDisplay;
    std::optional<QString> hidden;

    // None when the text has no "Desktop Entry" group.
    static std::optional<DesktopEntry> parse(const QByteArray& bytes);
    // None when the file cannot be read or is not an application entry.
    static std::optional<DesktopEntry> read(const QString& path);

    // Splits an Exec value into its arguments (quoting of the desktop entry format); none when a quote is
    // open.
    static std::optional<QStringList> splitExec(const QString& exec);
    // One argument as Exec writes it: quoted, with the characters that are special inside quotes escaped and
    // a literal percent sign doubled.
    static QString quoteExecArgument(const QString& argument);
    // A value of type string as the file holds it: backslashes, line breaks and tabs escaped.
    static QString escapeValue(const QString& value);
    // The absolute path of an executable file: the program itself when it is an absolute path, else its
    // match on PATH; none when there is none.
    static std::optional<QString> findProgram(const QString& program);

    // The first argument of Exec.
    std::optional<QString> program() const;
    // The arguments of Exec as the program receives them when no file is opened: field codes dropped and
    // "%%" read as a percent sign. None without Exec or with a quote left open.
    std::optional<QStringList> execArguments() const;
    // The program that TryExec names, or when there is no TryExec the program of Exec, found and executable.
    std::optional<QString> executablePath() const;
    static bool isTrue(const std::optional<QString>& value) { return value == QStringLiteral("true"); }
    // Neither NoDisplay nor Hidden is set.
    bool isShown() const { return !isTrue(noDisplay) && !isTrue(hidden); }
};

} // namespace corvelle
