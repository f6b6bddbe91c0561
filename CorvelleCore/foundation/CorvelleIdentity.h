#pragma once

#include <QString>

namespace corvelle {

// The program's own identity: bundle identifier, keychain service and data folder.
struct CorvelleIdentity {
    CorvelleIdentity() = delete;

    static QString bundleIdentifier() { return QStringLiteral("com.marrowfell.corvelle"); }
    static QString feedbackCredentialService() { return bundleIdentifier() + QStringLiteral(".feedback"); }
    static QString dataDirectoryName() { return QStringLiteral("Corvelle"); }

    // The data folder of this process, read from the environment on first use and the same afterwards.
    // Nothing is created: each writer creates the folders it needs.
    static QString applicationSupport();
    // The data folder for the given XDG_DATA_HOME and home folder: XDG_DATA_HOME when it is an absolute path
    // (the XDG rule), else ~/.local/share, followed by the data folder name.
    static QString applicationSupport(const QString& xdgDataHome, const QString& home);
};

} // namespace corvelle
