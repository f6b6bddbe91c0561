#include "DesktopFixture.h"
#include "EventLoopWait.h"
#include "QtPrinters.h"
#include "app/AppServices.h"
#include "applications/InitialApplications.h"
#include "foundation/Json.h"
#include "foundation/Uptime.h"
#include "keys/KeyCode.h"
#include "settings/SettingsDocument.h"
#include "store/StoreWorld.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QPromise>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace corvelle;
using namespace corvelle::test;

namespace {

const QDateTime today = QDateTime::fromSecsSinceEpoch(1750000000, Qt::UTC);

QStringList recoveryFiles(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral("settings.recovery-*")}, QDir::Files);
}

std::vector<std::optional<LaunchItem>> slotsOf(std::initializer_list<const char*> names) {
    std::vector<std::optional<LaunchItem>> slots;
    for (const char* name : names) {
        slots.push_back(applicationItem(QString::fromUtf8(name)));
    }
    slots.resize(Configuration::slotCount);
    return slots;
}

void runEventsFor(int milliseconds) {
    const double until = Uptime::now() + milliseconds / 1000.0;
    waitUntil([until] { return Uptime::now() >= until; });
}

} // namespace

TEST(StorePersistence, FirstStartWritesAtOnceAndOnceMoreWithTheRecentApplications) {
    StoreWorld world;
    world.seed.running = {candidate(QStringLiteral("Terminal"), std::nullopt, today)};
    world.seed.fallback = {candidate(QStringLiteral("Browser"))};
    auto store = world.makeStore();

    EXPECT_EQ(store->config().slots, slotsOf({"Terminal", "Browser"}));
    EXPECT_FALSE(store->persistenceError());
    ASSERT_TRUE(QFile::exists(world.settingsPath()));
    const QByteArray first = readAll(world.settingsPath());
    EXPECT_EQ(first, SettingsDocument::encode(store->config()));
    EXPECT_TRUE(first.startsWith("{\n    \"activationDelay\": ")) << "indented, keys sorted";
    EXPECT_TRUE(store->isInitialSetupRunning());
    EXPECT_EQ(world.recent.waiting(), 1);

    const ino_t before = StoreWorld::inode(world.settingsPath());
    world.recent.deliver({candidate(QStringLiteral("Editor"), today)});
    ASSERT_TRUE(waitUntil([&] { return !store->isInitialSetupRunning(); }));

    EXPECT_EQ(store->config().slots, slotsOf({"Editor", "Terminal", "Browser"}));
    EXPECT_NE(StoreWorld::inode(world.settingsPath()), before) << "rewritten when the query finished";
    EXPECT_EQ(SettingsDocument::decode(readAll(world.settingsPath())).slots, store->config().slots);
    EXPECT_EQ(world.seedCalls, 1);
}

TEST(StorePersistence, TheDefaultWebBrowserAnsweredLaterGoesBeforeTheFallbacks) {
    for (const bool unreadable : {false, true}) {
        SCOPED_TRACE(unreadable ? "unreadable file" : "first start");
        StoreWorld world;
        world.seed.running = {candidate(QStringLiteral("Terminal"), std::nullopt, today)};
        world.seed.fallback = {candidate(QStringLiteral("Notes"))};
        const QString web =
            DesktopFixture::addEntry(world.desktop.systemApplications(), QStringLiteral("web.desktop"),
                                     QStringLiteral("Name=Web\nExec=true"));
        world.workspace->setDefaultWebBrowser(QUrl::fromLocalFile(web));
        // The desktop answers once the test lets it.
        QPromise<void> answer;
        answer.start();
        world.defaultWebBrowser =
            [&world, asked = answer.future()]() -> QCoro::Task<std::optional<ApplicationCandidate>> {
            co_await asked;
            co_return co_await InitialApplications::defaultWebBrowser(world.workspace);
        };
        world.recent.answerAtOnce({});
        if (unreadable) {
            writeFile(world.settingsPath(), "{");
        }
        auto store = world.makeStore();
        EXPECT_EQ(store->config().slots, slotsOf({"Terminal", "Notes"})) << "at once, without the browser";
        answer.finish();

        std::vector<std::optional<LaunchItem>> refined = slotsOf({"Terminal", "Web", "Notes"});
        refined[1] = LaunchItem{QStringLiteral("Web"), web, LaunchItem::Kind::application};
        ASSERT_TRUE(waitUntil([&] { return store->config().slots == refined; }));
        const QByteArray written = readAll(world.settingsPath());
        if (unreadable) {
            EXPECT_EQ(written, "{") << "nothing writes over the unreadable file before the next save";
        } else {
            ASSERT_TRUE(waitUntil([&] { return !store->isInitialSetupRunning(); }));
            EXPECT_EQ(SettingsDocument::decode(readAll(world.settingsPath())).slots, store->config().slots);
        }
    }
}

TEST(StorePersistence, SlotsChangedDuringTheFirstQueryWin) {
    StoreWorld world;
    world.seed.running = {candidate(QStringLiteral("Terminal"), std::nullopt, today)};
    world.seed.fallback = {candidate(QStringLiteral("Browser"))};
    auto store = world.makeStore();
    const ino_t written = StoreWorld::inode(world.settingsPath());

    Configuration swapped = store->config();
    std::swap(swapped.slots[0], swapped.slots[1]);
    store->setConfig(swapped);
    world.recent.deliver({candidate(QStringLiteral("Editor"), today)});
    ASSERT_TRUE(waitUntil([&] { return !store->isInitialSetupRunning(); }));

    EXPECT_EQ(store->config().slots, slotsOf({"Browser", "Terminal"}));
    EXPECT_EQ(StoreWorld::inode(world.settingsPath()), written) << "the refinement writes nothing";
    ASSERT_TRUE(waitUntil([&] { return world.analytics->preferences.size() == 1; }));
    EXPECT_EQ(SettingsDocument::decode(readAll(world.settingsPath())).slots,
              slotsOf({"Browser", "Terminal"}));
}

TEST(StorePersistence, UnreadableFileIsCopiedAsideAndReplacedOnlyByTheNextSave) {
    const QByteArray contents[] = {"{", "{\"hideFrontmost\": \"yes\"}", "[]", QByteArray("\xff\xfe{", 3)};
    for (const QByteArray& broken : contents) {
        SCOPED_TRACE(broken.toStdString());
        StoreWorld world;
        world.seed.fallback = {candidate(QStringLiteral("Browser"))};
        writeFile(world.settingsPath(), broken);
        auto store = world.makeStore();

        const QStringList backups = recoveryFiles(world.data.path());
        ASSERT_EQ(backups.size(), 1);
        const QRegularExpression name(QStringLiteral(
            "^settings\\.recovery-[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\.json$"));
        EXPECT_TRUE(name.match(backups[0]).hasMatch()) << backups[0].toStdString();
        EXPECT_EQ(readAll(world.data.file(backups[0])), broken);
        EXPECT_EQ(store->persistenceError(), QStringLiteral("配置无法读取，已使用默认项目。原配置已备份至 ") +
                                                 backups[0] + QStringLiteral("。"));
        EXPECT_TRUE(store->canSave());
        EXPECT_FALSE(store->hasInitialSetupTask());
        EXPECT_EQ(store->config().slots, slotsOf({"Browser"}));
        EXPECT_EQ(world.recent.calls(), 0);

        runEventsFor(Store::autosaveDelayMilliseconds * 2);
        EXPECT_EQ(readAll(world.settingsPath()), broken) << "nothing writes before the next save";

        store->save();
        EXPECT_EQ(readAll(world.settingsPath()), SettingsDocument::encode(store->config()));
        EXPECT_EQ(readAll(world.data.file(backups[0])), broken);
        EXPECT_FALSE(store->persistenceError());
    }
}

TEST(StorePersistence, FailedBackupSuspendsSavingForTheProcess) {
    StoreWorld world;
    world.copyFile = [](const QString&, const QString&) { return false; };
    writeFile(world.settingsPath(), "{");
    auto store = world.makeStore();

    EXPECT_FALSE(store->canSave());
    EXPECT_EQ(store->persistenceError(),
              QStringLiteral("配置无法读取且无法备份，已暂停保存以保留原文件。请检查配置目录权限。"));

    Configuration changed = store->config();
    changed.hideFrontmost = false;
    store->setConfig(changed);
    store->save();
    store->completeOnboarding(false);
    ASSERT_TRUE(waitUntil([&] { return world.analytics->preferences.size() == 1; }));

    EXPECT_EQ(readAll(world.settingsPath()), "{");
    EXPECT_EQ(store->persistenceError(),
              QStringLiteral("配置无法读取且无法备份，已暂停保存以保留原文件。请检查配置目录权限。"));
    EXPECT_EQ(QDir(world.data.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{Store::settingsFileName()});
}

TEST(StorePersistence, ASettingsPathThatIsNoRegularFileIsNeitherReadNorTouched) {
    struct Case {
        const char* name;
        std::function<void(const QString&)> make;
    };
    const Case cases[] = {
        // Opened as a plain file, the pipe would wait for a writer for ever.
        {"named pipe",
         [](const QString& path) { ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0); }},
        {"folder", [](const QString& path) { ASSERT_TRUE(QDir().mkpath(path)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreWorld world;
        c.make(world.settingsPath());
        auto store = world.makeStore();

        EXPECT_FALSE(store->canSave()) << "it cannot be backed up";
        EXPECT_EQ(store->persistenceError(),
                  QStringLiteral("配置无法读取且无法备份，已暂停保存以保留原文件。请检查配置目录权限。"));
        Configuration changed = store->config();
        changed.hideFrontmost = false;
        store->setConfig(changed);
        store->save();
        const QFileInfo after(world.settingsPath());
        EXPECT_TRUE(after.exists() && !after.isFile() && !after.isSymLink());
        EXPECT_TRUE(recoveryFiles(world.data.path()).isEmpty());
    }
}

TEST(StorePersistence, ALinkedSettingsFileIsWrittenThroughItsLink) {
    TempDir elsewhere;
    struct Case {
        const char* name;
        // The link's text, a link it leads through, and the file at its end.
        QString link;
        std::optional<std::pair<QString, QString>> between;
        QString target;
        bool targetExists;
    };
    const Case cases[] = {
        {"relative link", QStringLiteral("dotfiles/corvelle.json"), std::nullopt,
         QStringLiteral("dotfiles/corvelle.json"), true},
        {"absolute link", elsewhere.file(QStringLiteral("corvelle.json")), std::nullopt,
         elsewhere.file(QStringLiteral("corvelle.json")), true},
        {"link to a link", QStringLiteral("dotfiles/current.json"),
         std::pair{QStringLiteral("dotfiles/current.json"), QStringLiteral("corvelle.json")},
         QStringLiteral("dotfiles/corvelle.json"), true},
        {"dangling link", QStringLiteral("dotfiles/corvelle.json"), std::nullopt,
         QStringLiteral("dotfiles/corvelle.json"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreWorld world;
        const QString target = QDir(world.data.path()).filePath(c.target);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(target).path()));
        if (c.targetExists) {
            writeFile(target, R"({"schemaVersion":3,"hasCompletedOnboarding":true,"deadZone":50})");
        }
        if (c.between) {
            ASSERT_TRUE(QFile::link(c.between->second, world.data.file(c.between->first)));
        }
        ASSERT_TRUE(QFile::link(c.link, world.settingsPath()));
        world.recent.answerAtOnce({});
        auto store = world.makeStore();
        EXPECT_EQ(store->config().hasCompletedOnboarding, c.targetExists)
            << "a dangling link is a first start";
        EXPECT_EQ(store->persistenceError(), std::nullopt);

        Configuration changed = store->config();
        changed.deadZone = 60;
        store->setConfig(changed);
        store->save();
        EXPECT_EQ(QFileInfo(world.settingsPath()).symLinkTarget(),
                  QFileInfo(QDir(world.data.path()).filePath(c.link)).absoluteFilePath())
            << "the link stays as it was";
        EXPECT_EQ(readAll(target), SettingsDocument::encode(store->config()));
        EXPECT_EQ(SettingsDocument::decode(readAll(target)).deadZone, 60);
        EXPECT_TRUE(recoveryFiles(world.data.path()).isEmpty());
        EXPECT_EQ(store->persistenceError(), std::nullopt);
    }
}

TEST(StorePersistence, UnwritableFolderForAnUnprivilegedUserKeepsTheBrokenFile) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to run the store as another user";
    }
    StoreWorld world;
    writeFile(world.settingsPath(), "{");
    // Readable for the probe's user, but the folder cannot be written by it.
    QFile::setPermissions(world.data.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                 QFile::ReadOther | QFile::ExeOther);
    QFile::setPermissions(world.settingsPath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);

    QProcess probe;
    probe.setProgram(QStringLiteral("setpriv"));
    probe.setArguments({QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                        QStringLiteral("--clear-groups"), QCoreApplication::applicationFilePath(),
                        QStringLiteral("--store-probe"), world.data.path()});
    probe.start();
    ASSERT_TRUE(probe.waitForFinished(60000));
    ASSERT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().toStdString();

    const QByteArray output = probe.readAllStandardOutput();
    ASSERT_TRUE(output.contains('{')) << output.toStdString();
    const QJsonObject report = QJsonDocument::fromJson(output.sliced(output.lastIndexOf('{'))).object();
    EXPECT_FALSE(report.value(QStringLiteral("canSave")).toBool(true));
    EXPECT_EQ(report.value(QStringLiteral("persistenceError")).toString(),
              QStringLiteral("配置无法读取且无法备份，已暂停保存以保留原文件。请检查配置目录权限。"));
    EXPECT_EQ(readAll(world.settingsPath()), "{");
    EXPECT_EQ(QDir(world.data.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{Store::settingsFileName()});
}

TEST(StorePersistence, BurstOfChangesIsWrittenOnceAfterTheLast) {
    StoreWorld world;
    world.recent.answerAtOnce({});
    auto store = world.makeStore();
    ASSERT_FALSE(store->isInitialSetupRunning());
    // The refinement's own setter call, if any, has to be over before the burst starts.
    runEventsFor(Store::autosaveDelayMilliseconds * 2);
    world.analytics->preferences.clear();
    world.analytics->preferencesTimes.clear();
    const ino_t before = StoreWorld::inode(world.settingsPath());

    double lastChange = 0;
    for (int change = 0; change < 10; ++change) {
        Configuration changed = store->config();
        changed.deadZone = 20 + change;
        store->setConfig(changed);
        lastChange = Uptime::now();
        runEventsFor(50);
        EXPECT_EQ(StoreWorld::inode(world.settingsPath()), before)
            << "written during the burst at " << change;
    }
    ASSERT_TRUE(waitUntil([&] { return !world.analytics->preferences.empty(); }));
    runEventsFor(Store::autosaveDelayMilliseconds * 2);

    ASSERT_EQ(world.analytics->preferences.size(), 1u);
    EXPECT_GE(world.analytics->preferencesTimes[0] - lastChange, 0.18 - 1e-3);
    EXPECT_EQ(world.analytics->preferences[0].deadZone, 29);
    EXPECT_NE(StoreWorld::inode(world.settingsPath()), before);
    EXPECT_EQ(SettingsDocument::decode(readAll(world.settingsPath())).deadZone, 29);
}

TEST(StorePersistence, SavedFileIsTheValidatedConfigurationAndSaveErrorsAreReported) {
    StoreWorld world;
    world.recent.answerAtOnce({});
    auto store = world.makeStore();

    Configuration changed = store->config();
    changed.deadZone = 500;
    store->setConfig(changed);
    store->save();
    EXPECT_EQ(store->config().deadZone, 500) << "memory keeps what was set";
    EXPECT_EQ(SettingsDocument::decode(readAll(world.settingsPath())).deadZone, 80);

    // The place of the file is taken by a folder, so the atomic rename fails.
    QFile::remove(world.settingsPath());
    ASSERT_TRUE(QDir().mkpath(world.settingsPath() + QStringLiteral("/inside")));
    store->save();
    ASSERT_TRUE(store->persistenceError());
    EXPECT_TRUE(store->persistenceError()->startsWith(QStringLiteral("设置保存失败：")));
    EXPECT_GT(store->persistenceError()->size(), QStringLiteral("设置保存失败：").size());

    ASSERT_TRUE(QDir(world.settingsPath()).removeRecursively());
    store->save();
    EXPECT_FALSE(store->persistenceError());
}

TEST(StorePersistence, ReadFileIsValidatedAndOnlyFreshDefaultsFollowTheSystemVersion) {
    struct Case {
        bool fileExists;
        int majorVersion;
        bool liquidGlassEnabled;
    };
    const Case cases[] = {{false, 25, false}, {false, 26, true}, {true, 25, true}, {true, 26, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fileExists << " " << c.majorVersion);
        StoreWorld world;
        world.systemVersion = {c.majorVersion, 4, 1};
        Configuration stored;
        stored.hasCompletedOnboarding = true;
        stored.liquidGlassEnabled = true;
        stored.deadZone = 5;
        if (c.fileExists) {
            writeFile(world.settingsPath(), Json::encode(stored, Json::Writer::Layout::indented));
        }
        const QByteArray written = c.fileExists ? readAll(world.settingsPath()) : QByteArray();
        auto store = world.makeStore();

        EXPECT_EQ(store->config().liquidGlassEnabled, c.liquidGlassEnabled);
        EXPECT_EQ(store->hasInitialSetupTask(), !c.fileExists);
        EXPECT_EQ(store->showingSuperKeyGuide(), !store->config().hasCompletedOnboarding);
        if (c.fileExists) {
            EXPECT_EQ(store->config(), stored.validated());
            EXPECT_EQ(readAll(world.settingsPath()), written) << "a readable file is not rewritten at start";
            EXPECT_EQ(world.seedCalls, 0);
        }
    }
}

TEST(StorePersistence, KeyLabelsOfOlderNamesAreReadAndSavedByteForByte) {
    StoreWorld world;
    world.recent.answerAtOnce({});
    Configuration stored;
    stored.hasCompletedOnboarding = true;
    stored.hyperKey.enabled = true;
    stored.hyperKey.source = HyperKeySource::rightCommand();
    stored.customShortcut = KeyChord{ShortcutModifiers::control() | ShortcutModifiers::command(),
                                     KeyInput{KeyCode::k, QStringLiteral("k")}};
    stored.applicationShortcuts = {ApplicationShortcut(
        applicationItem(QStringLiteral("Alpha")),
        KeyChord{ShortcutModifiers::option(), KeyInput{KeyCode::j, QStringLiteral("J")}},
        KeyChord{ShortcutModifiers::none(), KeyInput{KeyCode::one, QStringLiteral("1")}})};
    const QByteArray written = SettingsDocument::encode(stored.validated());
    ASSERT_TRUE(written.contains(QStringLiteral("\"右 Command\"").toUtf8())) << written.toStdString();
    writeFile(world.settingsPath(), written);

    auto store = world.makeStore();
    EXPECT_EQ(store->config().hyperKey.source, HyperKeySource::rightCommand());
    EXPECT_EQ(store->config().hyperKey.triggerLabel(), QStringLiteral("右 Super"))
        << "shown by this desktop's name";
    EXPECT_EQ(store->config().customShortcut->key->label, QStringLiteral("k"));
    store->save();
    EXPECT_EQ(readAll(world.settingsPath()), written);
}

TEST(StorePersistence, BuiltAnalyticsIsToldAboutTheInstallationAndTheBundleSwitch) {
    struct Case {
        bool fileExists;
        QVariantMap information;
        bool featureEnabled;
    };
    const QVariantMap enabled{
        {QStringLiteral("CorvelleUsageAnalyticsEnabled"), true},
        {QStringLiteral("CorvelleAnalyticsURL"), QStringLiteral("https://stats.example.com/v1/analytics")}};
    const QVariantMap notBoolean{{QStringLiteral("CorvelleUsageAnalyticsEnabled"), QStringLiteral("true")}};
    const Case cases[] = {
        {false, enabled, true}, {true, enabled, true}, {true, notBoolean, false}, {false, {}, false}};
    for (const Case& c : cases) {
        StoreWorld world;
        world.recent.answerAtOnce({});
        if (c.fileExists) {
            writeFile(world.settingsPath(), SettingsDocument::encode(Configuration()));
        }
        // The program's own wiring on the world's data folder.
        const std::unique_ptr<Store> store =
            AppServices(world.hyper.platform, BundleInfo(c.information), world.data.path()).makeStore();

        const AnalyticsService* built = &store->analytics();
        EXPECT_EQ(built->options().fileURL, world.data.file(Store::analyticsFileName()));
        EXPECT_EQ(built->options().existingInstallation, c.fileExists);
        EXPECT_EQ(built->options().featureEnabled, c.featureEnabled);
        EXPECT_EQ(built->options().endpoint,
                  c.information.contains(QStringLiteral("CorvelleAnalyticsURL"))
                      ? std::optional(QUrl(QStringLiteral("https://stats.example.com/v1/analytics")))
                      : std::nullopt)
            << "the collector the bundle information names";
        EXPECT_TRUE(built->options().automaticallyUploads);
        EXPECT_FALSE(QFile::exists(world.data.file(Store::analyticsFileName())));
    }
}

TEST(StorePersistence, HyperKeyChangesAreAnnouncedByTheStore) {
    StoreWorld world;
    world.recent.answerAtOnce({});
    auto store = world.makeStore();
    int announcements = 0;
    QObject::connect(store.get(), &Store::changed, [&] { ++announcements; });
    store->hyperKey().configure(HyperKeyConfiguration(), true, false, false);
    ASSERT_TRUE(store->hyperKey().isActive());
    EXPECT_GE(announcements, 1);
}

namespace {

FirstRunDraft sampleDraft() {
    FirstRunDraft draft = FirstRunDraft::recommended();
    draft.step = FirstRunStep::keyboard;
    draft.wheelStyle = WheelStyle::orbit;
    return draft;
}

} // namespace

TEST(StoreFirstRunDraft, ADraftIsRestoredOnlyWhileOnboardingIsOpenAndValid) {
    FirstRunDraft emptyLabel = sampleDraft();
    emptyLabel.hyperKey.source.label.clear();
    FirstRunDraft noModifiers = sampleDraft();
    noModifiers.shortcut = KeyChord{ShortcutModifiers::none(), KeyInput{KeyCode::a, QStringLiteral("A")}};
    struct Case {
        const char* title;
        bool onboardingComplete;
        std::optional<QByteArray> file;
        bool restored;
        bool reported;
    };
    const Case cases[] = {
        {"valid draft", false, sampleDraft().encode(), true, false},
        {"no draft", false, std::nullopt, false, false},
        {"garbage", false, QByteArray("{\"step\":"), false, true},
        {"missing member", false, QByteArray("{\"step\":1}"), false, true},
        {"empty source label", false, emptyLabel.encode(), false, true},
        {"invalid chord", false, noModifiers.encode(), false, true},
        {"onboarding complete", true, QByteArray("garbage"), false, false},
        {"onboarding complete, valid draft", true, sampleDraft().encode(), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        StoreWorld world;
        Configuration stored;
        stored.hasCompletedOnboarding = c.onboardingComplete;
        writeFile(world.settingsPath(), SettingsDocument::encode(stored));
        if (c.file) {
            writeFile(world.draftPath(), *c.file);
        }
        auto store = world.makeStore();

        EXPECT_EQ(store->firstRunDraft().has_value(), c.restored);
        if (c.restored) {
            EXPECT_EQ(store->firstRunDraft(), sampleDraft());
        }
        EXPECT_EQ(store->firstRunError(),
                  c.reported
                      ? std::optional(QStringLiteral("上次的引导选择无法读取，请重新选择或使用推荐设置。"))
                      : std::nullopt);
        EXPECT_EQ(QFile::exists(world.draftPath()), c.file.has_value()) << "the file is left in place";
    }
}

TEST(StoreFirstRunDraft, SavingKeepsTheDraftPrivateAndIgnoresWhatMayNotBeSaved) {
    StoreWorld world;
    world.recent.answerAtOnce({});
    auto store = world.makeStore();
    int announcements = 0;
    QObject::connect(store.get(), &Store::firstRunDraftChanged, [&] { ++announcements; });

    FirstRunDraft invalid = sampleDraft();
    invalid.hyperKey.source.label.clear();
    store->saveFirstRunDraft(invalid);
    EXPECT_FALSE(QFile::exists(world.draftPath()));
    EXPECT_EQ(announcements, 0);

    store->saveFirstRunDraft(sampleDraft());
    EXPECT_EQ(store->firstRunDraft(), sampleDraft());
    EXPECT_FALSE(store->firstRunError());
    EXPECT_EQ(FirstRunDraft::decode(readAll(world.draftPath())), sampleDraft());
    EXPECT_EQ(permissions(world.draftPath()), 0600u);

    // The draft's place is taken by a folder: the write fails and the published draft stays.
    FirstRunDraft later = sampleDraft();
    later.step = FirstRunStep::permission;
    ASSERT_TRUE(QFile::remove(world.draftPath()));
    ASSERT_TRUE(QDir().mkpath(world.draftPath() + QStringLiteral("/inside")));
    store->saveFirstRunDraft(later);
    EXPECT_EQ(store->firstRunError(), QStringLiteral("引导选择暂未保存，请检查本机存储权限后重试。"));
    EXPECT_EQ(store->firstRunDraft(), sampleDraft());
    ASSERT_TRUE(QDir(world.draftPath()).removeRecursively());

    store->saveFirstRunDraft(later);
    EXPECT_EQ(store->firstRunDraft(), later);
    EXPECT_FALSE(store->firstRunError());

    store->completeOnboarding(false);
    EXPECT_FALSE(QFile::exists(world.draftPath()));
    EXPECT_FALSE(store->firstRunDraft());

    const int before = announcements;
    store->saveFirstRunDraft(sampleDraft());
    EXPECT_FALSE(QFile::exists(world.draftPath())) << "after onboarding nothing is kept";
    EXPECT_EQ(announcements, before);
    EXPECT_FALSE(store->firstRunError());
}
