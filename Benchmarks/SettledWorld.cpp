/*
 * Lays out a temporary folder, writes finished settings into it and then builds the services, the
 * store and the alert presenter on top. The order carries the result: the file must be complete
 * before the store is made, and the presenter needs the store.
 */
#include "SettledWorld.h"

#include "BundleInfo.h"
#include "foundation/AtomicFile.h"
#include "settings/SettingsDocument.h"

#include <QDir>

namespace corvelle::benchmarks {

SettledWorld::SettledWorld(const std::function<void(Configuration&)>& adjust) {
    const QString state = dir_.filePath(QStringLiteral("state"));
    QDir().mkpath(state);
    QDir().mkpath(dir_.filePath(QStringLiteral("data")));
    platform_ = Platform::simulated(state);
    Configuration configuration;
    configuration.hasCompletedOnboarding = true;
    for (std::size_t i = 0; i < configuration.slots.size(); ++i) {
        configuration.slots[i] = LaunchItem{QStringLiteral("应用 %1").arg(i),
                                            QStringLiteral("/usr/share/applications/app%1.desktop").arg(i),
                                            LaunchItem::Kind::application};
    }
    // The default argument is an empty function, and calling an empty std::function throws, hence
    // the test.
    if (adjust) {
        adjust(configuration);
    }
    AtomicFile::write(dir_.filePath(QStringLiteral("data/settings.json")),
                      SettingsDocument::encode(configuration));
    services_ = std::make_unique<AppServices>(platform_, BundleInfo(), dir_.filePath(QStringLiteral("data")));
    store_ = services_->makeStore();
    alerts_ = std::make_unique<MessageAlertPresenter>(*store_);
}

} // namespace corvelle::benchmarks
