#pragma once

#include "Workspace.h"
#include "applications/ApplicationSeed.h"
#include "settings/ApplicationCandidate.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <memory>
#include <optional>

namespace corvelle {

// Gathers the applications the system offers without a query and checks any application entry for use.
class InitialApplications {
public:
    InitialApplications() = delete;

    // The running regular applications in the reported order, and as fallbacks the first acceptable
    // application of each group; the default web browser, which goes before them, comes from
    // defaultWebBrowser().
    static ApplicationSeed seed(const Workspace& workspace,
                                const QStringList& preferredLanguages = QLocale().uiLanguages(),
                                const QList<QStringList>& groups = fallbackGroups());

    // The default web browser's candidate. The desktop is asked on a thread of Qt's pool, since it may take
    // seconds to answer; the answer arrives on the GUI thread as an event. None when there is none or it is
    // not one the user can launch.
    static QCoro::Task<std::optional<ApplicationCandidate>>
    defaultWebBrowser(std::shared_ptr<const Workspace> workspace,
                      QStringList preferredLanguages = QLocale().uiLanguages());

    // The candidate for an application entry, none when it is not one the user can launch: not an entry,
    // gone, without its executable, in the trash, inside another bundle, kept out of menus, or the program
    // itself. Symbolic links are resolved first; the candidate's target is the resolved path.
    static std::optional<ApplicationCandidate>
    candidate(const Workspace& workspace, const QUrl& url, const std::optional<QDateTime>& lastUsed,
              const QStringList& preferredLanguages = QLocale().uiLanguages());

    // The fallback groups, each tried in order until one of its paths yields a candidate.
    static QList<QStringList> fallbackGroups();

    // Truth of an information value: a number (or Boolean) by its Boolean value, a text when it is "1",
    // "true" or "yes" in any letter case; anything else is false.
    static bool isTrue(const QVariant& value);
};

} // namespace corvelle
