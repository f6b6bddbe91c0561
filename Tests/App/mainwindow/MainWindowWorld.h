#pragma once

#include "Simulated/SimulatedWindowFocus.h"
#include "kit/KitTestSupport.h"
#include "mainwindow/MessageAlertPresenter.h"
#include "mainwindow/SettingsFooter.h"
#include "mainwindow/SettingsToolbar.h"
#include "mainwindow/SettingsView.h"
#include "mainwindow/SettingsViewModel.h"
#include "store/StoreWorld.h"
#include "support/SupportService.h"
#include "update/UpdateService.h"

#include <QCoroTask>
#include <QDateTime>

#include <memory>

namespace corvelle::test {

// The support service as the test scripts it: due and ready as set, a preparation that waits until the test
// finishes it (or finishes at once), and showing counted, after which the invitation is no longer due.
class ScriptedSupport final : public SupportService {
    Q_OBJECT

public:
    // `directory`: the support folder, for the files that the service writes all the same.
    ScriptedSupport(const QString& directory, const QDateTime* now, bool existingInstallation);

    bool reminderDue() const override { return due; }
    bool ready() const override { return isReady; }
    QCoro::Task<> prepareReminder() override;
    void markReminderShown() override;

    // Ends every preparation that is waiting.
    void finishPreparations();

    bool due = false;
    bool isReady = false;
    bool preparationWaits = false;
    int preparations = 0;
    int waiting = 0;
    int shownMarks = 0;

Q_SIGNALS:
    void preparationsFinished();
};

// What the main window runs on: the real store on a temporary data folder with a settled configuration (an
// application with its icon in the north slot), the Simulated platform, the scripted support service, the
// one alert presenter and the window's four actions counted.
struct MainWindowWorld {
    // `settingsFile`: what the settings file holds instead of the settled settings; `beforeStart` prepares
    // the data folder further before the store starts.
    explicit MainWindowWorld(const std::optional<QByteArray>& settingsFile = std::nullopt,
                             const std::function<void(const StoreWorld&)>& beforeStart = {});

    // The settings the store starts with: onboarding complete, the ordinary chord, the hyper key off.
    static Configuration settled(const LaunchItem& north);

    SettingsViewModel::Actions actions();
    SimulatedWindowFocus& focus() const;
    Platform& platform() { return storeWorld.hyper.platform; }
    LaunchItem editor() const;

    StoreWorld storeWorld;
    QString editorEntry;
    std::unique_ptr<Store> store;
    // Counting began 200 days before now.
    QDateTime now = QDateTime::fromSecsSinceEpoch(1'750'000'000, Qt::UTC);
    ScriptedSupport support;
    UpdateService updates;
    MessageAlertPresenter alerts;
    int previews = 0;
    int feedbacks = 0;
    int supportWindows = 0;
    int abouts = 0;
};

// The main window's view, shown and active, on the world's store.
struct MainWindowViewWorld : MainWindowWorld {
    explicit MainWindowViewWorld(ColorScheme scheme = ColorScheme::light,
                                 SettingsViewModel::Actions viewActions = {});

    bool show();
    SettingsToolbar& toolbar() const { return *view.toolbar(); }
    QLabel& statusLine() const { return *view.footer()->statusLine(); }
    // Until the presentation is on screen.
    bool presents(MainWindowPresentation presentation) const;

    EnvironmentScope environment;
    SettingsView view;
};

} // namespace corvelle::test
