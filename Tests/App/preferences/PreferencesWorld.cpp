/*
 * Builds the preferences sheet for tests on the inherited store and platform, and turns its
 * closures into counters. A sheet passes from makeView to showView, which shows it and runs the
 * pending events, and then to render, which settles the layouts before it grabs the image. The
 * closures capture the world, so a sheet must not outlive the world that made it.
 */
#include "preferences/PreferencesWorld.h"

#include "EventLoopWait.h"

#include <QCoreApplication>

namespace corvelle::test {

PreferencesWorld::PreferencesWorld(ColorScheme scheme, const std::optional<QByteArray>& settingsFile)
    : MainWindowWorld(settingsFile), environment(scheme, true) {}

PreferencesModel::Actions PreferencesWorld::preferencesActions() {
    return {
        .preview = [this] { ++previews; },
        .onDone = [this] { ++dones; },
        .showAbout = [this] { ++abouts; },
        .showSupport = [this] { ++supportWindows; },
        .showApplicationShortcuts = [this] { ++applicationShortcutsShown; },
    };
}

std::unique_ptr<PreferencesView> PreferencesWorld::makeView(PreferencesSection section,
                                                            bool startWithShortcutEditor) {
    return std::make_unique<PreferencesView>(*store, updates, preferencesActions(), startWithShortcutEditor,
                                             section, platform(), alerts);
}

std::unique_ptr<PreferencesView> PreferencesWorld::showView(PreferencesSection section,
                                                            bool startWithShortcutEditor) {
    std::unique_ptr<PreferencesView> view = makeView(section, startWithShortcutEditor);
    showActive(*view);
    processPendingEvents();
    return view;
}

void PreferencesWorld::settle() {
    // Each level of nested layouts posts its request for the next one up.
    for (int level = 0; level < 8; ++level) {
        // The null receiver covers all objects of this thread, and the type filter leaves other
        // events queued until the layouts are done.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
    processPendingEvents();
}

QImage PreferencesWorld::render(PreferencesView& view, const QString& name) {
    settle();
    const QImage image = view.grab().toImage();
    saveRender(image, name);
    return image;
}

} // namespace corvelle::test
