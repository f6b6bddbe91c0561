/*
 * Checks a launch item, opens it through the workspace and reports the result: a success goes to
 * the analytics, a failure to the user as a message. Websites and folders are opened by a call
 * that answers at once. Applications take a separate path that may hide the one in front instead,
 * and otherwise learns the outcome in a callback. Names and icons come from the same workspace and
 * are cached by the item's target.
 */
#include "store/Launcher.h"

#include "analytics/AnalyticsService.h"
#include "applications/ApplicationDisplayName.h"
#include "settings/ApplicationIdentity.h"

#include <QFileInfo>
#include <QPointer>

namespace corvelle {

Launcher::Launcher(std::shared_ptr<Workspace> workspace, AnalyticsService& analytics,
                   QStringList preferredLanguages, Hosts hosts, QObject* parent)
    : QObject(parent), workspace_(std::move(workspace)), analytics_(analytics),
      preferredLanguages_(std::move(preferredLanguages)), hosts_(std::move(hosts)) {}

void Launcher::launch(const LaunchItem& item, LaunchSource source,
                      const std::optional<RunningApplication>& frontmostApplication) {
    // A web item's URL is an http or https address with a host: other schemes may start programs.
    const std::optional<QUrl> url = item.url();
    if (!url) {
        hosts_.showMessage(QStringLiteral("这个入口的地址无效，请重新设置。"));
        return;
    }
    const QString name = displayName(item);
    if (item.kind != LaunchItem::Kind::website) {
        // Checked before opening so that a moved or deleted item gets its own message instead of
        // the general one about the address.
        if (!QFileInfo::exists(url->toLocalFile())) {
            hosts_.showMessage(QStringLiteral("找不到“") + name +
                               QStringLiteral("”。应用或文件夹可能已被移动，请重新选择。"));
            return;
        }
        // Applications leave here; a folder goes on to the open() call it shares with websites,
        // which is why only two kinds are told apart below.
        if (item.kind == LaunchItem::Kind::application) {
            openApplication(*url, name, source, frontmostApplication);
            return;
        }
    }
    if (workspace_->open(*url)) {
        analytics_.record(item.kind == LaunchItem::Kind::folder ? AnalyticsAction::folder
                                                                : AnalyticsAction::website,
                          hosts_.configuration());
    } else {
        hosts_.showMessage(QStringLiteral("无法打开“") + name + QStringLiteral("”。请检查地址。"));
    }
}

void Launcher::openApplication(const QUrl& url, const QString& name, LaunchSource source,
                               const std::optional<RunningApplication>& frontmostApplication) {
    const std::optional<RunningApplication> front =
        frontmostApplication ? frontmostApplication : workspace_->frontmostApplication();
    // An application that was in front earlier may have been hidden or have quit since. Then it is
    // not a candidate for hiding, and the target is opened as usual.
    if (front && !workspace_->isHidden(*front) && !workspace_->isTerminated(*front)) {
        const std::optional<Bundle> target = workspace_->bundle(url);
        // The bundle may be unreadable, which leaves the identifier empty; the URL is always there
        // for the comparison.
        const ApplicationIdentity targetIdentity{target ? target->bundleIdentifier : std::nullopt, url};
        const ApplicationIdentity frontIdentity{front->bundleIdentifier, front->bundleURL};
        if (frontIdentity.matches(targetIdentity)) {
            // A shortcut hides the application regardless of the setting, while the wheel does so
            // only with hideFrontmost on. With it off, choosing the front application from the
            // wheel changes nothing.
            if (source == LaunchSource::applicationShortcut || hosts_.configuration().hideFrontmost) {
                if (workspace_->hide(*front)) {
                    analytics_.record(AnalyticsAction::hide, hosts_.configuration());
                }
            }
            // Returns even if nothing was hidden, since the target is already in front and needs
            // no opening.
            return;
        }
    }
    // Taken before the request, because the callback may come much later: the launch is recorded
    // with the consent token that held when the user asked for it.
    const std::optional<QUuid> token = analytics_.consentToken();
    // The launcher may be gone when the answer arrives; the QPointer is then null and the callback
    // does nothing. The name is copied for the same reason.
    workspace_->openApplication(
        url, [self = QPointer<Launcher>(this), name, token](const std::optional<QString>& error) {
            if (!self) {
                return;
            }
            if (error) {
                self->hosts_.showMessage(QStringLiteral("无法打开“") + name + QStringLiteral("”：") + *error);
            } else {
                self->analytics_.record(AnalyticsAction::application, self->hosts_.configuration(), token);
            }
        });
}

QString Launcher::displayName(const LaunchItem& item) {
    if (item.kind == LaunchItem::Kind::application) {
        if (const std::optional<QUrl> url = item.url()) {
            if (const auto cached = applicationNames_.constFind(item.target);
                cached != applicationNames_.cend()) {
                return *cached;
            }
            if (const std::optional<QString> name =
                    ApplicationDisplayName::localizedName(*workspace_, *url, preferredLanguages_)) {
                // Only a successful lookup is cached. When none is found, the item's own name is
                // returned and the next call tries again.
                applicationNames_.insert(item.target, *name);
                return *name;
            }
        }
    }
    return item.name;
}

LaunchItemIcon Launcher::icon(const std::optional<LaunchItem>& item) {
    if (!item) {
        return {QStringLiteral("plus"), QIcon(), QStringLiteral("添加快捷入口")};
    }
    if (const auto cached = icons_.constFind(item->target); cached != icons_.cend()) {
        return *cached;
    }
    LaunchItemIcon found;
    if (item->kind == LaunchItem::Kind::website) {
        found = {QStringLiteral("globe"), QIcon(), QStringLiteral("网页")};
    } else {
        const std::optional<QUrl> url = item->url();
        // Without a valid URL the raw target is passed on, so there is still something to look up.
        found.image = workspace_->icon(url ? url->toLocalFile() : item->target);
        if (found.image.isNull()) {
            // A desktop without an icon theme has no picture for the file; a slot is never left blank.
            found.symbolName = item->kind == LaunchItem::Kind::folder
                                   ? QStringLiteral("folder")
                                   : QStringLiteral("macwindow.on.rectangle");
        }
    }
    // Fallback symbols are cached too, unlike the fallback names in displayName(), so a file
    // without a picture is not looked up at each call.
    icons_.insert(item->target, found);
    return found;
}

} // namespace corvelle
