/*
 * Reads and writes the settings and a first-run draft, and backs up settings that cannot be read.
 * Both read functions answer nullopt whether the file is missing, unreadable or invalid, so
 * callers handle a single case. Failed writes and removals are reported by exceptions instead.
 * setAside() is meant to follow a failed read(), before anything is saved over the file.
 */
#include "store/SettingsFile.h"

#include "foundation/AtomicFile.h"
#include "foundation/RegularFile.h"
#include "foundation/UuidText.h"
#include "settings/SettingsDocument.h"

#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <cerrno>
#include <unistd.h>

namespace corvelle {

SettingsFile::SettingsFile(QString path, QString draftPath, CopyFile copyFile)
    : path_(std::move(path)), draftPath_(std::move(draftPath)), copyFile_(std::move(copyFile)) {
    // A caller may supply its own copy function; an empty one selects this default.
    if (!copyFile_) {
        // Only a regular file is copied: a named pipe or a device at the path is never opened for real.
        copyFile_ = [](const QString& source, const QString& destination) {
            // The bytes are copied without decoding, so a damaged file reaches the backup exactly
            // as it was.
            const std::optional<QByteArray> bytes = RegularFile::read(source);
            if (!bytes) {
                return false;
            }
            try {
                // The exception becomes false, which leaves setAside() with one kind of failure to
                // handle.
                AtomicFile::write(destination, *bytes);
            } catch (const FileError&) {
                return false;
            }
            return true;
        };
    }
}

QString SettingsFile::folder() const {
    return QFileInfo(path_).absolutePath();
}

bool SettingsFile::exists() const {
    return QFileInfo::exists(path_);
}

std::optional<Configuration> SettingsFile::read() const {
    if (const std::optional<QByteArray> bytes = RegularFile::read(path_)) {
        try {
            // An exception from decoding or from validating leads to the same nullopt below.
            return SettingsDocument::decode(*bytes).validated();
        } catch (const std::exception&) {
            // An undecodable file is handled like an unreadable one.
        }
    }
    return std::nullopt;
}

QString SettingsFile::setAside() {
    // A fresh UUID in each name keeps a later backup from replacing an earlier one.
    const QString backupName =
        QStringLiteral("settings.recovery-") + UuidText::upper(QUuid::createUuid()) + QStringLiteral(".json");
    if (copyFile_(path_, folder() + u'/' + backupName)) {
        return QStringLiteral("配置无法读取，已使用默认项目。原配置已备份至 ") + backupName +
               QStringLiteral("。");
    }
    // With no backup, the unreadable file is the only copy of the user's settings, and saving
    // would replace it.
    canSave_ = false;
    return QStringLiteral("配置无法读取且无法备份，已暂停保存以保留原文件。请检查配置目录权限。");
}

void SettingsFile::write(const Configuration& configuration) const {
    // Mode 0700 gives the owner alone access to the folder.
    AtomicFile::createDirectories(folder(), 0700);
    // Through a symbolic link (a dotfile manager's, say): its target is replaced and the link stays.
    AtomicFile::write(AtomicFile::linkTarget(path_), SettingsDocument::encode(configuration.validated()));
}

bool SettingsFile::hasDraft() const {
    return QFileInfo::exists(draftPath_);
}

std::optional<FirstRunDraft> SettingsFile::readDraft() const {
    if (const std::optional<QByteArray> bytes = RegularFile::read(draftPath_)) {
        try {
            const FirstRunDraft draft = FirstRunDraft::decode(*bytes);
            // A draft that decodes but is not valid is treated as absent, so callers need not
            // check it again.
            if (draft.isValid()) {
                return draft;
            }
        } catch (const std::exception&) {
            // Answered like an unreadable file.
        }
    }
    return std::nullopt;
}

void SettingsFile::writeDraft(const FirstRunDraft& draft) const {
    AtomicFile::createDirectories(folder(), 0700);
    // Mode 0600 lets only the owner read and write the draft.
    AtomicFile::write(draftPath_, draft.encode(), 0600);
}

void SettingsFile::removeDraft() const {
    // A draft that does not exist counts as removed, so the call can be repeated; any other error
    // is thrown with its errno.
    if (::unlink(QFile::encodeName(draftPath_).constData()) != 0 && errno != ENOENT) {
        throw FileError(draftPath_, errno);
    }
}

} // namespace corvelle
