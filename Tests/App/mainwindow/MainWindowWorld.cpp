/*
 * Builds the data folder, store, scripted services and view that the main-window tests share. The
 * settings are on disk before the store is made, and the support service and alert presenter are
 * then attached to the same folder and store. Preparations of the support service are coroutines
 * parked on a signal, so the test decides when they end. The view variant adds a SettingsView and
 * a wait until a presentation is really on screen.
 */
#include "mainwindow/MainWindowWorld.h"

#include "EventLoopWait.h"
#include "foundation/AtomicFile.h"
#include "settings/SettingsDocument.h"

#include <QCoroSignal>

namespace corvelle::test {

// The clock dereferences `now` at each call, so the pointed-to time has to outlive the service.
ScriptedSupport::ScriptedSupport(const QString& directory, const QDateTime* now, bool existingInstallation)
    : SupportService({.directory = directory, .existingInstallation = existingInstallation, .clock = [now] {
                          return *now;
                      }}) {
    SupportReminderState counting = reminder();
    counting.startedAt = now->addDays(-200);
    setReminder(counting);
}

QCoro::Task<> ScriptedSupport::prepareReminder() {
    ++preparations;
    if (preparationWaits) {
        // Raised before the suspension, so a test can check it right after the call; it drops only
        // when the signal resumes the coroutine.
        ++waiting;
        co_await qCoro(this, &ScriptedSupport::preparationsFinished);
        --waiting;
    }
}

void ScriptedSupport::markReminderShown() {
    ++shownMarks;
    due = false;
}

void ScriptedSupport::finishPreparations() {
    Q_EMIT preparationsFinished();
}

// Members depend on each other in declaration order: the entry needs the desktop, the settings
// need the entry, and `support` takes the address of the already initialized `now`.
MainWindowWorld::MainWindowWorld(const std::optional<QByteArray>& settingsFile,
                                 const std::function<void(const StoreWorld&)>& beforeStart)
    : editorEntry(DesktopFixture::addEntry(
          storeWorld.desktop.systemApplications(), QStringLiteral("org.example.Editor.desktop"),
          QStringLiteral("Name=文本编辑器\nExec=editor\nIcon=") +
              storeWorld.desktop.addIcon(QStringLiteral("editor"), QColor(220, 40, 40)))),
      store([&] {
          AtomicFile::write(storeWorld.settingsPath(),
                            settingsFile.value_or(SettingsDocument::encode(settled(editor()))));
          // Runs after the settings file is written, so it may still replace that file.
          if (beforeStart) {
              beforeStart(storeWorld);
          }
          return storeWorld.makeStore();
      }()),
      support(storeWorld.data.file(QStringLiteral("Support")), &now, true), alerts(*store) {}

Configuration MainWindowWorld::settled(const LaunchItem& north) {
    Configuration configuration;
    configuration.hasCompletedOnboarding = true;
    configuration.hyperKey.enabled = false;
    configuration.slots[Direction(Direction::north).rawValue()] = north;
    return configuration;
}

LaunchItem MainWindowWorld::editor() const {
    // The stored name differs from the entry's `Name=`, so a test can tell that a displayed name
    // came from the entry.
    return {QStringLiteral("旧名字"), editorEntry, LaunchItem::Kind::application};
}

SettingsViewModel::Actions MainWindowWorld::actions() {
    return {
        .preview = [this] { ++previews; },
        .feedback = [this] { ++feedbacks; },
        .showSupport = [this] { ++supportWindows; },
        .showAbout = [this] { ++abouts; },
    };
}

SimulatedWindowFocus& MainWindowWorld::focus() const {
    return static_cast<SimulatedWindowFocus&>(*storeWorld.hyper.platform.windowFocus);
}

// `feedback` alone decides: a set without it is replaced as a whole by the counting actions.
MainWindowViewWorld::MainWindowViewWorld(ColorScheme scheme, SettingsViewModel::Actions viewActions)
    : environment(scheme, true),
      view(*store, updates, support, viewActions.feedback ? viewActions : actions(), platform(), alerts) {
    // As the program's main window is titled.
    view.setWindowTitle(QStringLiteral("Corvelle"));
}

bool MainWindowViewWorld::show() {
    if (!showActive(view)) {
        return false;
    }
    processPendingEvents();
    return true;
}

bool MainWindowViewWorld::presents(MainWindowPresentation presentation) const {
    return waitUntil([&] {
        return view.presented() == presentation && view.presentedWindow() &&
               view.presentedWindow()->isVisible();
    });
}

} // namespace corvelle::test
