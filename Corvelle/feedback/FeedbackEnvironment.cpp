/*
 * Gathers the diagnostics afresh on each call, taking the version from the bundle and the system
 * name and architecture from Qt's QSysInfo.
 */
#include "feedback/FeedbackEnvironment.h"

#include "BundleInfo.h"

#include <QSysInfo>

namespace corvelle {

FeedbackDiagnostics FeedbackEnvironment::current(const BundleInfo& bundle) {
    return {
        .appVersion =
            bundle.string(QStringLiteral("CFBundleShortVersionString")).value_or(QStringLiteral("开发版本")),
        .osVersion = QSysInfo::prettyProductName(),
        .architecture = QSysInfo::currentCpuArchitecture(),
    };
}

} // namespace corvelle
