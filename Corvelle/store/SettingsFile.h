#pragma once

#include "settings/Configuration.h"
#include "settings/FirstRunDraft.h"

#include <QString>

#include <functional>
#include <optional>

namespace corvelle {

// The store's files: the settings, read at start and written atomically, and the first-run guide's draft
// beside them. An unreadable settings file is copied aside before anything may replace it; when it cannot be
// copied, saving stays suspended for the life of the process, so the original is kept. Only regular files are
// read or copied: a named pipe or a folder at the path counts as unreadable and cannot be copied.
class SettingsFile {
public:
    // Copies a file byte for byte to a new path; false when it could not.
    using CopyFile = std::function<bool(const QString& source, const QString& destination)>;

    // Without copyFile, files are copied with QFile.
    SettingsFile(QString path, QString draftPath, CopyFile copyFile);

    const QString& path() const { return path_; }
    // The folder of the files.
    QString folder() const;
    bool exists() const;
    // False once an unreadable file could not be copied aside.
    bool canSave() const { return canSave_; }

    // The validated configuration; none when the file cannot be read or decoded.
    std::optional<Configuration> read() const;
    // Copies the unreadable file aside under a new name, or suspends saving when that fails; answers what the
    // user is told.
    QString setAside();
    // Writes the configuration validated, creating the folder; throws on the first failing step. The caller
    // checks canSave().
    void write(const Configuration& configuration) const;

    bool hasDraft() const;
    // None when the draft cannot be read or decoded, or holds invalid choices.
    std::optional<FirstRunDraft> readDraft() const;
    // Throws on the first failing step.
    void writeDraft(const FirstRunDraft& draft) const;
    // A missing draft is no failure; throws FileError otherwise.
    void removeDraft() const;

private:
    QString path_;
    QString draftPath_;
    CopyFile copyFile_;
    bool canSave_ = true;
};

} // namespace corvelle
