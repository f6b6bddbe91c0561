/*
 * Runs the application from launch to quit and joins its parts: store, windows, menus, status
 * item, wheel and updates. The constructor makes the store, the main menu and the windows;
 * applicationDidFinishLaunching() then adds the status item and the wheel and starts the services,
 * so dismissWheel() and others test for parts that do not exist yet. Menu actions come in as small
 * methods that pass the request on to the store, the windows or the update service. Work that must
 * not overlap the initial setup goes through afterInitialSetup(). quit() and terminate() both lead
 * to applicationWillTerminate(), where terminated_ makes the shutdown run once.
 */
#include "app/AppDelegate.h"

#include "Platform.h"
#include "app/ReopenChannel.h"
#include "app/StatusItem.h"
#include "feedback/FeedbackStore.h"
#include "foundation/CorvelleIdentity.h"
#include "hyperkey/HyperKeyController.h"
#include "kit/ApplicationPalette.h"
#include "kit/SymbolIcon.h"
#include "kit/UiEnvironment.h"
#include "mainwindow/MessageAlertPresenter.h"
#include "mainwindow/SettingsView.h"
#include "store/Store.h"
#include "support/SupportService.h"
#include "update/UpdateService.h"
#include "wheel/Direction.h"
#include "wheel/WheelController.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QPalette>
#include <QSettings>
#include <QTimer>

namespace corvelle {

namespace {

// Written by a start that is not quiet and read by hasLaunched(); with another text, existing
// installations would start as if for the first time.
QString hasLaunchedKey() {
    return QStringLiteral("hasLaunched");
}

// Menu texts treat '&' as the mark of a mnemonic; names must show as they are.
QString menuText(QString text) {
    // “A&B” becomes “A&&B”, which the menu shows as “A&B” again.
    return text.replace(u'&', QStringLiteral("&&"));
}

// A launch item's picture at the size of the status item.
QIcon menuIcon(const LaunchItemIcon& icon, const QColor& ink) {
    const QSize size(StatusItem::imageSize, StatusItem::imageSize);
    if (icon.symbolName) {
        // Drawn with twice the pixels and marked with ratio 2, the picture keeps its size and
        // stays sharp on dense screens: a side of 18 would be drawn as 36 pixels.
        QImage image = SymbolIcon::image(*icon.symbolName, size * 2, ink);
        image.setDevicePixelRatio(2);
        return QIcon(QPixmap::fromImage(image));
    }
    return QIcon(icon.image.pixmap(size));
}

// The edit actions go to the widget with the keyboard focus, whichever window it is in.
void sendToFocusedWidget(const char* slot) {
    // The slot is looked up by name at run time, so a focused widget that lacks it simply does not
    // react; with no focus nothing is called.
    if (QWidget* focused = QApplication::focusWidget()) {
        QMetaObject::invokeMethod(focused, slot);
    }
}

} // namespace

// defaults_ is moved out of collaborators_, which therefore has to be declared, and so
// initialised, before it.
AppDelegate::AppDelegate(Platform& platform, AppDelegateCollaborators collaborators, QObject* parent)
    : QObject(parent), platform_(platform), collaborators_(std::move(collaborators)),
      defaults_(std::move(collaborators_.userDefaults)) {
    store_ = collaborators_.makeStore();
    feedback_ = collaborators_.makeFeedback();
    // Read before launching can set it.
    support_ = collaborators_.makeSupport(hasLaunched());
    alerts_ = std::make_unique<MessageAlertPresenter>(*store_);

    // Comes before the windows, which are given mainMenu_ and keyEquivalents_.
    installMainMenu();
    windows_ = std::make_unique<AppWindows>(AppWindows::Hosts{
        .makeSettingsView = [this] { return makeSettingsView(); },
        .feedback = *feedback_,
        .workspace = *platform_.workspace,
        .support = *support_,
        .dismissWheel = [this] { dismissWheel(); },
        .activation = *collaborators_.activation,
        .mainMenu = mainMenu_,
        .keyEquivalents = keyEquivalents_,
    });
}

QWidget* AppDelegate::makeSettingsView() {
    // The view's callbacks hold a QPointer in place of this, so one that is called after the
    // delegate has gone does nothing.
    const QPointer<AppDelegate> self(this);
    const auto guarded = [self](void (AppDelegate::*action)()) {
        return [self, action] {
            if (self) {
                (self.data()->*action)();
            }
        };
    };
    return new SettingsView(*store_, updates(), *support_,
                            {
                                .preview =
                                    [self] {
                                        if (self && self->wheel_) {
                                            self->wheel_->showPreview();
                                        }
                                    },
                                .feedback = guarded(&AppDelegate::showFeedback),
                                .showSupport = guarded(&AppDelegate::showSupport),
                                .showAbout = guarded(&AppDelegate::showAbout),
                            },
                            platform_, *alerts_);
}

AppDelegate::~AppDelegate() {
    // The channel goes first, as its callback calls showSettings(), which needs windows_. The
    // menus go last: they have no parent to delete them and were handed to the windows.
    reopen_.reset();
    windows_.reset();
    qDeleteAll(mainMenu_);
}

UpdateService& AppDelegate::updates() {
    // Made at first use, by the settings view or by the launch, whichever comes first; later calls
    // return the same object.
    if (!updates_) {
        updates_ = collaborators_.makeUpdates();
    }
    return *updates_;
}

bool AppDelegate::hasLaunched() const {
    return defaults_->value(hasLaunchedKey(), false).toBool();
}

void AppDelegate::applicationDidFinishLaunching() {
    if (terminated_) {
        return;
    }
    // Only the copy that holds the single-instance lock gets here, so it alone listens.
    reopen_ = std::make_unique<ReopenChannel>(collaborators_.reopenSocket, [this] { showSettings(); });

    store_->analytics().start(store_->config());

    // The appearance is set before the palette is taken from the environment; the two connections
    // keep both up to date from then on.
    followAppearance();
    connect(store_.get(), &Store::configChanged, this, &AppDelegate::followAppearance);
    ApplicationPalette::apply(UiEnvironment::shared().colorScheme());
    connect(&UiEnvironment::shared(), &UiEnvironment::colorSchemeChanged, this, &ApplicationPalette::apply);

    statusItem_ = std::make_unique<StatusItem>();
    QImage image = StatusItem::loadTemplateImage(QStringLiteral(":/MenuBarIconTemplate.svg"));
    if (image.isNull()) {
        image = SymbolIcon::image(QStringLiteral("hexagon.fill"),
                                  QSize(StatusItem::imageSize, StatusItem::imageSize) * 2, Qt::black);
        image.setDevicePixelRatio(2);
    }
    statusItem_->setImage(image);
    statusItem_->setToolTip(store_->activationToolTip());
    QMenu* menu = statusItem_->menu();
    // With no launch items two separators follow each other, and QMenu would otherwise fold them
    // into one.
    menu->setSeparatorsCollapsible(false);
    connect(menu, &QMenu::aboutToShow, this, [this] {
        menuNeedsUpdate();
        menuWillOpen();
    });
    connect(menu, &QMenu::aboutToHide, this, &AppDelegate::menuDidClose);
    statusItem_->show();

    connect(&updates(), &UpdateService::availableVersionChanged, this,
            [this](const std::optional<QString>& version) { updateStatusItem(version); });
    // The signal tells only of changes, so a version known beforehand is put in here.
    updateStatusItem(updates().availableVersion());

    wheel_ = collaborators_.makeWheel(*store_);
    if (store_->isInitialSetupRunning()) {
        // The step gets the delegate as an argument and must not capture this, which may be gone
        // when the setup ends.
        afterInitialSetup([](AppDelegate& self) { self.wheel_->start(); });
    } else {
        wheel_->start();
    }

    connect(store_.get(), &Store::messageChanged, this, [this] {
        if (store_->message()) {
            showSettings();
        }
    });

    // Without a tray host the status menu cannot be reached: the main window is the way in.
    const bool quietStart = store_->config().hasCompletedOnboarding && hasLaunched() &&
                            !collaborators_.arguments.contains(QStringLiteral("--settings")) &&
                            !store_->persistenceError() && platform_.systemTray->isAvailable();
    // A quiet start needs all five conditions. A first start fails on hasLaunched(), so it opens
    // the settings and records the launch; sync() writes that at once.
    if (!quietStart) {
        showSettings();
        defaults_->setValue(hasLaunchedKey(), true);
        defaults_->sync();
    }

    const QPointer<AppDelegate> self(this);
    updates().willInstallUpdate = [self] {
        if (!self) {
            return;
        }
        // The hyper key is suspended before everything is saved; didEndInstallationAttempt below
        // takes the suspension back once the attempt has ended.
        self->store_->hyperKey().suspendForUpdate();
        self->saveEverything();
    };
    updates().didEndInstallationAttempt = [self] {
        if (self) {
            self->store_->hyperKey().resumeAfterUpdate();
        }
    };
    // Started last, when both callbacks and the version connection are in place.
    updates().start();
}

QCoro::Task<> AppDelegate::afterInitialSetup(std::function<void(AppDelegate&)> step) {
    // step is taken by value and so lives in the coroutine across the wait. Callers drop the
    // returned task, so the pointer is checked after the wait: the delegate may have been
    // destroyed meanwhile.
    const QPointer<AppDelegate> self(this);
    co_await store_->waitForInitialSetup();
    if (self) {
        step(*self);
    }
}

void AppDelegate::saveEverything() {
    store_->save();
    store_->analytics().save();
    feedback_->save();
}

void AppDelegate::quit() {
    if (terminated_) {
        return;
    }
    // Saved here ahead of the shutdown and again by applicationWillTerminate() after it, so
    // changes made while the wheel and the hyper key stop are written as well.
    saveEverything();
    terminate();
}

void AppDelegate::terminate() {
    applicationWillTerminate();
    collaborators_.exitRunLoop();
}

void AppDelegate::applicationWillTerminate() {
    if (terminated_) {
        return;
    }
    // Set before the work, so that a call arriving during the shutdown returns at once. It also
    // keeps a launch that finishes later from starting anything.
    terminated_ = true;
    if (wheel_) {
        wheel_->shutdown();
    }
    store_->hyperKey().shutdown();
    saveEverything();
}

void AppDelegate::updateStatusItem(const std::optional<QString>& availableVersion) {
    if (!statusItem_) {
        return;
    }
    // With version 2.1 the item widens for the dot and its tooltip names 2.1; with none it is
    // square, has no title and shows the store's tooltip.
    statusItem_->setLength(availableVersion ? StatusItem::Length::variable : StatusItem::Length::square);
    statusItem_->setTitle(availableVersion ? QStringLiteral(" •") : QString());
    statusItem_->setToolTip(availableVersion ? QStringLiteral("Corvelle ") + *availableVersion +
                                                   QStringLiteral(" 已可更新 · 点击菜单查看")
                                             : store_->activationToolTip());
}

void AppDelegate::menuNeedsUpdate() {
    QMenu* menu = statusItem_->menu();
    menu->clear();
    const std::optional<QString> version = updates().availableVersion();
    updateStatusItem(version);

    const auto add = [this, menu](const QString& title, const char* name, void (AppDelegate::*action)(),
                                  const QKeySequence& shortcut = {}) {
        QAction* item = menu->addAction(title);
        // Must be set before validateMenuItem() below, which tells items apart by this name.
        item->setObjectName(QString::fromLatin1(name));
        item->setShortcut(shortcut);
        item->setEnabled(validateMenuItem(item));
        connect(item, &QAction::triggered, this, action);
        return item;
    };

    menu->addAction(menuText(QStringLiteral("Corvelle  ·  ") + store_->activationLabel()))->setEnabled(false);
    menu->addSeparator();
    const Configuration& config = store_->config();
    for (const Direction direction : Direction::allCases()) {
        // The direction's raw value is the index into slots; at() throws if the list is too short,
        // and an empty slot gets no entry.
        const std::optional<LaunchItem>& slot = config.slots.at(direction.rawValue());
        if (!slot) {
            continue;
        }
        QAction* item =
            menu->addAction(direction.arrow() + QStringLiteral("  ") + menuText(store_->displayName(*slot)));
        item->setObjectName(QStringLiteral("launchMenuItem"));
        item->setData(direction.rawValue());
        item->setIcon(menuIcon(store_->icon(*slot), menu->palette().color(QPalette::Text)));
        // Only the slot's number is kept: launchMenuItem() reads the slot anew at the click.
        connect(item, &QAction::triggered, this, [this, tag = direction.rawValue()] { launchMenuItem(tag); });
    }
    menu->addSeparator();
    add(QStringLiteral("预览布局"), "previewWheel", &AppDelegate::previewWheel);
    add(config.enabled ? QStringLiteral("暂停轮盘") : QStringLiteral("恢复轮盘"), "toggleEnabled",
        &AppDelegate::toggleEnabled);
    add(config.hyperKey.enabled ? QStringLiteral("停用超级键") : QStringLiteral("启用超级键"),
        "toggleHyperKey", &AppDelegate::toggleHyperKey);
    menu->addSeparator();
    add(QStringLiteral("设置…"), "showSettings", &AppDelegate::showSettings,
        QKeySequence(Qt::CTRL | Qt::Key_Comma));
    add(version ? QStringLiteral("更新至 ") + menuText(*version) + QStringLiteral("…")
                : QStringLiteral("检查更新…"),
        "checkForUpdates", &AppDelegate::checkForUpdates);
    add(QStringLiteral("反馈与建议…"), "showFeedback", &AppDelegate::showFeedback);
    add(QStringLiteral("赞助开发…"), "showSupport", &AppDelegate::showSupport);
    add(QStringLiteral("关于 Corvelle"), "showAbout", &AppDelegate::showAbout);
    menu->addSeparator();
    add(QStringLiteral("退出 Corvelle"), "quit", &AppDelegate::quit, QKeySequence(Qt::CTRL | Qt::Key_Q));
}

void AppDelegate::menuWillOpen() {
    statusMenuIsTracking_ = true;
    if (wheel_) {
        wheel_->setMenuIsTracking(true);
        wheel_->dismiss();
    }
}

void AppDelegate::menuDidClose() {
    statusMenuIsTracking_ = false;
    if (wheel_) {
        wheel_->setMenuIsTracking(false);
        wheel_->dismiss();
    }
}

bool AppDelegate::validateMenuItem(const QAction* item) {
    // Only the update entry depends on a condition, and both menus use this name for it; renamed
    // in one of them, it would stay enabled.
    return item->objectName() != u"checkForUpdates" || updates().canCheckForUpdates();
}

void AppDelegate::installMainMenu() {
    auto* application = new QMenu(QStringLiteral("Corvelle"));
    const auto add = [this](QMenu* menu, const QString& title, const char* name,
                            void (AppDelegate::*action)(), const QKeySequence& shortcut = {}) {
        QAction* item = menu->addAction(title);
        item->setObjectName(QString::fromLatin1(name));
        item->setShortcut(shortcut);
        connect(item, &QAction::triggered, this, action);
        return item;
    };
    add(application, QStringLiteral("关于 Corvelle"), "showAbout", &AppDelegate::showAbout);
    application->addSeparator();
    QAction* settings = add(application, QStringLiteral("Corvelle 设置…"), "showSettings",
                            &AppDelegate::showSettings, QKeySequence(Qt::CTRL | Qt::Key_Comma));
    add(application, QStringLiteral("反馈与建议…"), "showFeedback", &AppDelegate::showFeedback);
    add(application, QStringLiteral("赞助开发…"), "showSupport", &AppDelegate::showSupport);
    add(application, QStringLiteral("检查更新…"), "checkForUpdates", &AppDelegate::checkForUpdates);
    application->addSeparator();
    QAction* quitItem = add(application, QStringLiteral("退出 Corvelle"), "quit", &AppDelegate::quit,
                            QKeySequence(Qt::CTRL | Qt::Key_Q));
    keyEquivalents_ = {settings, quitItem};
    // Unlike the status menu this one is built once, so its enabled states are renewed at each
    // opening.
    connect(application, &QMenu::aboutToShow, this, [this, application] {
        for (QAction* item : application->actions()) {
            item->setEnabled(validateMenuItem(item));
        }
    });

    auto* edit = new QMenu(QStringLiteral("编辑"));
    const struct {
        QString title;
        // Both the object name and the slot that sendToFocusedWidget() calls, so the spelling must
        // match Qt's own slots. The literals outlive this array, so the lambdas can keep the
        // pointer.
        const char* slot;
        QKeySequence shortcut;
    } editItems[] = {
        {QStringLiteral("撤销"), "undo", QKeySequence(Qt::CTRL | Qt::Key_Z)},
        {QStringLiteral("剪切"), "cut", QKeySequence(Qt::CTRL | Qt::Key_X)},
        {QStringLiteral("复制"), "copy", QKeySequence(Qt::CTRL | Qt::Key_C)},
        {QStringLiteral("粘贴"), "paste", QKeySequence(Qt::CTRL | Qt::Key_V)},
        {QStringLiteral("全选"), "selectAll", QKeySequence(Qt::CTRL | Qt::Key_A)},
    };
    for (const auto& entry : editItems) {
        QAction* item = edit->addAction(entry.title);
        item->setObjectName(QString::fromLatin1(entry.slot));
        item->setShortcut(entry.shortcut);
        connect(item, &QAction::triggered, this, [slot = entry.slot] { sendToFocusedWidget(slot); });
    }
    mainMenu_ = {application, edit};
}

void AppDelegate::followAppearance() {
    const AppearanceMode appearance = store_->config().appearance;
    // Runs at each configChanged, also when something else changed; only a new appearance is
    // passed on.
    if (appearance_ == appearance) {
        return;
    }
    appearance_ = appearance;
    UiEnvironment::shared().setAppearance(appearance);
}

void AppDelegate::dismissWheel() {
    if (wheel_) {
        wheel_->dismiss();
    }
}

void AppDelegate::showSettings() {
    // During the initial setup the window is put off until the setup has ended, whoever asked for
    // it.
    if (store_->isInitialSetupRunning()) {
        afterInitialSetup([](AppDelegate& self) { self.windows_->presentSettings(); });
    } else {
        windows_->presentSettings();
    }
}

void AppDelegate::showFeedback() {
    windows_->showFeedback();
}

void AppDelegate::showSupport() {
    windows_->showSupport();
}

void AppDelegate::showAbout() {
    windows_->showAbout();
}

void AppDelegate::previewWheel() {
    // After the menu has closed.
    QTimer::singleShot(0, this, [this] {
        // menuDidClose() dismisses the wheel, so a preview shown before then would vanish again.
        if (wheel_) {
            wheel_->showPreview();
        }
    });
}

void AppDelegate::checkForUpdates() {
    dismissWheel();
    updates().checkForUpdates();
}

void AppDelegate::toggleEnabled() {
    Configuration config = store_->config();
    config.enabled = !config.enabled;
    store_->setConfig(config);
}

void AppDelegate::toggleHyperKey() {
    dismissWheel();
    QTimer::singleShot(0, this, [this] {
        // The setting is read when the timer fires, not when the item was clicked, so it is turned
        // from its state at that moment.
        store_->setHyperKeyEnabled(!store_->config().hyperKey.enabled,
                                   platform_.accessibilityTrust->isTrusted());
        if (store_->showingHyperKeyAuthorization()) {
            showSettings();
        }
    });
}

void AppDelegate::launchMenuItem(int tag) {
    const std::vector<std::optional<LaunchItem>>& slots = store_->config().slots;
    // The slots may have changed since the menu was built. The range is tested before slots[tag]
    // is read: with eight slots, tags 0 to 7 pass, while -1 and 8 do nothing.
    if (tag < 0 || tag >= static_cast<int>(slots.size()) || !slots[tag]) {
        return;
    }
    store_->launch(*slots[tag], LaunchSource::wheel);
}

} // namespace corvelle
