#include "DesktopEntryIndex.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace corvelle {

namespace {

QStringList dataDirs() {
    QStringList dirs;
    const QStringList configured = qEnvironmentVariable("XDG_DATA_DIRS").split(u':', Qt::SkipEmptyParts);
    for (const QString& dir : configured) {
        if (QDir::isAbsolutePath(dir)) {
            dirs.append(dir);
        }
    }
    if (dirs.isEmpty()) {
        dirs = {QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")};
    }
    return dirs;
}

// The words of a command line as a POSIX shell would split it; it is only read, never run.
QStringList shellWords(const QString& text) {
    QStringList words;
    QString current;
    bool inWord = false;
    QChar quote;
    for (qsizetype index = 0; index < text.size(); ++index) {
        const QChar c = text[index];
        if (quote == u'\'') {
            if (c == u'\'') {
                quote = QChar();
            } else {
                current.append(c);
            }
        } else if (quote == u'"') {
            if (c == u'"') {
                quote = QChar();
            } else if (c == u'\\' && index + 1 < text.size()) {
                current.append(text[++index]);
            } else {
                current.append(c);
            }
        } else if (c.isSpace()) {
            if (inWord) {
                words.append(current);
                current.clear();
                inWord = false;
            }
        } else if (c == u'\'' || c == u'"') {
            quote = c;
            inWord = true;
        } else if (c == u'\\' && index + 1 < text.size()) {
            current.append(text[++index]);
            inWord = true;
        } else {
            current.append(c);
            inWord = true;
        }
    }
    if (inWord) {
        words.append(current);
    }
    return words;
}

// The program's file name in a recorded command line such as "'gedit %u'" or "/usr/bin/gedit %u".
QString recordedProgram(const QString& exec) {
    QStringList words = shellWords(exec);
    // Some writers quote the whole command line as one word.
    if (words.size() == 1 && words.front().contains(u' ')) {
        words = shellWords(words.front());
    }
    if (words.isEmpty()) {
        return {};
    }
    return QFileInfo(words.front()).fileName();
}

} // namespace

QString DesktopEntryIndex::dataHome() {
    const QString configured = qEnvironmentVariable("XDG_DATA_HOME");
    if (QDir::isAbsolutePath(configured)) {
        return configured;
    }
    return QDir::homePath() + QStringLiteral("/.local/share");
}

QStringList DesktopEntryIndex::folders() {
    QStringList result{dataHome() + QStringLiteral("/applications")};
    for (const QString& dir : dataDirs()) {
        result.append(dir + QStringLiteral("/applications"));
    }
    result.removeDuplicates();
    return result;
}

QString DesktopEntryIndex::desktopFileId(const QString& path, const QStringList& folders) {
    const QString cleanPath = QDir::cleanPath(path);
    for (const QString& folder : folders) {
        for (const QString& prefix : {QDir::cleanPath(folder), QFileInfo(folder).canonicalFilePath()}) {
            if (!prefix.isEmpty() && cleanPath.startsWith(prefix + u'/')) {
                return cleanPath.mid(prefix.size() + 1).replace(u'/', u'-');
            }
        }
    }
    return QFileInfo(cleanPath).fileName();
}

QString DesktopEntryIndex::bundleIdentifier(const QString& desktopFileId) {
    const QString suffix = QStringLiteral(".desktop");
    return desktopFileId.endsWith(suffix) ? desktopFileId.chopped(suffix.size()) : desktopFileId;
}

std::optional<Bundle> DesktopEntryIndex::bundleAt(const QUrl& url) {
    if (!url.isLocalFile()) {
        return std::nullopt;
    }
    const QString path = url.toLocalFile();
    const std::optional<DesktopEntry> entry = DesktopEntry::read(path);
    if (!entry) {
        return std::nullopt;
    }
    Bundle bundle;
    bundle.bundleURL = url;
    bundle.bundleIdentifier = bundleIdentifier(desktopFileId(path, folders()));
    if (const std::optional<QString> executable = entry->executablePath()) {
        bundle.executableURL = QUrl::fromLocalFile(*executable);
    }
    const auto inform = [&bundle](const QString& key, const std::optional<QString>& value) {
        if (value) {
            bundle.information.insert(key, *value);
        }
    };
    inform(QStringLiteral("CFBundleName"), entry->name);
    inform(QStringLiteral("LSUIElement"), entry->noDisplay);
    inform(QStringLiteral("LSBackgroundOnly"), entry->hidden);
    bundle.localizedNames = entry->localizedNames;
    return bundle;
}

DesktopEntryIndex DesktopEntryIndex::scan(const QStringList& folders) {
    DesktopEntryIndex index;
    QSet<QString> seen;
    for (const QString& folder : folders) {
        QStringList relativePaths;
        const QDir root(folder);
        QDirIterator iterator(folder, {QStringLiteral("*.desktop")}, QDir::Files,
                              QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
        while (iterator.hasNext()) {
            relativePaths.append(root.relativeFilePath(iterator.next()));
        }
        std::sort(relativePaths.begin(), relativePaths.end());
        for (const QString& relativePath : relativePaths) {
            const QString id = QString(relativePath).replace(u'/', u'-');
            if (seen.contains(id)) {
                continue;
            }
            const QString path = root.filePath(relativePath);
            std::optional<DesktopEntry> entry = DesktopEntry::read(path);
            if (!entry) {
                continue;
            }
            seen.insert(id);
            const std::optional<QString> executable = entry->executablePath();
            const QString canonical = executable ? QFileInfo(*executable).canonicalFilePath() : QString();
            index.entries_.append(Entry{id, path, std::move(*entry), canonical});
        }
    }
    return index;
}

template <typename Predicate>
const DesktopEntryIndex::Entry* DesktopEntryIndex::first(Predicate predicate) const {
    const Entry* hiddenMatch = nullptr;
    for (const Entry& entry : entries_) {
        if (!predicate(entry)) {
            continue;
        }
        if (entry.entry.isShown()) {
            return &entry;
        }
        if (!hiddenMatch) {
            hiddenMatch = &entry;
        }
    }
    return hiddenMatch;
}

const DesktopEntryIndex::Entry* DesktopEntryIndex::find(const QString& id) const {
    const auto found =
        std::find_if(entries_.begin(), entries_.end(), [&id](const Entry& e) { return e.id == id; });
    return found == entries_.end() ? nullptr : &*found;
}

const DesktopEntryIndex::Entry* DesktopEntryIndex::forWindow(const QString& instance,
                                                             const QString& windowClass,
                                                             const QString& executable) const {
    const auto named = [&](const QString& name) {
        return !name.isEmpty() && (name.compare(windowClass, Qt::CaseInsensitive) == 0 ||
                                   name.compare(instance, Qt::CaseInsensitive) == 0);
    };
    if (const Entry* entry =
            first([&](const Entry& e) { return e.entry.startupWMClass && named(*e.entry.startupWMClass); })) {
        return entry;
    }
    if (const Entry* entry = first([&](const Entry& e) { return named(bundleIdentifier(e.id)); })) {
        return entry;
    }
    const QString canonical = executable.isEmpty() ? QString() : QFileInfo(executable).canonicalFilePath();
    if (canonical.isEmpty()) {
        return nullptr;
    }
    return first([&](const Entry& e) { return e.executable == canonical; });
}

const DesktopEntryIndex::Entry* DesktopEntryIndex::forRecentUse(const QString& name,
                                                                const QString& exec) const {
    const auto isId = [](const Entry& e, const QString& text) {
        return !text.isEmpty() && bundleIdentifier(e.id).compare(text, Qt::CaseInsensitive) == 0;
    };
    if (const Entry* entry = first([&](const Entry& e) { return isId(e, name); })) {
        return entry;
    }
    const QString program = recordedProgram(exec);
    if (program.isEmpty()) {
        return nullptr;
    }
    if (const Entry* entry = first([&](const Entry& e) { return isId(e, program); })) {
        return entry;
    }
    return first([&](const Entry& e) {
        const std::optional<QString> own = e.entry.program();
        return own && QFileInfo(*own).fileName() == program;
    });
}

} // namespace corvelle
