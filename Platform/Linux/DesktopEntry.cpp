#include "DesktopEntry.h"

#include "foundation/RegularFile.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace corvelle {

namespace {

// An entry is a few kilobytes; anything far larger is not one.
constexpr qint64 maximumEntrySize = 1 << 20;

QString unescapeValue(QStringView value) {
    QString result;
    result.reserve(value.size());
    for (qsizetype index = 0; index < value.size(); ++index) {
        const QChar c = value[index];
        if (c != u'\\' || index + 1 == value.size()) {
            result.append(c);
            continue;
        }
        const QChar next = value[++index];
        switch (next.unicode()) {
        case u's':
            result.append(u' ');
            break;
        case u'n':
            result.append(u'\n');
            break;
        case u't':
            result.append(u'\t');
            break;
        case u'r':
            result.append(u'\r');
            break;
        case u'\\':
            result.append(u'\\');
            break;
        default:
            // Other escapes belong to the value's own syntax (Exec quoting, list separators).
            result.append(u'\\');
            result.append(next);
        }
    }
    return result;
}

} // namespace

std::optional<DesktopEntry> DesktopEntry::parse(const QByteArray& bytes) {
    DesktopEntry entry;
    bool seenGroup = false;
    bool inGroup = false;
    const QList<QByteArray> lines = bytes.split('\n');
    for (const QByteArray& rawLine : lines) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.isEmpty() || line.startsWith(u'#')) {
            continue;
        }
        if (line.startsWith(u'[')) {
            if (seenGroup && inGroup) {
                break;
            }
            inGroup = line == QStringLiteral("[Desktop Entry]");
            seenGroup = seenGroup || inGroup;
            continue;
        }
        if (!inGroup) {
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (equals <= 0) {
            continue;
        }
        QString key = line.left(equals).trimmed();
        const QString value = unescapeValue(QStringView(line).mid(equals + 1).trimmed());
        QString locale;
        if (const qsizetype open = key.indexOf(u'['); open > 0 && key.endsWith(u']')) {
            locale = key.mid(open + 1, key.size() - open - 2);
            key.truncate(open);
        }
        if (!locale.isEmpty()) {
            if (key == QStringLiteral("Name")) {
                entry.localizedNames.insert(locale, value);
            }
            continue;
        }
        // The first occurrence of a key counts.
        const auto set = [&value](std::optional<QString>& field) {
            if (!field) {
                field = value;
            }
        };
        if (key == QStringLiteral("Type")) {
            if (entry.type.isEmpty()) {
                entry.type = value;
            }
        } else if (key == QStringLiteral("Name")) {
            set(entry.name);
        } else if (key == QStringLiteral("Icon")) {
            set(entry.icon);
        } else if (key == QStringLiteral("Exec")) {
            set(entry.exec);
        } else if (key == QStringLiteral("TryExec")) {
            set(entry.tryExec);
        } else if (key == QStringLiteral("StartupWMClass")) {
            set(entry.startupWMClass);
        } else if (key == QStringLiteral("NoDisplay")) {
            set(entry.noDisplay);
        } else if (key == QStringLiteral("Hidden")) {
            set(entry.hidden);
        }
    }
    if (!seenGroup) {
        return std::nullopt;
    }
    return entry;
}

std::optional<DesktopEntry> DesktopEntry::read(const QString& path) {
    const std::optional<QByteArray> bytes =
        RegularFile::read(path, RegularFile::Links::follow, maximumEntrySize);
    if (!bytes) {
        return std::nullopt;
    }
    std::optional<DesktopEntry> entry = parse(*bytes);
    if (!entry || entry->type != QStringLiteral("Application")) {
        return std::nullopt;
    }
    return entry;
}

std::optional<QStringList> DesktopEntry::splitExec(const QString& exec) {
    QStringList arguments;
    QString current;
    bool inArgument = false;
    bool quoted = false;
    for (qsizetype index = 0; index < exec.size(); ++index) {
        const QChar c = exec[index];
        if (quoted) {
            if (c == u'"') {
                quoted = false;
            } else if (c == u'\\' && index + 1 < exec.size() &&
                       QStringView(u"\"`$\\").contains(exec[index + 1])) {
                current.append(exec[++index]);
            } else {
                current.append(c);
            }
        } else if (c == u' ' || c == u'\t') {
            if (inArgument) {
                arguments.append(current);
                current.clear();
                inArgument = false;
            }
        } else if (c == u'"') {
            quoted = true;
            inArgument = true;
        } else {
            current.append(c);
            inArgument = true;
        }
    }
    if (quoted) {
        return std::nullopt;
    }
    if (inArgument) {
        arguments.append(current);
    }
    return arguments;
}

QString DesktopEntry::quoteExecArgument(const QString& argument) {
    QString quoted = QStringLiteral("\"");
    for (const QChar c : argument) {
        if (QStringView(u"\"`$\\").contains(c)) {
            quoted.append(u'\\');
        } else if (c == u'%') {
            quoted.append(u'%');
        }
        quoted.append(c);
    }
    quoted.append(u'"');
    return quoted;
}

QString DesktopEntry::escapeValue(const QString& value) {
    QString escaped;
    escaped.reserve(value.size());
    for (qsizetype index = 0; index < value.size(); ++index) {
        const QChar c = value[index];
        switch (c.unicode()) {
        case u'\\':
            escaped.append(QStringLiteral("\\\\"));
            break;
        case u'\n':
            escaped.append(QStringLiteral("\\n"));
            break;
        case u'\t':
            escaped.append(QStringLiteral("\\t"));
            break;
        case u'\r':
            escaped.append(QStringLiteral("\\r"));
            break;
        case u' ':
            // Leading spaces would be trimmed away.
            escaped.append(index == 0 ? QStringLiteral("\\s") : QStringLiteral(" "));
            break;
        default:
            escaped.append(c);
        }
    }
    return escaped;
}

std::optional<QString> DesktopEntry::findProgram(const QString& program) {
    if (program.isEmpty()) {
        return std::nullopt;
    }
    if (program.contains(u'/')) {
        const QFileInfo info(program);
        if (info.isAbsolute() && info.isFile() && info.isExecutable()) {
            return info.absoluteFilePath();
        }
        return std::nullopt;
    }
    const QString found = QStandardPaths::findExecutable(program);
    if (found.isEmpty()) {
        return std::nullopt;
    }
    return found;
}

std::optional<QString> DesktopEntry::program() const {
    if (!exec) {
        return std::nullopt;
    }
    const std::optional<QStringList> arguments = splitExec(*exec);
    if (!arguments || arguments->isEmpty()) {
        return std::nullopt;
    }
    return arguments->front();
}

std::optional<QStringList> DesktopEntry::execArguments() const {
    if (!exec) {
        return std::nullopt;
    }
    std::optional<QStringList> arguments = splitExec(*exec);
    if (!arguments) {
        return std::nullopt;
    }
    QStringList expanded;
    for (const QString& argument : std::as_const(*arguments)) {
        QString result;
        bool hadFieldCode = false;
        for (qsizetype index = 0; index < argument.size(); ++index) {
            if (argument[index] != u'%' || index + 1 == argument.size()) {
                result.append(argument[index]);
            } else if (argument[++index] == u'%') {
                result.append(u'%');
            } else {
                // A field code stands for files, URLs or names that a start without files does not have.
                hadFieldCode = true;
            }
        }
        if (!hadFieldCode || !result.isEmpty()) {
            expanded.append(result);
        }
    }
    return expanded;
}

std::optional<QString> DesktopEntry::executablePath() const {
    if (tryExec) {
        return findProgram(*tryExec);
    }
    if (const std::optional<QString> programName = program()) {
        return findProgram(*programName);
    }
    return std::nullopt;
}

} // namespace corvelle
