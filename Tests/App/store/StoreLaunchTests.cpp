#include "EventLoopWait.h"
#include "QtPrinters.h"
#include "keys/KeyCode.h"
#include "kit/SymbolIcon.h"
#include "store/StoreWorld.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace corvelle;
using namespace corvelle::test;

namespace {

using Events = QList<SimulatedWorkspace::Event>;

constexpr qint64 editorProcess = 101;
constexpr qint64 browserProcess = 102;

// A desktop with two applications and a folder, a store on it that has finished its first start.
struct LaunchWorld : StoreWorld {
    LaunchWorld() {
        preferredLanguages = {QStringLiteral("zh-CN")};
        recent.answerAtOnce({});
        editorPath = DesktopFixture::addEntry(desktop.systemApplications(),
                                              QStringLiteral("org.example.Editor.desktop"),
                                              QStringLiteral("Name=Editor\nName[zh_CN]=编辑器\nExec=editor"));
        browserPath = DesktopFixture::addEntry(desktop.systemApplications(),
                                               QStringLiteral("org.example.Browser.desktop"),
                                               QStringLiteral("Name=Browser\nExec=browser"));
        folderPath = data.file(QStringLiteral("Documents"));
        QDir().mkpath(folderPath);
        store = makeStore();
    }

    static RunningApplication running(qint64 process, const QString& path, const QString& identifier) {
        RunningApplication application;
        application.processIdentifier = process;
        application.bundleIdentifier = identifier;
        application.bundleURL = QUrl::fromLocalFile(path);
        return application;
    }
    RunningApplication runningEditor() const {
        return running(editorProcess, editorPath, QStringLiteral("org.example.Editor"));
    }
    LaunchItem editor() const {
        return {QStringLiteral("旧名字"), editorPath, LaunchItem::Kind::application};
    }
    LaunchItem folder() const { return {QStringLiteral("文稿"), folderPath, LaunchItem::Kind::folder}; }
    static LaunchItem website(const QString& address) {
        return {QStringLiteral("网站"), address, LaunchItem::Kind::website};
    }
    static QString canonical(const QString& path) { return QFileInfo(path).canonicalFilePath(); }

    QString editorPath;
    QString browserPath;
    QString folderPath;
    std::unique_ptr<Store> store;
};

} // namespace

TEST(StoreLaunch, ApplicationInFrontIsHiddenOnlyWhereHidingAppliesOtherwiseOpened) {
    enum class Front { none, editor, hiddenEditor, browser };
    struct Case {
        const char* title;
        LaunchSource source;
        bool hideFrontmost;
        Front workspaceFront;
        // The application the wheel saw in front before it appeared.
        Front passed;
        const char* event;
        std::optional<AnalyticsAction> recorded;
    };
    const Case cases[] = {
        {"wheel hides with hideFrontmost", LaunchSource::wheel, true, Front::editor, Front::none, "hide",
         AnalyticsAction::hide},
        {"wheel leaves it in front without", LaunchSource::wheel, false, Front::editor, Front::none, nullptr,
         std::nullopt},
        {"shortcut always hides", LaunchSource::applicationShortcut, false, Front::editor, Front::none,
         "hide", AnalyticsAction::hide},
        {"a hidden front application is opened", LaunchSource::applicationShortcut, true, Front::hiddenEditor,
         Front::none, "activate", AnalyticsAction::application},
        {"another application in front", LaunchSource::wheel, true, Front::browser, Front::none, "launch",
         AnalyticsAction::application},
        {"nothing in front", LaunchSource::wheel, true, Front::none, Front::none, "launch",
         AnalyticsAction::application},
        {"the wheel's front wins over the current one", LaunchSource::wheel, true, Front::browser,
         Front::editor, "hide", AnalyticsAction::hide},
        {"the wheel's front was another one", LaunchSource::wheel, true, Front::editor, Front::browser,
         "activate", AnalyticsAction::application},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        LaunchWorld world;
        Configuration settings = world.store->config();
        settings.hideFrontmost = c.hideFrontmost;
        world.store->setConfig(settings);
        const RunningApplication editor = world.runningEditor();
        const RunningApplication browser =
            LaunchWorld::running(browserProcess, world.browserPath, QStringLiteral("org.example.Browser"));
        auto application = [&](Front front) -> std::optional<RunningApplication> {
            switch (front) {
            case Front::none:
                return std::nullopt;
            case Front::editor:
            case Front::hiddenEditor:
                return editor;
            case Front::browser:
                return browser;
            }
            return std::nullopt;
        };
        const bool editorRuns = c.workspaceFront == Front::editor ||
                                c.workspaceFront == Front::hiddenEditor || c.passed == Front::editor;
        QList<RunningApplication> runningApplications{browser};
        if (editorRuns) {
            runningApplications.append(editor);
        }
        world.workspace->setRunningApplications(runningApplications);
        if (const auto front = application(c.workspaceFront)) {
            world.workspace->setFrontmostApplication(front->processIdentifier);
        }
        world.workspace->setHidden(editorProcess, c.workspaceFront == Front::hiddenEditor);
        const QUuid token = QUuid::createUuid();
        world.analytics->token = token;

        world.store->launch(world.editor(), c.source, application(c.passed));
        // The token of the moment of the request counts, not a later one.
        world.analytics->token = QUuid::createUuid();
        processPendingEvents();

        const Events expected =
            c.event ? Events{{QString::fromUtf8(c.event), LaunchWorld::canonical(world.editorPath)}}
                    : Events{};
        EXPECT_EQ(world.workspace->events(), expected);
        EXPECT_FALSE(world.store->message());
        ASSERT_EQ(world.analytics->records.size(), c.recorded ? 1u : 0u);
        if (c.recorded) {
            const RecordingAnalytics::Record& record = world.analytics->records[0];
            EXPECT_EQ(record.action, *c.recorded);
            EXPECT_EQ(record.configuration, world.store->config());
            if (*c.recorded == AnalyticsAction::application) {
                EXPECT_EQ(record.consentToken, std::optional<std::optional<QUuid>>(token));
            } else {
                EXPECT_FALSE(record.consentToken) << "a hide is recorded without a token";
            }
        }
    }
}

TEST(StoreLaunch, RefusedHideIsSilent) {
    LaunchWorld world;
    world.workspace->setRunningApplications({world.runningEditor()});
    world.workspace->setFrontmostApplication(editorProcess);
    world.workspace->setHideRefused(true);

    world.store->launch(world.editor(), LaunchSource::applicationShortcut);
    processPendingEvents();

    EXPECT_TRUE(world.workspace->events().isEmpty());
    EXPECT_TRUE(world.analytics->records.empty());
    EXPECT_FALSE(world.store->message());
}

TEST(StoreLaunch, FailuresBecomeMessagesWithTheDisplayNameAndAreNeverRecorded) {
    struct Case {
        const char* title;
        std::function<void(LaunchWorld&)> prepare;
        std::function<LaunchItem(const LaunchWorld&)> item;
        QString message;
    };
    const QString missing = QStringLiteral("/nonexistent/org.example.Gone.desktop");
    const Case cases[] = {
        {"the application refuses to start",
         [](LaunchWorld& w) { w.workspace->setLaunchError(w.editorPath, QStringLiteral("程序无法启动")); },
         [](const LaunchWorld& w) { return w.editor(); },
         QStringLiteral("无法打开“") + QStringLiteral("编辑器") + QStringLiteral("”：") +
             QStringLiteral("程序无法启动")},
        {"the application is gone", [](LaunchWorld&) {},
         [missing](const LaunchWorld&) {
             return LaunchItem{QStringLiteral("旧程序"), missing, LaunchItem::Kind::application};
         },
         QStringLiteral("找不到“") + QStringLiteral("旧程序") +
             QStringLiteral("”。应用或文件夹可能已被移动，请重新选择。")},
        {"the folder is gone", [](LaunchWorld& w) { QDir(w.folderPath).removeRecursively(); },
         [](const LaunchWorld& w) { return w.folder(); },
         QStringLiteral("找不到“") + QStringLiteral("文稿") +
             QStringLiteral("”。应用或文件夹可能已被移动，请重新选择。")},
        {"the folder is refused",
         [](LaunchWorld& w) { w.workspace->setOpenRefused(QUrl::fromLocalFile(w.folderPath)); },
         [](const LaunchWorld& w) { return w.folder(); },
         QStringLiteral("无法打开“") + QStringLiteral("文稿") + QStringLiteral("”。请检查地址。")},
        {"the page is refused",
         [](LaunchWorld& w) {
             w.workspace->setOpenRefused(QUrl(QStringLiteral("https://example.com/news")));
         },
         [](const LaunchWorld&) { return LaunchWorld::website(QStringLiteral("https://example.com/news")); },
         QStringLiteral("无法打开“") + QStringLiteral("网站") + QStringLiteral("”。请检查地址。")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        LaunchWorld world;
        c.prepare(world);
        world.store->launch(c.item(world), LaunchSource::wheel);
        ASSERT_TRUE(waitUntil([&] { return world.store->message().has_value(); }));
        processPendingEvents();

        EXPECT_EQ(world.store->message(), c.message);
        EXPECT_TRUE(world.analytics->records.empty());
        for (const SimulatedWorkspace::Event& event : world.workspace->events()) {
            EXPECT_NE(event.action, QStringLiteral("open")) << event.target.toStdString();
        }
    }
}

TEST(StoreLaunch, WebItemsOpenOnlyAsHttpOrHttpsAddresses) {
    struct Case {
        const char* target;
        bool opened;
    };
    const Case cases[] = {
        {"https://example.com/news", true},
        {"http://example.com", true},
        {"HTTPS://Example.com/a", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com/file", false},
        {"mailto:someone@example.com", false},
        {"x-scheme-handler:run", false},
        {"", false},
        {"example .com/a b", false},
        // From a settings file edited by hand: a typed address with these is refused as well.
        {"https:--help", false},
        {"https://user:secret@example.com/", false},
        {"https://user@example.com/", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        LaunchWorld world;
        world.store->launch(LaunchWorld::website(QString::fromUtf8(c.target)), LaunchSource::wheel);

        if (c.opened) {
            ASSERT_EQ(world.workspace->events().size(), 1);
            EXPECT_EQ(world.workspace->events()[0].action, QStringLiteral("open"));
            ASSERT_EQ(world.analytics->records.size(), 1u);
            EXPECT_EQ(world.analytics->records[0].action, AnalyticsAction::website);
            EXPECT_FALSE(world.store->message());
        } else {
            EXPECT_TRUE(world.workspace->events().isEmpty());
            EXPECT_TRUE(world.analytics->records.empty());
            EXPECT_EQ(world.store->message(), QStringLiteral("这个入口的地址无效，请重新设置。"));
        }
    }
}

TEST(StoreLaunch, AFolderOrApplicationTargetThatIsNoAbsolutePathOpensNothing) {
    LaunchWorld world;
    // The working folder holds a folder of the target's name.
    TempDir working;
    ASSERT_TRUE(QDir().mkpath(working.file(QStringLiteral("Documents"))));
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(working.path()));
    for (const LaunchItem& item :
         {LaunchItem{QStringLiteral("文稿"), QStringLiteral("Documents"), LaunchItem::Kind::folder},
          LaunchItem{QStringLiteral("编辑器"), QStringLiteral("Documents"), LaunchItem::Kind::application}}) {
        world.store->launch(item, LaunchSource::wheel);
        EXPECT_EQ(world.store->message(), QStringLiteral("这个入口的地址无效，请重新设置。"));
    }
    QDir::setCurrent(previous);
    EXPECT_TRUE(world.workspace->events().isEmpty());
    EXPECT_TRUE(world.analytics->records.empty());
}

TEST(StoreLaunch, FolderOpensWithTheDefaultHandlerAndIsRecorded) {
    LaunchWorld world;
    world.store->launch(world.folder(), LaunchSource::wheel);

    EXPECT_EQ(world.workspace->events(),
              (Events{{QStringLiteral("open"),
                       QUrl::fromLocalFile(world.folderPath).toString(QUrl::FullyEncoded)}}));
    ASSERT_EQ(world.analytics->records.size(), 1u);
    EXPECT_EQ(world.analytics->records[0].action, AnalyticsAction::folder);
    EXPECT_FALSE(world.analytics->records[0].consentToken);
    EXPECT_FALSE(world.store->message());
}

TEST(StoreLaunch, AnswerArrivingAfterTheStoreIsGoneIsDropped) {
    for (const bool fails : {false, true}) {
        LaunchWorld world;
        if (fails) {
            world.workspace->setLaunchError(world.editorPath, QStringLiteral("程序无法启动"));
        }
        world.store->launch(world.editor(), LaunchSource::wheel);
        world.store.reset();
        // The answer is delivered now; reaching the released store would be a use after free.
        processPendingEvents();
        EXPECT_EQ(world.workspace->events().size(), fails ? 0 : 1);
    }
}

TEST(StoreLaunch, DisplayNamesOfApplicationsAreLookedUpOnceOthersKeepTheirStoredName) {
    LaunchWorld world;
    EXPECT_EQ(world.store->displayName(world.editor()), QStringLiteral("编辑器"));
    DesktopFixture::addEntry(world.desktop.systemApplications(), QStringLiteral("org.example.Editor.desktop"),
                             QStringLiteral("Name=Editor\nName[zh_CN]=新编辑器\nExec=editor"));
    EXPECT_EQ(world.store->displayName(world.editor()), QStringLiteral("编辑器")) << "cached for the target";

    const QString later = world.desktop.systemApplications() + QStringLiteral("/org.example.Later.desktop");
    const LaunchItem notYetInstalled{QStringLiteral("以后"), later, LaunchItem::Kind::application};
    EXPECT_EQ(world.store->displayName(notYetInstalled), QStringLiteral("以后"));
    DesktopFixture::addEntry(world.desktop.systemApplications(), QStringLiteral("org.example.Later.desktop"),
                             QStringLiteral("Name=Later\nExec=later"));
    EXPECT_EQ(world.store->displayName(notYetInstalled), QStringLiteral("Later"))
        << "a stored name is not cached";

    EXPECT_EQ(world.store->displayName(world.folder()), QStringLiteral("文稿"));
    EXPECT_EQ(world.store->displayName(LaunchWorld::website(QStringLiteral("https://example.com"))),
              QStringLiteral("网站"));
}

TEST(StoreLaunch, ActivationLabelAndToolTipNameTheInputThatCallsTheWheel) {
    const ShortcutModifiers controlShift = ShortcutModifiers::control() | ShortcutModifiers::shift();
    const KeyChord lowerCase{controlShift, KeyInput{KeyCode::k, QStringLiteral("k")}};
    const QString upperCase = KeyChord{controlShift, KeyInput{KeyCode::k, QStringLiteral("K")}}.symbols();
    struct Case {
        const char* title;
        bool hyperEnabled;
        bool hyperActive;
        HyperWheelTrigger trigger;
        bool chordEnabled;
        std::optional<KeyChord> custom;
        QString label;
        bool reachable;
    };
    const QString capsLock = HyperKeySource::capsLock().label;
    const QString preset = Shortcut(Shortcut::controlOptionCommandSpace).chord().symbols();
    const Case cases[] = {
        {"hyper key running", true, true, HyperWheelTrigger::key, true, std::nullopt, capsLock, true},
        {"hyper key with Space", true, true, HyperWheelTrigger::keyAndSpace, false, std::nullopt,
         capsLock + QStringLiteral(" + 空格"), true},
        {"hyper key not running falls back to the chord", true, false, HyperWheelTrigger::key, true,
         std::nullopt, preset, true},
        {"hyper key not running and chord off", true, false, HyperWheelTrigger::key, false, std::nullopt,
         QStringLiteral("未设置呼出快捷键"), false},
        {"running but switched off in the settings", false, true, HyperWheelTrigger::key, false, std::nullopt,
         QStringLiteral("未设置呼出快捷键"), false},
        {"custom chord named for the current layout", false, false, HyperWheelTrigger::key, true, lowerCase,
         upperCase, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        LaunchWorld world;
        Configuration settings = world.store->config();
        settings.hyperKey.enabled = c.hyperEnabled;
        settings.hyperKey.wheelTrigger = c.trigger;
        settings.activationShortcutEnabled = c.chordEnabled;
        settings.customShortcut = c.custom;
        world.store->setConfig(settings);
        if (c.hyperActive) {
            HyperKeyConfiguration running = settings.hyperKey;
            running.enabled = true;
            world.store->hyperKey().configure(running, true, false, false);
        }
        ASSERT_EQ(world.store->hyperKey().isActive(), c.hyperActive);

        EXPECT_EQ(world.store->activationLabel(), c.label);
        EXPECT_EQ(world.store->activationToolTip(),
                  c.reachable ? QStringLiteral("Corvelle · 按住 ") + c.label +
                                    QStringLiteral("，鼠标或方向键选择，松手打开")
                              : QStringLiteral("Corvelle · 未设置可用呼出按键，点击菜单打开设置"));
    }
}

TEST(StoreLaunch, IconsAreSymbolsForAddingAndPagesAndTheWorkspacesOnceForFiles) {
    LaunchWorld world;
    const LaunchItemIcon add = world.store->icon(std::nullopt);
    EXPECT_EQ(add.symbolName, QStringLiteral("plus"));
    EXPECT_EQ(add.accessibilityDescription, QStringLiteral("添加快捷入口"));
    const LaunchItemIcon page =
        world.store->icon(LaunchWorld::website(QStringLiteral("https://example.com")));
    EXPECT_EQ(page.symbolName, QStringLiteral("globe"));
    for (const LaunchItemIcon& symbol : {add, page}) {
        EXPECT_TRUE(SymbolIcon::exists(*symbol.symbolName)) << "drawn by the views";
    }
    EXPECT_EQ(page.accessibilityDescription, QStringLiteral("网页"));

    auto entryWithIcon = [&](const QColor& color) {
        const QString icon = world.desktop.addIcon(color.name().mid(1), color);
        DesktopFixture::addEntry(world.desktop.systemApplications(),
                                 QStringLiteral("org.example.Editor.desktop"),
                                 QStringLiteral("Name=Editor\nExec=editor\nIcon=") + icon);
    };
    auto centre = [](const LaunchItemIcon& icon) {
        return icon.image.pixmap(16, 16).toImage().pixelColor(8, 8);
    };
    entryWithIcon(Qt::red);
    const LaunchItemIcon first = world.store->icon(world.editor());
    EXPECT_FALSE(first.symbolName);
    EXPECT_EQ(centre(first), QColor(Qt::red));
    entryWithIcon(Qt::blue);
    EXPECT_EQ(centre(world.store->icon(world.editor())), QColor(Qt::red)) << "looked up once per target";
}

TEST(StoreLaunch, FilesWithoutAPictureGetOurOwnSymbol) {
    LaunchWorld world;
    // No icon theme is found, as on a bare desktop.
    const QStringList searchPaths = QIcon::themeSearchPaths();
    QIcon::setThemeSearchPaths({});
    const LaunchItemIcon folder = world.store->icon(
        LaunchItem{QStringLiteral("tmp"), QStringLiteral("/tmp"), LaunchItem::Kind::folder});
    const LaunchItemIcon missing = world.store->icon(
        LaunchItem{QStringLiteral("gone"), world.desktop.root() + QStringLiteral("/gone.desktop"),
                   LaunchItem::Kind::application});
    QIcon::setThemeSearchPaths(searchPaths);
    EXPECT_EQ(folder.symbolName, QStringLiteral("folder"));
    EXPECT_EQ(missing.symbolName, QStringLiteral("macwindow.on.rectangle"));
    for (const LaunchItemIcon& icon : {folder, missing}) {
        ASSERT_TRUE(icon.symbolName);
        EXPECT_TRUE(SymbolIcon::exists(*icon.symbolName));
    }
}
