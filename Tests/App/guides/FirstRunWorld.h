#pragma once

#include "guides/FirstRunSetupView.h"
#include "kit/KitTestSupport.h"
#include "mainwindow/MainWindowWorld.h"

#include <QImage>

#include <memory>

namespace corvelle::test {

// The first-run guide on the main window's world (the real store on a temporary data folder, the Simulated
// platform) with onboarding not yet complete and the Simulated trust not granted, its closures counted.
struct FirstRunWorld : MainWindowWorld {
    // `configuration`: the settings the store starts with; onboarding is open unless it says otherwise.
    // `draftFile`: what the draft file holds when the store starts.
    explicit FirstRunWorld(ColorScheme scheme = ColorScheme::light,
                           const std::optional<Configuration>& configuration = std::nullopt,
                           const std::optional<QByteArray>& draftFile = std::nullopt);

    static Configuration fresh();
    // The recommended draft on this step with this input.
    static FirstRunDraft draftWith(FirstRunStep step, FirstRunInput input);

    // A sheet of its own, not yet shown.
    std::unique_ptr<FirstRunSetupView> makeView(bool reviewOnly = false);
    // Shown and active.
    std::unique_ptr<FirstRunSetupView> showView(bool reviewOnly = false);

    void setTrusted(bool trusted) const;
    int prompts() const;
    int settingsOpenings() const;
    QString draftPath() const { return storeWorld.draftPath(); }

    // The sheet as it is drawn once settled, saved under the renders folder.
    static QImage render(FirstRunSetupView& view, const QString& name);

    EnvironmentScope environment;
    int closes = 0;
    int applicationShortcutsShown = 0;
};

} // namespace corvelle::test
