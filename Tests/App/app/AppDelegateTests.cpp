/*
 * Takes the application delegate through launch, use and termination in one process and checks its
 * menus, windows, update handling and the order of its saves. ShellWorld holds the parts: settle()
 * writes the files an earlier run would have left, make() builds the delegate from factories that
 * also keep pointers to the services they make, and launch() starts it and handles the first
 * events. Files and the Simulated platform's state have to be prepared before the launch, because
 * the delegate reads them while starting. The logging services and the exit hook write to one
 * shared log, which makes their relative order visible. Tests that need several launches use a
 * separate world for each.
 */
#include "ActivationPolicyRecorder.h"
#include "DesktopFixture.h"
#include "Linux/LinuxWorkspace.h"
#include "Linux/XkbKeyboardLayout.h"
#include "QtPrinters.h"
#include "Simulated/SimulatedAccessibilityTrust.h"
#include "Simulated/SimulatedHotKeyCenter.h"
#include "Simulated/SimulatedSystemTray.h"
#include "app/AppDelegate.h"
#include "app/AppWindows.h"
#include "app/StatusItem.h"
#include "feedback/FeedbackStore.h"
#include "feedback/FeedbackWorld.h"
#include "foundation/AtomicFile.h"
#include "hyperkey/HyperKeyWorld.h"
#include "keys/KeyCode.h"
#include "kit/KitTestSupport.h"
#include "mainwindow/SettingsView.h"
#include "settings/SettingsDocument.h"
#include "store/StoreWorld.h"
#include "support/SupportService.h"
#include "update/ScriptedUpdateDriver.h"
#include "update/UpdateFeedWorld.h"
#include "update/UpdateFrameworkDriver.h"
#include "update/UpdateService.h"
#include "wheel/WheelController.h"
#include "wheel/WheelDiagram.h"

#include "EventLoopWait.h"

#include <QAction>
#include <QFile>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corvelle {
namespace {

using test::processPendingEvents;
using test::waitUntil;

// Every step of the shutdown and the saves that the test can see, in order.
using Log = std::vector<std::string>;

// Replaces only the save: the call is noted and reported as successful, and nothing is written.
class LoggingFeedback final : public FeedbackStore {
public:
    // The log is held by reference and has to outlive the store; ShellWorld sees to that by
    // declaring the log before the delegate.
    LoggingFeedback(test::FeedbackWorld& world, const std::optional<QString>& endpoint, Log& log)
        : FeedbackStore(world.services(endpoint)), log_(log) {}
    bool save() override {
        log_.push_back("feedback.save");
        return true;
    }

private:
    Log& log_;
};

// Built with empty options and with start and save overridden, so a launch neither starts the real
// service nor writes its file. The entries it leaves in the log are the only trace.
class LoggingAnalytics final : public AnalyticsService {
public:
    explicit LoggingAnalytics(Log& log) : AnalyticsService({}, {}), log_(log) {}
    void start(const Configuration&) override { log_.push_back("analytics.start"); }
    void save() override { log_.push_back("analytics.save"); }

private:
    Log& log_;
};

// The delegate on a temporary data folder, the hyper-key controller on a Simulated platform, Simulated hot
// keys, and services that log what they are asked to do.
class ShellWorld {
public:
    ShellWorld() {
        // The store world's workspace also becomes the platform's, so whatever the program opens
        // can be read from storeWorld.workspace->events().
        hyper.platform.workspace = storeWorld.workspace;
        // Without the permission the hyper key cannot become active. A test that needs it grants
        // the permission before switching the key on or launching.
        SimulatedAccessibilityTrust::setTrusted(hyper.state(), false);
    }
    // Shuts the delegate down while all the members it uses still exist. A test that has already
    // quit is no problem, since termination does its work only once.
    ~ShellWorld() {
        if (delegate) {
            delegate->applicationWillTerminate();
        }
    }

    // A settings file with onboarding complete and the given slots, and the record of an earlier launch.
    void settle(const std::vector<std::pair<Direction, LaunchItem>>& slots = {}, bool hyperKey = false) {
        // Call it before make() or launch(). Without it there is no settings file, and the start
        // counts as a first one with its initial setup.
        Configuration configuration;
        configuration.hasCompletedOnboarding = true;
        configuration.hyperKey.enabled = hyperKey;
        for (const auto& [direction, item] : slots) {
            // The direction's raw value is the slot's index, so the order in which a test lists
            // its slots has no influence on where they end up.
            configuration.slots[direction.rawValue()] = item;
        }
        AtomicFile::write(storeWorld.settingsPath(), SettingsDocument::encode(configuration));
        // The temporary QSettings object writes the file when it is destroyed at the end of this
        // statement, in time for the delegate to read it.
        QSettings(defaultsFile(), QSettings::IniFormat).setValue(QStringLiteral("hasLaunched"), true);
    }

    QString defaultsFile() const { return storeWorld.data.file(QStringLiteral("defaults.ini")); }
    // QSettings objects on the same file share their values within a process, so this sees what
    // the delegate has set even before it is written out.
    bool hasLaunched() const {
        return QSettings(defaultsFile(), QSettings::IniFormat).value(QStringLiteral("hasLaunched")).toBool();
    }

    // Builds the delegate without starting it, for tests that must look before any event is
    // handled. The factories capture this world, which therefore has to outlive the delegate.
    AppDelegate& make(const QStringList& arguments = {}) {
        AppDelegateCollaborators collaborators;
        collaborators.makeStore = [this] {
            StoreCollaborators store;
            store.fileURL = storeWorld.settingsPath();
            // The seed is fetched when the store asks for it, so a test can still change it up to
            // then.
            store.seed = [this] { return storeWorld.seed; };
            store.loadRecent = storeWorld.recent.provider();
            auto logging = std::make_unique<LoggingAnalytics>(log);
            // The plain pointer is taken before ownership moves into the store, and it is valid as
            // long as that store lives.
            analytics = logging.get();
            store.analytics = std::move(logging);
            store.preferredLanguages = storeWorld.preferredLanguages;
            // Moved out of the hyper-key world, so one ShellWorld can supply one store. A test
            // with several launches makes a new world each time.
            store.hyperKey = std::move(hyper.controller);
            return std::make_unique<Store>(hyper.platform, storeWorld.systemVersion, std::move(store));
        };
        collaborators.makeFeedback = [this] {
            return std::make_unique<LoggingFeedback>(feedbackWorld,
                                                     QStringLiteral("https://feedback.example"), log);
        };
        collaborators.makeSupport = [this](bool existingInstallation) {
            // Keeps what the delegate passed, so that a test can check that the mark of an earlier
            // launch was read before this launch set it.
            supportExisting = existingInstallation;
            return std::make_unique<SupportService>(
                SupportService::Options{.directory = storeWorld.data.file(QStringLiteral("Support")),
                                        .existingInstallation = existingInstallation});
        };
        collaborators.makeUpdates = [this] {
            // A test can put in a whole service of its own; otherwise the one below runs over a
            // scripted driver. Either way `updates` points to the service in use.
            if (makeUpdates) {
                auto service = makeUpdates();
                updates = service.get();
                return service;
            }
            UpdateService::Collaborators services;
            services.makeDriver = [this](UpdaterDelegate&, StandardUserDriverDelegate&) {
                auto scripted = std::make_unique<test::ScriptedUpdateDriver>();
                // The driver starts out unable to check, which is why the update entry is expected
                // with "(off)" until a test calls update(true).
                scripted->canCheck = false;
                scripted->automatic = true;
                updateDriver = scripted.get();
                return scripted;
            };
            auto service = std::make_unique<UpdateService>(test::configuredBundle(), std::move(services));
            updates = service.get();
            return service;
        };
        // The wheel gets its services from the same platform object, so its hot key shows up in
        // `hotKeys`.
        collaborators.makeWheel = [this](Store& store) {
            return std::make_unique<WheelController>(store, WheelController::Services(hyper.platform));
        };
        // The program's name comes first, as in argv, and the test's arguments follow.
        collaborators.arguments = QStringList{QStringLiteral("corvelle")} + arguments;
        collaborators.userDefaults = std::make_unique<QSettings>(defaultsFile(), QSettings::IniFormat);
        collaborators.activation = &activation;
        // Leaving the event loop is only noted, so quit() returns and the test can go on checking.
        collaborators.exitRunLoop = [this] { log.push_back("exit"); };
        delegate = std::make_unique<AppDelegate>(hyper.platform, std::move(collaborators));
        return *delegate;
    }

    // Handles the events posted during the start, but does not wait for slower answers: an initial
    // setup can still be running on return.
    AppDelegate& launch(const QStringList& arguments = {}) {
        make(arguments).applicationDidFinishLaunching();
        processPendingEvents();
        return *delegate;
    }

    // The status menu's entries as it shows them when it opens; "-" for a separator, "(off)" after a
    // disabled entry.
    QStringList openStatusMenu() {
        // Opens the menu and leaves it open, so that entries can be triggered as a user would.
        // Pair each call with closeStatusMenu().
        QMenu* menu = delegate->statusItem()->menu();
        delegate->statusItem()->popUpMenu(QPoint(0, 0));
        QStringList entries;
        for (const QAction* action : menu->actions()) {
            // The text is the action's own, where a literal ampersand is doubled.
            entries << (action->isSeparator() ? QStringLiteral("-")
                                              : action->text() + (action->isEnabled() ? "" : " (off)"));
        }
        return entries;
    }
    // Slot entries share one object name and differ in the direction stored as their data, so they
    // need a tag. With the default of -1 the first entry of that name is returned, and null when
    // there is none.
    QAction* statusMenuAction(const QString& name, int tag = -1) {
        for (QAction* action : delegate->statusItem()->menu()->actions()) {
            if (action->objectName() == name && (tag < 0 || action->data().toInt() == tag)) {
                return action;
            }
        }
        return nullptr;
    }
    // Handling the events after hiding matters: what an entry puts off until the menu has closed,
    // such as the preview, happens here.
    void closeStatusMenu() {
        delegate->statusItem()->menu()->hide();
        processPendingEvents();
    }

    test::StoreWorld storeWorld;
    test::FeedbackWorld feedbackWorld;
    test::HyperKeyWorld hyper;
    // The Simulated platform's own, which the wheel takes from it.
    std::shared_ptr<SimulatedHotKeyCenter> hotKeys =
        std::dynamic_pointer_cast<SimulatedHotKeyCenter>(hyper.platform.hotKeys);
    ActivationPolicyRecorder activation;
    // Declared before the delegate, because the services and the exit hook write into it for as
    // long as the delegate lives.
    Log log;
    LoggingAnalytics* analytics = nullptr;
    // Replaces the service over a scripted driver.
    std::function<std::unique_ptr<UpdateService>()> makeUpdates;
    UpdateService* updates = nullptr;
    // Made when the delegate starts the service.
    test::ScriptedUpdateDriver* updateDriver = nullptr;
    // Empty until the delegate makes the support service.
    std::optional<bool> supportExisting;
    // The last member and so the first to be destroyed, before the log, the worlds and the
    // recorder that its services and factories refer to.
    std::unique_ptr<AppDelegate> delegate;
};

// GoogleTest makes a new object for each test, so each starts with an empty folder and log.
// ShellWorld stays usable without the fixture for tests that need several of them.
class Shell : public testing::Test, public ShellWorld {};

LaunchItem website(const QString& name, const QString& host) {
    return {name, QStringLiteral("https://%1/").arg(host), LaunchItem::Kind::website};
}

TEST_F(Shell, AFirstStartsTrayItemDoesNotWaitForTheDefaultWebBrowser) {
    // The desktop's own answer for the browser comes when the test lets it, or by itself after half a second,
    // well inside the workspace's limit, so that a slow machine gets it too.
    const QString release = storeWorld.data.file(QStringLiteral("release"));
    storeWorld.desktop.addProgram(
        QStringLiteral("xdg-settings"),
        "#!/bin/sh\ntimeout 0.5 sh -c 'until [ -e \"$0\" ]; do sleep 0.01; done' '" + release.toUtf8() +
            "'\necho web.desktop\n");
    const QString web =
        test::DesktopFixture::addEntry(storeWorld.desktop.systemApplications(), QStringLiteral("web.desktop"),
                                       QStringLiteral("Name=Web\nExec=true"));
    // The real workspace takes the Simulated one's place, so that the question really goes to the
    // program above.
    hyper.platform.workspace = std::make_shared<LinuxWorkspace>();
    // The recent items are there at once and empty, which leaves the browser's answer as the only
    // thing the setup waits for.
    storeWorld.recent.answerAtOnce({});

    // No event is handled before the checks, so an answer that came meanwhile has not been seen yet: a start
    // that waited for the desktop would have taken it in already.
    make().applicationDidFinishLaunching();
    ASSERT_NE(delegate->statusItem(), nullptr);
    EXPECT_TRUE(delegate->store().isInitialSetupRunning()) << "the slots wait for the answer";

    // Creating the file ends the script's polling, and the answer then arrives through the event
    // loop.
    AtomicFile::write(release, QByteArray());
    ASSERT_TRUE(test::waitUntil([&] { return !delegate->store().isInitialSetupRunning(); }));
    // Read only after the wait, since the setup changes the configuration when the answer comes.
    const std::optional<LaunchItem>& first = delegate->store().config().slots[0];
    ASSERT_TRUE(first);
    EXPECT_EQ(first->target, web) << "the browser's answer fills the slots after all";
}

TEST_F(Shell, TheStatusMenuListsTheFilledSlotsInDirectionOrderBetweenItsFixedEntries) {
    // Filled out of order, with a name that holds a mnemonic mark.
    settle({{Direction::west, website(QStringLiteral("R&D"), QStringLiteral("rd.example"))},
            {Direction::north, website(QStringLiteral("News"), QStringLiteral("news.example"))},
            {Direction::southEast, website(QStringLiteral("Mail"), QStringLiteral("mail.example"))}});
    launch();
    // The header only informs and cannot be chosen, hence its "(off)".
    const QString header = QStringLiteral("Corvelle  ·  ") + delegate->store().activationLabel() + " (off)";
    // These follow the slots whatever the configuration holds. The update entry is disabled
    // because the scripted driver cannot check yet.
    const QStringList fixed = {QStringLiteral("-"),
                               QStringLiteral("预览布局"),
                               QStringLiteral("暂停轮盘"),
                               QStringLiteral("启用超级键"),
                               QStringLiteral("-"),
                               QStringLiteral("设置…"),
                               QStringLiteral("检查更新… (off)"),
                               QStringLiteral("反馈与建议…"),
                               QStringLiteral("赞助开发…"),
                               QStringLiteral("关于 Corvelle"),
                               QStringLiteral("-"),
                               QStringLiteral("退出 Corvelle")};
    const auto slot = [](Direction direction, const QString& text) {
        return direction.arrow() + "  " + text;
    };
    // Slots are listed by direction and not in the order they were given: north, southeast, west.
    // "R&D" becomes "R&&D", since a single ampersand would be taken as a mnemonic and disappear
    // from the menu.
    EXPECT_EQ(openStatusMenu(),
              QStringList({header, QStringLiteral("-"), slot(Direction::north, "News"),
                           slot(Direction::southEast, "Mail"), slot(Direction::west, "R&&D")}) +
                  fixed);
    closeStatusMenu();

    Configuration empty = delegate->store().config();
    // The list keeps its full length and only its entries become empty, because slots are
    // addressed by index.
    empty.slots.assign(Configuration::slotCount, std::nullopt);
    delegate->store().setConfig(empty);
    // One separator belongs to the header and one to the fixed entries. With slots they stand on
    // either side of them; without slots they meet.
    EXPECT_EQ(openStatusMenu(), QStringList({header, QStringLiteral("-")}) + fixed)
        << "without slots the preview follows right after two separators";
    closeStatusMenu();
}

// Each entry is named after what it will do next, so the text changes with the state: the wheel's
// entry offers to pause while it runs and to resume while it is paused.
TEST_F(Shell, TheSwitchEntriesFollowTheStateAndChangeIt) {
    settle();
    launch();
    EXPECT_TRUE(openStatusMenu().contains(QStringLiteral("暂停轮盘")));
    statusMenuAction(QStringLiteral("toggleEnabled"))->trigger();
    closeStatusMenu();
    EXPECT_FALSE(delegate->store().config().enabled);
    const QStringList paused = openStatusMenu();
    EXPECT_TRUE(paused.contains(QStringLiteral("恢复轮盘")));
    EXPECT_FALSE(paused.contains(QStringLiteral("暂停轮盘")));
    closeStatusMenu();

    // Without the Accessibility permission the key stays off and the main window opens to ask for it.
    statusMenuAction(QStringLiteral("toggleHyperKey"))->trigger();
    processPendingEvents();
    EXPECT_FALSE(delegate->store().config().hyperKey.enabled);
    // The window did not exist before this entry was used, since a settled launch opens none.
    ASSERT_NE(delegate->windows().settingsWindow(), nullptr);
    EXPECT_TRUE(delegate->windows().settingsWindow()->isVisible());

    // The permission is looked at again on the next attempt; no restart is needed for the key to
    // go on.
    SimulatedAccessibilityTrust::setTrusted(hyper.state(), true);
    openStatusMenu();
    statusMenuAction(QStringLiteral("toggleHyperKey"))->trigger();
    closeStatusMenu();
    EXPECT_TRUE(delegate->store().config().hyperKey.enabled);
    EXPECT_TRUE(openStatusMenu().contains(QStringLiteral("停用超级键")));
    closeStatusMenu();
}

TEST_F(Shell, SlotEntriesLaunchThroughTheStore) {
    settle({{Direction::east, website(QStringLiteral("News"), QStringLiteral("news.example"))}});
    launch();
    openStatusMenu();
    // The direction serves as the tag that tells this slot's entry from the others with the same
    // name.
    QAction* entry = statusMenuAction(QStringLiteral("launchMenuItem"), Direction::east);
    ASSERT_NE(entry, nullptr);
    entry->trigger();
    closeStatusMenu();
    EXPECT_EQ(storeWorld.workspace->events(),
              QList<SimulatedWorkspace::Event>(
                  {{QStringLiteral("open"), QStringLiteral("https://news.example/")}}));

    // Called directly, since the menu has no entry for an empty slot. 99 lies outside the slots
    // and must be rejected before it is used as an index. The one event is that of the entry
    // triggered above.
    delegate->launchMenuItem(Direction::west);
    delegate->launchMenuItem(99);
    EXPECT_EQ(storeWorld.workspace->events().size(), 1) << "empty slots and unknown tags open nothing";
}

TEST_F(Shell, TheUpdateEntriesFollowTheUpdateService) {
    settle();
    launch();
    // The same status item is kept throughout the launch, so the reference stays good while its
    // title, length and tool tip change.
    StatusItem& item = *delegate->statusItem();
    EXPECT_EQ(item.length(), StatusItem::Length::square);
    EXPECT_EQ(item.toolTip(), delegate->store().activationToolTip());

    // Not null means that the launch has already started the service, which makes its driver at
    // that time.
    ASSERT_NE(updateDriver, nullptr);
    EXPECT_EQ(updateDriver->starts, 1);
    EXPECT_EQ(updateDriver->backgroundChecks, 1);
    // An offered version 2.1. Only this display version appears in the menu and the tool tip, not
    // the build number 210.
    const UpdateFeedItem found{QStringLiteral("2.1"), QStringLiteral("210"), QUrl(), 1, {}, std::nullopt};
    // Reports an update that the standard window does not present itself. The status item takes
    // over: it widens to make room for the dot and names the version in its tool tip.
    updates->willHandleShowingUpdate(false, found, UserUpdateState{false});
    EXPECT_EQ(item.length(), StatusItem::Length::variable);
    EXPECT_EQ(item.title(), QStringLiteral(" •"));
    EXPECT_EQ(item.toolTip(), QStringLiteral("Corvelle 2.1 已可更新 · 点击菜单查看"));
    // The entry already names the version but stays disabled, because that depends on whether the
    // driver can check.
    EXPECT_TRUE(openStatusMenu().contains(QStringLiteral("更新至 2.1… (off)")));
    closeStatusMenu();

    updateDriver->update(true);
    EXPECT_TRUE(openStatusMenu().contains(QStringLiteral("更新至 2.1…")));
    statusMenuAction(QStringLiteral("checkForUpdates"))->trigger();
    closeStatusMenu();
    EXPECT_EQ(updateDriver->checks, 1);

    // Once the user has seen the update, the mark is taken back completely: width, title and tool
    // tip are as after the launch.
    updates->didReceiveUserAttentionForUpdate(found);
    EXPECT_EQ(item.length(), StatusItem::Length::square);
    EXPECT_EQ(item.title(), QString());
    EXPECT_EQ(item.toolTip(), delegate->store().activationToolTip());
    // Neither the change of the driver's state nor the user's check may start it a second time.
    EXPECT_EQ(updateDriver->starts, 1);
}

TEST_F(Shell, TheStatusMenuAndToolTipNameTheChordsKeyForTheLayoutInUse) {
    // Recorded on a US keyboard at Z's place, which a German layout types as Y.
    std::optional<XkbKeyCharacters> us = XkbKeyCharacters::fromNames(QStringLiteral("us"));
    std::optional<XkbKeyCharacters> german = XkbKeyCharacters::fromNames(QStringLiteral("de"));
    // Both layouts come from the keyboard data installed on the machine, and the rest of the test
    // needs them.
    ASSERT_TRUE(us && german);
    // Held by the platform's function too, which the program still calls while it shuts down.
    auto current = std::make_shared<std::shared_ptr<const KeyboardLayout>>(
        std::make_shared<XkbKeyboardLayout>(std::move(*us)));
    // The function returns whatever `current` points to at the time of the call. Replacing the
    // inner pointer is therefore like the user switching layouts while the program runs.
    hyper.platform.keyboardLayout = [current] { return *current; };
    Configuration configuration;
    configuration.hasCompletedOnboarding = true;
    // The chord stores the key's place together with the letter it had when recorded. The display
    // has to follow the place, or it would go on saying Z on a German keyboard.
    configuration.customShortcut = KeyChord{ShortcutModifiers::control() | ShortcutModifiers::option(),
                                            KeyInput{KeyCode::z, QStringLiteral("Z")}};
    AtomicFile::write(storeWorld.settingsPath(), SettingsDocument::encode(configuration));
    // Written here by hand instead of through settle(), which has no parameter for a shortcut.
    QSettings(defaultsFile(), QSettings::IniFormat).setValue(QStringLiteral("hasLaunched"), true);
    launch();
    const QString hint = QStringLiteral("，鼠标或方向键选择，松手打开");

    EXPECT_EQ(openStatusMenu().value(0), QStringLiteral("Corvelle  ·  Ctrl Alt Z (off)"));
    closeStatusMenu();
    EXPECT_EQ(delegate->statusItem()->toolTip(), QStringLiteral("Corvelle · 按住 Ctrl Alt Z") + hint);

    *current = std::make_shared<XkbKeyboardLayout>(std::move(*german));
    // Nothing tells the delegate about the switch: the header is worked out again when the menu
    // opens.
    EXPECT_EQ(openStatusMenu().value(0), QStringLiteral("Corvelle  ·  Ctrl Alt Y (off)"));
    closeStatusMenu();
    EXPECT_EQ(delegate->statusItem()->toolTip(), QStringLiteral("Corvelle · 按住 Ctrl Alt Y") + hint);
}

// The delegate and the wheel each keep a flag of their own, so both are checked, once with the
// menu open and once after it has closed.
TEST_F(Shell, TheOpenStatusMenuKeepsTheWheelAway) {
    settle();
    launch();
    openStatusMenu();
    EXPECT_TRUE(delegate->statusMenuIsTracking());
    EXPECT_TRUE(delegate->wheel()->menuIsTracking());
    closeStatusMenu();
    EXPECT_FALSE(delegate->statusMenuIsTracking());
    EXPECT_FALSE(delegate->wheel()->menuIsTracking());
}

TEST_F(Shell, TheMainMenuHasTheApplicationAndEditMenus) {
    settle();
    launch();
    ASSERT_EQ(delegate->mainMenu().size(), 2);
    QStringList application;
    for (const QAction* action : delegate->mainMenu()[0]->actions()) {
        // Text and shortcut are joined with a space, so an entry without a shortcut ends in one.
        // The space before a closing quote in the expected list is part of the comparison.
        application << (action->isSeparator() ? QStringLiteral("-")
                                              : action->text() + u' ' + action->shortcut().toString());
    }
    EXPECT_EQ(application,
              QStringList({QStringLiteral("关于 Corvelle "), QStringLiteral("-"),
                           QStringLiteral("Corvelle 设置… Ctrl+,"), QStringLiteral("反馈与建议… "),
                           QStringLiteral("赞助开发… "), QStringLiteral("检查更新… "), QStringLiteral("-"),
                           QStringLiteral("退出 Corvelle Ctrl+Q")}));
    QStringList edit;
    for (const QAction* action : delegate->mainMenu()[1]->actions()) {
        edit << action->text() + u' ' + action->shortcut().toString();
    }
    // The editing entries carry the usual shortcuts, undo first.
    EXPECT_EQ(delegate->mainMenu()[1]->title(), QStringLiteral("编辑"));
    EXPECT_EQ(edit, QStringList({QStringLiteral("撤销 Ctrl+Z"), QStringLiteral("剪切 Ctrl+X"),
                                 QStringLiteral("复制 Ctrl+C"), QStringLiteral("粘贴 Ctrl+V"),
                                 QStringLiteral("全选 Ctrl+A")}));
}

TEST_F(Shell, TheMainWindowOpensAtLaunchUnlessEverythingIsSettled) {
    // Each case departs from the settled one in a single respect, and any one of these is enough
    // to open the window.
    struct Case {
        const char* name;
        bool onboarded;
        bool launchedBefore;
        QStringList arguments;
        bool unreadableSettings;
        bool opens;
        // Without a host for tray icons the status item cannot be reached, and the window is then
        // the way into the program.
        bool trayHost = true;
    };
    const Case cases[] = {
        {"settled", true, true, {}, false, false},
        {"first launch", true, false, {}, false, true},
        {"onboarding not complete", false, true, {}, false, true},
        {"asked for", true, true, {QStringLiteral("--settings")}, false, true},
        {"storage warning", true, true, {}, true, true},
        {"no tray host", true, true, {}, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh world for each case, because a launch uses up the hyper-key controller and
        // leaves its marks in the files.
        ShellWorld world;
        // Set before the launch, which is when the delegate looks for a tray.
        SimulatedSystemTray::setAvailable(world.hyper.state(), c.trayHost);
        Configuration configuration;
        configuration.hasCompletedOnboarding = c.onboarded;
        // A lone brace is not complete JSON, so the settings file exists but cannot be read.
        AtomicFile::write(world.storeWorld.settingsPath(),
                          c.unreadableSettings ? QByteArray("{") : SettingsDocument::encode(configuration));
        QSettings(world.defaultsFile(), QSettings::IniFormat)
            .setValue(QStringLiteral("hasLaunched"), c.launchedBefore);
        world.launch(c.arguments);
        // The comparison also fails when no support service was made, since the value would then
        // be empty.
        EXPECT_EQ(world.supportExisting, std::optional(c.launchedBefore)) << "read before launching sets it";
        EXPECT_EQ(world.delegate->feedback().endpoint(), QStringLiteral("https://feedback.example"));
        AppWindow* window = world.delegate->windows().settingsWindow();
        // A window that was never made counts as not open, just like a hidden one.
        EXPECT_EQ(window && window->isVisible(), c.opens);
        // Works through as follows: the settled case had the mark already, and the first launch
        // goes from unset to set as its window opens.
        EXPECT_EQ(world.hasLaunched(), c.launchedBefore || c.opens);
    }
}

TEST_F(Shell, AFirstLaunchOpensTheMainWindowOnceTheSlotsAreRefined) {
    // No settle() here: without a settings file the store begins its initial setup and waits for
    // the recent items, which this test holds back.
    launch();
    ASSERT_TRUE(delegate->store().isInitialSetupRunning());
    EXPECT_EQ(delegate->windows().settingsWindow(), nullptr);
    // The launch is recorded at once and does not wait for the setup, so a program that ends early
    // still counts as launched.
    EXPECT_TRUE(hasLaunched());

    // An empty answer is enough to complete the setup; the window follows through the event loop,
    // hence the wait.
    storeWorld.recent.deliver({});
    ASSERT_TRUE(waitUntil([this] { return delegate->windows().settingsWindow() != nullptr; }));
    EXPECT_TRUE(delegate->windows().settingsWindow()->isVisible());
    // With a window open the program counts as a regular application.
    EXPECT_EQ(activation.policy(), ActivationPolicy::regular);
}

TEST_F(Shell, TheMainWindowsCallbacksActLikeTheMenu) {
    settle();
    launch();
    delegate->showSettings();
    // The window's content is the settings view, through which the callbacks can be called without
    // searching for buttons.
    auto* view = qobject_cast<SettingsView*>(delegate->windows().settingsWindow()->content());
    ASSERT_NE(view, nullptr);
    // Compares addresses: the view has to work on the delegate's own services and not on others
    // made for it.
    EXPECT_EQ(&view->store(), &delegate->store());
    EXPECT_EQ(&view->updates(), &delegate->updates());
    EXPECT_EQ(&view->support(), &delegate->support());
    ASSERT_NE(view->diagram(), nullptr);
    EXPECT_TRUE(view->diagram()->isVisible());

    // The preview stays on the screen until something dismisses it, so the next step finds the
    // wheel still open and can show that a window puts it away.
    view->actions().preview();
    EXPECT_TRUE(delegate->wheel()->isWheelVisible());
    EXPECT_TRUE(delegate->wheel()->state().preview);
    view->actions().showAbout();
    EXPECT_FALSE(delegate->wheel()->isWheelVisible()) << "a window never opens under the wheel";
    EXPECT_TRUE(delegate->windows().aboutWindow()->isVisible());
    view->actions().feedback();
    EXPECT_TRUE(delegate->windows().feedbackWindow()->isVisible());
    view->actions().showSupport();
    EXPECT_TRUE(delegate->windows().supportWindow()->isVisible());

    // The menu's preview waits until the menu has closed.
    openStatusMenu();
    // The wheel was dismissed above, so its return can only come from this entry.
    statusMenuAction(QStringLiteral("previewWheel"))->trigger();
    closeStatusMenu();
    EXPECT_TRUE(delegate->wheel()->isWheelVisible());
}

TEST_F(Shell, AMessageOpensTheMainWindow) {
    settle();
    launch();
    EXPECT_EQ(delegate->windows().settingsWindow(), nullptr);
    // No events are handled between the message and the checks, so the window has to open within
    // this very call.
    delegate->store().setMessage(QStringLiteral("x"));
    ASSERT_NE(delegate->windows().settingsWindow(), nullptr);
    EXPECT_TRUE(delegate->windows().settingsWindow()->isVisible());
}

TEST_F(Shell, QuitSavesThenTerminatesInOrderOnce) {
    settle();
    launch();
    // Makes sure that there is something to give up, or the check for empty registrations below
    // would prove nothing.
    EXPECT_FALSE(hotKeys->registrations().empty()) << "the wheel's activation hot key";
    // Drops the entries of the launch, such as analytics.start, so the comparison begins with the
    // quit.
    log.clear();
    // The file existed already. Removing it turns its mere existence after the quit into proof of
    // a save.
    QFile::remove(storeWorld.settingsPath());

    delegate->quit();
    EXPECT_TRUE(QFile::exists(storeWorld.settingsPath())) << "the store saved";
    // Five entries: quit() saves analytics and feedback, termination saves both again, and only
    // then does the program leave its loop. An exit before the last save could lose data.
    EXPECT_EQ(log, Log({"analytics.save", "feedback.save", "analytics.save", "feedback.save", "exit"}))
        << "the quit's saves, then termination's";
    EXPECT_TRUE(hotKeys->registrations().empty()) << "the wheel shut down";

    // Both ways in are tried again. Had either run the termination or the saves once more, the log
    // would be longer than five.
    delegate->applicationWillTerminate();
    delegate->quit();
    EXPECT_EQ(log.size(), 5u) << "termination runs once";
}

TEST_F(Shell, TheUpdateHooksPauseTheHyperKeyAndSaveEverything) {
    // The permission has to be there before the launch, as the saved setting is applied during the
    // start.
    SimulatedAccessibilityTrust::setTrusted(hyper.state(), true);
    settle({}, true);
    launch();
    ASSERT_TRUE(delegate->store().hyperKey().isActive());
    log.clear();
    QFile::remove(storeWorld.settingsPath());

    // The installer may end the program at any time after this hook, so the key has to be off and
    // the data saved by the time the call returns. That is why nothing is waited for here.
    updates->willInstallUpdate();
    EXPECT_FALSE(delegate->store().hyperKey().isActive());
    EXPECT_TRUE(QFile::exists(storeWorld.settingsPath()));
    EXPECT_EQ(log, Log({"analytics.save", "feedback.save"}));
    // The regular upkeep would bring an enabled key back, so calling it shows that the pause holds
    // against it.
    delegate->store().hyperKey().maintain();
    EXPECT_FALSE(delegate->store().hyperKey().isActive()) << "paused until the attempt ends";

    // The program goes on when an attempt ends without replacing it, and the key then comes back
    // by itself.
    updates->didEndInstallationAttempt();
    EXPECT_TRUE(waitUntil([this] { return delegate->store().hyperKey().isActive(); }));
}

TEST_F(Shell, AnUpdateFoundByAScheduledCheckIsMarkedAndOnlyAVerifiedPackageIsHandedOver) {
    test::UpdateFeedWorld feed;
    // The first 24 bytes look like the start of a Debian package, an 8-byte archive mark and a
    // 16-byte name field, and 4000 bytes of filler follow.
    const QByteArray package = QByteArray("!<arch>\ndebian-binary   ") + QByteArray(4000, '\x7f');
    feed.serveRelease("990", "9.9", package);
    test::TestRoute tampered;
    // Byte 30 lies in the filler behind the 24-byte head, so the length stays 4024 and the head is
    // unchanged. Only a check of the content can tell the two apart.
    tampered.body = QByteArray(package).replace(30, 1, "x");
    // Only the download is exchanged; the feed goes on describing the genuine package.
    feed.server.route("/corvelle_9.9.deb", tampered);

    const auto settings = std::make_shared<QSettings>(storeWorld.data.file(QStringLiteral("updater.ini")),
                                                      QSettings::IniFormat);
    // Lets the updater look for updates on its own, so the first one is found without a click.
    settings->setValue(QStringLiteral("update/automaticallyChecksForUpdates"), true);
    // What was true the moment the package was handed over.
    struct HandOver {
        QUrl url;
        bool hyperKeyActive = true;
        bool settingsSaved = false;
        Log saved;
    };
    std::optional<HandOver> handedOver;
    // Has to be set before the launch, which is when the delegate asks for its update service.
    makeUpdates = [&] {
        Updater::Options options;
        options.feedURL = feed.feedURL();
        options.publicKey = feed.publicKey();
        // Older than the build 990 in the feed, so that release counts as an update. The two
        // display versions, 1.0 and 9.9, are what the user gets to see.
        options.runningVersion = QStringLiteral("100");
        options.displayVersion = QStringLiteral("1.0");
        options.userAgent = QStringLiteral("Corvelle/1.0");
        options.settings = settings;
        options.downloadFolder = storeWorld.data.file(QStringLiteral("Updates"));
        // Takes a copy of the state, log included, before opening the package. Looking later would
        // not do: the key comes back after the attempt, and further entries could follow.
        options.open = [this, &handedOver](const QUrl& url) {
            handedOver = HandOver{url, delegate->store().hyperKey().isActive(),
                                  QFile::exists(storeWorld.settingsPath()), log};
            return storeWorld.workspace->open(url);
        };
        UpdateService::Collaborators services;
        services.installationIdentity = std::make_unique<UpdateInstallationIdentity>(
            storeWorld.data.file(QStringLiteral("update-installation.json")));
        // The options are captured by copy, because the driver is made only after the surrounding
        // function has returned.
        services.makeDriver = [options](UpdaterDelegate& updaterDelegate,
                                        StandardUserDriverDelegate& userDelegate) {
            return std::make_unique<UpdateFrameworkDriver>(options, updaterDelegate, userDelegate);
        };
        return std::make_unique<UpdateService>(test::configuredBundle(feed.feedURL()), std::move(services));
    };
    SimulatedAccessibilityTrust::setTrusted(hyper.state(), true);
    settle({}, true);
    launch();
    ASSERT_TRUE(delegate->store().hyperKey().isActive());
    StatusItem& item = *delegate->statusItem();
    // Nobody has asked for a check yet, so the mark can only come from the scheduled one.
    ASSERT_TRUE(waitUntil([&item] { return item.title() == QStringLiteral(" •"); }));
    EXPECT_EQ(item.toolTip(), QStringLiteral("Corvelle 9.9 已可更新 · 点击菜单查看"));
    EXPECT_TRUE(openStatusMenu().contains(QStringLiteral("更新至 9.9…")));
    // The text compared is 16 characters long, just the name and the equals sign; the value after
    // it differs between installations.
    EXPECT_EQ(feed.server.requests().back().query.left(16), "installation_id=");

    // The cast to a reference throws if another driver is in use, so the test ends here instead of
    // working on the wrong object.
    Updater& updater = dynamic_cast<UpdateFrameworkDriver&>(*updates->driver()).updater();
    // Looks the window up on each call, since the updater puts up different windows during a
    // session. FAIL leaves only this function and names the missing button.
    const auto click = [&updater](const QString& title) {
        for (QPushButton* button : updater.userDriver().window()->findChildren<QPushButton*>()) {
            if (button->accessibleName() == title) {
                button->click();
                return;
            }
        }
        FAIL() << title.toStdString();
    };
    statusMenuAction(QStringLiteral("checkForUpdates"))->trigger();
    closeStatusMenu();
    ASSERT_NE(updater.userDriver().window(), nullptr) << "the waiting update comes to the front";
    // Bringing the update forward counts as having seen it, and the mark goes.
    EXPECT_EQ(item.title(), QString());
    click(QStringLiteral("安装更新"));
    // Recognises the closing message by its only button. Waiting for that title alone would not
    // show that the choice of installing is gone.
    ASSERT_TRUE(waitUntil([&updater] {
        QDialog* window = updater.userDriver().window();
        return window && window->findChildren<QPushButton*>().size() == 1 &&
               window->findChildren<QPushButton*>()[0]->accessibleName() == QStringLiteral("好");
    }));
    click(QStringLiteral("好"));
    // The next check needs a finished session, or it would join the one still running.
    ASSERT_TRUE(waitUntil([&updater] { return !updater.sessionInProgress(); }));
    EXPECT_EQ(handedOver.has_value(), false) << "a package that does not match is never handed over";
    EXPECT_TRUE(storeWorld.workspace->events().isEmpty());
    // The key was not left paused by the failed attempt.
    EXPECT_TRUE(delegate->store().hyperKey().isActive());

    test::TestRoute genuine;
    genuine.body = package;
    feed.server.route("/corvelle_9.9.deb", genuine);
    // The first attempt must not supply the evidence for the second: log and settings file are
    // cleared, so that the copy taken at the hand-over shows this attempt's saves alone.
    log.clear();
    QFile::remove(storeWorld.settingsPath());
    // Asks directly, without the menu, and gets the same update offered once more.
    delegate->checkForUpdates();
    ASSERT_TRUE(waitUntil([&updater] { return updater.userDriver().window() != nullptr; }));
    click(QStringLiteral("安装更新"));
    ASSERT_TRUE(waitUntil([&handedOver] { return handedOver.has_value(); }));
    EXPECT_FALSE(handedOver->hyperKeyActive) << "the hyper key pauses before the hand-over";
    // The file was removed before the attempt, so its existence at the hand-over means that the
    // save came first.
    EXPECT_TRUE(handedOver->settingsSaved);
    EXPECT_EQ(handedOver->saved, Log({"analytics.save", "feedback.save"}));
    EXPECT_EQ(storeWorld.workspace->events(),
              QList<SimulatedWorkspace::Event>({{QStringLiteral("open"), handedOver->url.toString()}}));
    // The address handed over names a local file with exactly the genuine bytes.
    EXPECT_EQ(test::readAll(handedOver->url.toLocalFile()), package);
    EXPECT_TRUE(waitUntil([this] { return delegate->store().hyperKey().isActive(); }))
        << "the attempt has ended";
}

// The mean lightness of a widget as it draws itself, 0 black to 1 white.
double lightness(QWidget& widget, const QString& render) {
    const QImage image = widget.grab().toImage();
    test::saveRender(image, render);
    double sum = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // This is the HSL lightness, the mean of the largest and smallest channel: pure red
            // counts as 0.5, white as 1.
            sum += image.pixelColor(x, y).lightnessF();
        }
    }
    // The sum is divided by the number of pixels, so the widget needs a size above zero; callers
    // set one before drawing.
    return sum / (image.width() * image.height());
}

TEST_F(Shell, TheWholeApplicationFollowsTheColourScheme) {
    // Dark comes first and light second, in one process, so the second round also shows that
    // nothing dark is left behind.
    for (const AppearanceMode appearance : {AppearanceMode::dark, AppearanceMode::light}) {
        const bool dark = appearance == AppearanceMode::dark;
        const QString scheme = dark ? QStringLiteral("dark") : QStringLiteral("light");
        SCOPED_TRACE(scheme.toStdString());
        ShellWorld world;
        Configuration configuration;
        configuration.hasCompletedOnboarding = true;
        configuration.appearance = appearance;
        AtomicFile::write(world.storeWorld.settingsPath(), SettingsDocument::encode(configuration));
        world.launch({QStringLiteral("--settings")});
        AppWindow* window = world.delegate->windows().settingsWindow();
        ASSERT_NE(window, nullptr);

        // The field and the scroll bar belong to no window of the program, so they show the
        // colours that apply to the application as a whole.
        QLineEdit field(QStringLiteral("Corvelle"));
        field.resize(200, 30);
        QScrollBar bar(Qt::Vertical);
        bar.setRange(0, 100);
        bar.resize(16, 200);
        QMenu* statusMenu = world.delegate->statusItem()->menu();
        // Fills the status menu as opening it would, without showing it; its size is then fitted
        // to the entries so that all of them are drawn.
        world.delegate->menuNeedsUpdate();
        statusMenu->adjustSize();
        const struct {
            const char* what;
            QWidget* widget;
        } parts[] = {
            {"menu-bar", window->menuBar()},
            {"status-menu", statusMenu},
            {"line-edit", &field},
            {"scroll-bar", &bar},
        };
        for (const auto& part : parts) {
            const double shown = lightness(
                *part.widget, QStringLiteral("application-%1-%2").arg(QLatin1String(part.what), scheme));
            // The limits lie well away from the middle because text, borders and handles shift the
            // mean: a dark field with light letters stays below 0.3, a light one with dark letters
            // above 0.7.
            if (dark) {
                EXPECT_LT(shown, 0.3) << part.what;
            } else {
                EXPECT_GT(shown, 0.7) << part.what;
            }
        }
    }
}

} // namespace
} // namespace corvelle
