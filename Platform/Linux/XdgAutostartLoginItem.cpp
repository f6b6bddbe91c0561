#include "Linux/XdgAutostartLoginItem.h"

#include "Linux/DesktopEntry.h"
#include "foundation/AtomicFile.h"
#include "foundation/CorvelleIdentity.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <unistd.h>

namespace corvelle {

namespace {

// Our entry is a few lines; a larger file at its place is someone else's.
constexpr qint64 maximumEntrySize = 64 * 1024;

QString describe(const FileError& error) {
    return QString::fromLocal8Bit(error.what());
}

} // namespace

XdgAutostartLoginItem::XdgAutostartLoginItem(QString configHome, QString executable, WriteFile write)
    : configHome_(std::move(configHome)), executable_(std::move(executable)), write_(std::move(write)) {
    if (!write_) {
        write_ = [](const QString& path, const QByteArray& data) { AtomicFile::write(path, data); };
    }
}

std::unique_ptr<XdgAutostartLoginItem> XdgAutostartLoginItem::forCurrentUser() {
    // The file the kernel started, whatever name or link it was started by.
    return std::make_unique<XdgAutostartLoginItem>(configHome(QProcessEnvironment::systemEnvironment()),
                                                   QCoreApplication::applicationFilePath());
}

QString XdgAutostartLoginItem::configHome(const QProcessEnvironment& environment) {
    const QString configured = environment.value(QStringLiteral("XDG_CONFIG_HOME"));
    // A relative path is no valid setting and is ignored.
    if (!configured.isEmpty() && QDir::isAbsolutePath(configured)) {
        return configured;
    }
    return QDir::homePath() + QStringLiteral("/.config");
}

QString XdgAutostartLoginItem::fileName() {
    return CorvelleIdentity::bundleIdentifier() + QStringLiteral(".desktop");
}

QString XdgAutostartLoginItem::autostartFolder() const {
    return configHome_ + QStringLiteral("/autostart");
}

QString XdgAutostartLoginItem::entryPath() const {
    return autostartFolder() + u'/' + fileName();
}

std::optional<QByteArray> XdgAutostartLoginItem::entry(const QString& executable) {
    // The format has no way to write control characters other than the few it escapes, and a path with a
    // line break in it is no program a user starts.
    if (executable.isEmpty() || std::any_of(executable.begin(), executable.end(),
                                            [](QChar c) { return c.category() == QChar::Other_Control; })) {
        return std::nullopt;
    }
    const QString text = QStringLiteral("[Desktop Entry]\n"
                                        "Type=Application\n"
                                        "Name=Corvelle\n"
                                        "Icon=") +
                         CorvelleIdentity::bundleIdentifier() + QStringLiteral("\nExec=") +
                         DesktopEntry::escapeValue(DesktopEntry::quoteExecArgument(executable)) +
                         QStringLiteral("\nTerminal=false\n");
    return text.toUtf8();
}

bool XdgAutostartLoginItem::startsThisProgram(const QString& program) const {
    if (program == executable_) {
        return true;
    }
    const QString canonical = QFileInfo(program).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(executable_).canonicalFilePath();
}

LoginItem::Status XdgAutostartLoginItem::status() const {
    QFile file(entryPath());
    if (!QFileInfo(file).isFile() || !file.open(QIODevice::ReadOnly) || file.size() > maximumEntrySize) {
        return Status::notRegistered;
    }
    const std::optional<DesktopEntry> found = DesktopEntry::parse(file.read(maximumEntrySize));
    if (!found || found->type != QStringLiteral("Application") || DesktopEntry::isTrue(found->hidden)) {
        return Status::notRegistered;
    }
    const std::optional<QStringList> arguments = found->execArguments();
    if (!arguments || arguments->isEmpty() || !startsThisProgram(arguments->front())) {
        return Status::notRegistered;
    }
    return Status::enabled;
}

std::optional<QString> XdgAutostartLoginItem::registerItem() {
    const std::optional<QByteArray> text = entry(executable_);
    if (!text) {
        return QStringLiteral("程序所在的路径无法写入自动启动项。");
    }
    try {
        // A folder the XDG rules have us create is private to the user.
        AtomicFile::createDirectories(autostartFolder(), 0700);
        write_(entryPath(), *text);
    } catch (const FileError& error) {
        return describe(error);
    }
    return std::nullopt;
}

std::optional<QString> XdgAutostartLoginItem::unregisterItem() {
    // Whatever starts at login under our name goes, ours or not: the user asked for no start at login.
    const QByteArray path = QFile::encodeName(entryPath());
    if (::unlink(path.constData()) != 0 && errno != ENOENT) {
        return describe(FileError(entryPath(), errno));
    }
    return std::nullopt;
}

QUrl XdgAutostartLoginItem::settingsLocation() const {
    return QUrl::fromLocalFile(autostartFolder());
}

} // namespace corvelle
