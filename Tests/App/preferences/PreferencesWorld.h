#pragma once

#include "kit/KitTestSupport.h"
#include "mainwindow/MainWindowWorld.h"
#include "preferences/PreferencesView.h"

#include <QImage>

#include <memory>

namespace corvelle::test {

// The preferences sheet on the main window's world (the real store on a settled configuration, the
// Simulated platform, the one alert presenter), with its closures counted.
struct PreferencesWorld : MainWindowWorld {
    // `settingsFile`: what the settings file holds instead of the settled settings.
    explicit PreferencesWorld(ColorScheme scheme = ColorScheme::light,
                              const std::optional<QByteArray>& settingsFile = std::nullopt);

    PreferencesModel::Actions preferencesActions();
    // A sheet of its own, not yet shown.
    std::unique_ptr<PreferencesView> makeView(PreferencesSection section = PreferencesSection::controls,
                                              bool startWithShortcutEditor = false);
    // Shown and active, its first presentation turn run.
    std::unique_ptr<PreferencesView> showView(PreferencesSection section = PreferencesSection::controls,
                                              bool startWithShortcutEditor = false);
    QString state() const { return storeWorld.hyper.state(); }

    // Runs the layouts that rows shown or hidden asked for, level by level, down to the scrolled form.
    static void settle();
    // The sheet as it is drawn once settled, saved under the renders folder.
    static QImage render(PreferencesView& view, const QString& name);

    EnvironmentScope environment;
    int dones = 0;
    int applicationShortcutsShown = 0;
};

} // namespace corvelle::test
