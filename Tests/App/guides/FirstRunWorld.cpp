/*
 * Builds the guide's test world on top of the main window's, hands out views wired to its
 * counters, and turns a view into a settled image. The Simulated trust is reached through the
 * hyper key state of the store world, so setting it and counting its prompts and openings concern
 * the same system.
 */
#include "guides/FirstRunWorld.h"

#include "EventLoopWait.h"
#include "Simulated/SimulatedAccessibilityTrust.h"
#include "TempDir.h"
#include "settings/SettingsDocument.h"

#include <QCoreApplication>

namespace corvelle::test {

// fresh() can be called while the base is still being built because it is static. The trust is set
// in the body, once the base's storeWorld exists.
FirstRunWorld::FirstRunWorld(ColorScheme scheme, const std::optional<Configuration>& configuration,
                             const std::optional<QByteArray>& draftFile)
    : MainWindowWorld(SettingsDocument::encode(configuration.value_or(fresh())),
                      [&draftFile](const StoreWorld& world) {
                          if (draftFile) {
                              writeFile(world.draftPath(), *draftFile);
                          }
                      }),
      environment(scheme, true) {
    setTrusted(false);
}

Configuration FirstRunWorld::fresh() {
    Configuration configuration;
    configuration.hasCompletedOnboarding = false;
    return configuration;
}

FirstRunDraft FirstRunWorld::draftWith(FirstRunStep step, FirstRunInput input) {
    FirstRunDraft draft = FirstRunDraft::recommended();
    draft.step = step;
    draft.input = input;
    return draft;
}

// The closures keep a pointer to this world, so it must outlive the view; declaring the world
// first in a test ensures that.
std::unique_ptr<FirstRunSetupView> FirstRunWorld::makeView(bool reviewOnly) {
    return std::make_unique<FirstRunSetupView>(
        *store, platform(), reviewOnly,
        FirstRunModel::Actions{.onClose = [this] { ++closes; },
                               .onShowApplicationShortcuts = [this] { ++applicationShortcutsShown; }});
}

std::unique_ptr<FirstRunSetupView> FirstRunWorld::showView(bool reviewOnly) {
    std::unique_ptr<FirstRunSetupView> view = makeView(reviewOnly);
    showActive(*view);
    processPendingEvents();
    return view;
}

void FirstRunWorld::setTrusted(bool trusted) const {
    SimulatedAccessibilityTrust::setTrusted(storeWorld.hyper.state(), trusted);
}

int FirstRunWorld::prompts() const {
    return SimulatedAccessibilityTrust::prompts(storeWorld.hyper.state());
}

int FirstRunWorld::settingsOpenings() const {
    return SimulatedAccessibilityTrust::settingsOpenings(storeWorld.hyper.state());
}

QImage FirstRunWorld::render(FirstRunSetupView& view, const QString& name) {
    // Handling one layout request can post another for an enclosing widget, so the requests are
    // flushed repeatedly before the grab.
    for (int level = 0; level < 8; ++level) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
    processPendingEvents();
    const QImage image = view.grab().toImage();
    saveRender(image, name);
    return image;
}

} // namespace corvelle::test
