/*
 * Runs a store's configuration reset against simulated collaborators and compares the
 * configuration in memory, the settings file, the analytics calls and the hyper key with what a
 * new user should have, or with the old state when the reset is refused or fails. A ResetWorld
 * writes a customized settings file first, and makeStore() then builds the store that loads it.
 * world.recent decides when the lookup of recent applications ends: answerAtOnce() lets a reset
 * finish in one wait, while deliver() leaves it suspended so that the state in between can be
 * checked.
 */
#include "EventLoopWait.h"
#include "QtPrinters.h"
#include "foundation/AtomicFile.h"
#include "foundation/UuidText.h"
#include "hyperkey/HyperKeyMappingJournal.h"
#include "settings/SettingsDocument.h"
#include "store/StoreWorld.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>
#include <unistd.h>

using namespace corvelle;
using namespace corvelle::test;

namespace {

const QDateTime today = QDateTime::fromSecsSinceEpoch(1750000000, Qt::UTC);

// Settings of a user who has been through onboarding and changed a few things.
Configuration customized() {
    // The failure cases compare this with store->config() using ==, so it is returned in validated
    // form. "Old" is in no candidate list here, so a slot that survived a reset would show up in
    // the comparison.
    Configuration settings;
    settings.hasCompletedOnboarding = true;
    settings.hideFrontmost = false;
    settings.wheelStyle = WheelStyle::paper;
    settings.slots[3] = applicationItem(QStringLiteral("Old"));
    return settings.validated();
}

struct ResetWorld : StoreWorld {
    ResetWorld() {
        systemVersion = {25, 1, 0};
        // Fresh slots take recent applications first, then running ones, then the fallback. A
        // recent Editor therefore gives Editor, Terminal, Browser, and no recent ones give
        // Terminal, Browser.
        seed.running = {candidate(QStringLiteral("Terminal"), std::nullopt, today)};
        seed.fallback = {candidate(QStringLiteral("Browser"))};
        writeFile(settingsPath(), SettingsDocument::encode(customized()));
    }

    static Configuration expectedFresh(std::initializer_list<const char*> names) {
        Configuration fresh;
        // Goes with the system version 25.1.0 set in the constructor.
        fresh.liquidGlassEnabled = false;
        // Drops the default slots, since push_back would otherwise add the names behind them.
        fresh.slots.clear();
        for (const char* name : names) {
            fresh.slots.push_back(applicationItem(QString::fromUtf8(name)));
        }
        // Pads with empty slots up to the full count, because the comparison covers the whole
        // list: two names leave the rest empty.
        fresh.slots.resize(Configuration::slotCount);
        return fresh;
    }
};

} // namespace

TEST(StoreReset, ResetGivesANewUsersSettingsWithTheRecentApplicationsAtOnce) {
    ResetWorld world;
    auto store = world.makeStore();
    store->hyperKey().configure(customized().hyperKey, true, false, false);
    ASSERT_TRUE(store->hyperKey().isActive());
    // The journal exists as long as the mapping is in force. The last expectation of this test
    // relies on one having been there.
    ASSERT_EQ(world.hyper.journals().size(), 1);
    // A left-over draft and the four interface states below are set so that the reset has
    // something to undo.
    writeFile(world.draftPath(), FirstRunDraft::recommended().encode());
    store->setShortcutRecordingMode(ShortcutRecordingMode::standard);
    store->setShowingGuideReview(true);
    store->setShowingHyperKeyAuthorization(true);
    store->setShowingSuperKeyGuide(true);
    world.recent.answerAtOnce({candidate(QStringLiteral("Editor"), today)});

    EXPECT_TRUE(QCoro::waitFor(store->resetConfiguration()));

    const Configuration fresh = ResetWorld::expectedFresh({"Editor", "Terminal", "Browser"});
    EXPECT_EQ(store->config(), fresh);
    // Compares bytes, so the file must hold exactly the encoded fresh settings.
    EXPECT_EQ(readAll(world.settingsPath()), SettingsDocument::encode(fresh));
    EXPECT_EQ(world.analytics->clearCalls, 1);
    EXPECT_FALSE(QFile::exists(world.draftPath()));
    EXPECT_EQ(store->shortcutRecordingMode(), ShortcutRecordingMode::none);
    EXPECT_FALSE(store->showingGuideReview());
    EXPECT_FALSE(store->showingHyperKeyAuthorization());
    EXPECT_FALSE(store->showingSuperKeyGuide()) << "even though onboarding is open again";
    EXPECT_FALSE(store->isResettingConfiguration());
    EXPECT_FALSE(store->message());
    EXPECT_FALSE(store->persistenceError());
    // The key was released before the file was replaced, and the keyboard has its own mapping back.
    EXPECT_FALSE(store->hyperKey().isActive());
    EXPECT_EQ(store->hyperKey().status(), QStringLiteral("未启用"));
    EXPECT_TRUE(world.hyper.journals().isEmpty());
}

TEST(StoreReset, SecondResetWhileOneRunsIsRefusedWithoutAMessage) {
    ResetWorld world;
    auto store = world.makeStore();
    QCoro::Task<bool> first = store->resetConfiguration();
    // Nothing has answered the lookup yet, which keeps the first reset suspended while the second
    // is tried.
    ASSERT_FALSE(first.isReady());
    EXPECT_TRUE(store->isResettingConfiguration());

    QCoro::Task<bool> second = store->resetConfiguration();
    // The refusal comes without suspending. The single lookup counted below shows that the second
    // call never got as far as asking for applications.
    ASSERT_TRUE(second.isReady());
    EXPECT_FALSE(QCoro::waitFor(second));
    EXPECT_FALSE(store->message());
    EXPECT_EQ(world.recent.calls(), 1);

    world.recent.deliver({});
    EXPECT_TRUE(QCoro::waitFor(first));
    EXPECT_EQ(store->config(), ResetWorld::expectedFresh({"Terminal", "Browser"}));
    EXPECT_FALSE(store->isResettingConfiguration());
}

TEST(StoreReset, ResetOnTheFirstStartWaitsForTheSlotRefinement) {
    ResetWorld world;
    // Without a settings file the store begins its initial setup and makes a lookup of its own.
    // Lookup 1 is thus the refinement and lookup 2 belongs to the reset.
    QFile::remove(world.settingsPath());
    auto store = world.makeStore();
    ASSERT_TRUE(store->isInitialSetupRunning());

    QCoro::Task<bool> reset = store->resetConfiguration();
    EXPECT_EQ(world.recent.calls(), 1) << "the reset asks for nothing before the refinement is over";
    EXPECT_EQ(world.analytics->clearCalls, 0);

    world.recent.deliver({candidate(QStringLiteral("Editor"), today)});
    // deliver() answers just the queries pending at that moment. The reset asks again only once
    // the event loop has run, so a second delivery before this wait would reach nobody and the
    // reset would stay suspended.
    ASSERT_TRUE(waitUntil([&] { return world.recent.calls() == 2; }));
    EXPECT_FALSE(store->isInitialSetupRunning());
    EXPECT_EQ(store->config().slots, ResetWorld::expectedFresh({"Editor", "Terminal", "Browser"}).slots);
    EXPECT_EQ(world.analytics->clearCalls, 0);

    // A different name from the first answer tells the two lookups apart: Viewer in the slots must
    // come from the reset, Editor from the refinement.
    world.recent.deliver({candidate(QStringLiteral("Viewer"), today)});
    EXPECT_TRUE(QCoro::waitFor(reset));
    EXPECT_EQ(store->config(), ResetWorld::expectedFresh({"Viewer", "Terminal", "Browser"}));
    EXPECT_EQ(SettingsDocument::decode(readAll(world.settingsPath())).slots, store->config().slots);
}

TEST(StoreReset, ResetIsRefusedWhileSavingIsSuspended) {
    ResetWorld world;
    // Content that cannot be parsed, together with a copy function that fails, makes the store
    // suspend saving. Both must be in place before makeStore(), which loads the file and takes its
    // own copy of copyFile.
    writeFile(world.settingsPath(), "{");
    world.copyFile = [](const QString&, const QString&) { return false; };
    auto store = world.makeStore();
    store->hyperKey().configure(HyperKeyConfiguration(), true, false, false);
    ASSERT_TRUE(store->hyperKey().isActive());

    EXPECT_FALSE(QCoro::waitFor(store->resetConfiguration()));
    EXPECT_EQ(store->message(),
              QStringLiteral("配置文件目前不可安全写入，无法重置设置。请先处理设置窗口中的存储提示。"));
    EXPECT_FALSE(store->isResettingConfiguration());
    // The refusal precedes every step with an effect: statistics are not cleared, the key keeps
    // running and the damaged file keeps its bytes.
    EXPECT_EQ(world.analytics->clearCalls, 0);
    EXPECT_TRUE(store->hyperKey().isActive());
    EXPECT_EQ(readAll(world.settingsPath()), "{");
}

TEST(StoreReset, FailedStepsKeepTheSettingsAndSayWhy) {
    enum class Failure { analytics, draft, recovery, write };
    struct Case {
        const char* title;
        Failure failure;
        // Empty where the reason comes from a failed file operation. The test then checks the
        // fixed prefix and that some text follows it.
        std::optional<QString> reason;
        // True where the reset fails before it stops the key. Configuring the key again would have
        // paused it for the recording, so a key that still runs was never touched.
        bool keyRuns;
        // Once the key is stopped: what it says afterwards.
        QString status;
    };
    const Case cases[] = {
        {"analytics cannot be cleared",
         Failure::analytics,
         QStringLiteral("统计分享已停止，但本机状态无法保存。请检查文件夹权限后重试。"),
         true,
         {}},
        {"the draft cannot be deleted", Failure::draft, std::nullopt, true, {}},
        {"a key-mapping recovery is pending", Failure::recovery,
         QStringLiteral("无法启动按键恢复保护，超级键未启用。请将应用移到「应用程序」后重新打开。"), false,
         QStringLiteral("未启用")},
        // Configured again as the settings in force ask, here paused by the recording.
        {"the settings cannot be written", Failure::write, std::nullopt, false,
         QStringLiteral("录入按键时暂停")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        ResetWorld world;
        world.recent.answerAtOnce({});
        if (c.failure == Failure::recovery) {
            // The journal of another copy that still runs: its mapping is not this one's to give back.
            AtomicFile::createDirectories(world.hyper.leaseDirectory(), 0700);
            // The parent's process id belongs to a live process other than this one, so the
            // journal counts as owned by someone else.
            AtomicFile::write(world.hyper.leaseDirectory() + QStringLiteral("/lease-") +
                                  UuidText::upper(QUuid::createUuid()) + QStringLiteral(".json"),
                              HyperKeyMappingJournal{static_cast<std::int32_t>(::getppid()), 1, {}}.encoded(),
                              0600);
        }
        auto store = world.makeStore();
        store->hyperKey().configure(customized().hyperKey, true, false, false);
        ASSERT_TRUE(store->hyperKey().isActive());
        store->setShortcutRecordingMode(ShortcutRecordingMode::application);
        switch (c.failure) {
        case Failure::analytics:
            // world.analytics is set by makeStore(), so this failure can be arranged only after
            // the store exists.
            world.analytics->clearResult = false;
            break;
        case Failure::draft:
            // A directory with something in it stands where the draft file would be, and deleting
            // a file does not remove that.
            ASSERT_TRUE(QDir().mkpath(world.draftPath() + QStringLiteral("/inside")));
            break;
        case Failure::recovery:
            ASSERT_TRUE(store->hyperKey().recoveryIssue());
            break;
        case Failure::write:
            // Done after the store has loaded its settings: a non-empty directory now blocks the
            // path, so the new file cannot take its place.
            QFile::remove(world.settingsPath());
            ASSERT_TRUE(QDir().mkpath(world.settingsPath() + QStringLiteral("/inside")));
            break;
        }
        // Stays empty in the write case, where the path is a directory. The comparison further
        // down is skipped there for the same reason.
        const QByteArray before =
            QFileInfo(world.settingsPath()).isFile() ? readAll(world.settingsPath()) : "";

        EXPECT_FALSE(QCoro::waitFor(store->resetConfiguration()));

        ASSERT_TRUE(store->message());
        if (c.reason) {
            EXPECT_EQ(store->message(), QStringLiteral("未能重置设置，原配置已保留：") + *c.reason);
        } else {
            EXPECT_TRUE(store->message()->startsWith(QStringLiteral("未能重置设置，原配置已保留：")));
            EXPECT_GT(store->message()->size(), QStringLiteral("未能重置设置，原配置已保留：").size());
        }
        EXPECT_EQ(store->config(), customized());
        EXPECT_EQ(store->shortcutRecordingMode(), ShortcutRecordingMode::application);
        EXPECT_FALSE(store->isResettingConfiguration());
        if (QFileInfo(world.settingsPath()).isFile()) {
            EXPECT_EQ(readAll(world.settingsPath()), before);
        }
        // One call in each case, the failing one included, as clear() counts before it returns its
        // result.
        EXPECT_EQ(world.analytics->clearCalls, 1);
        EXPECT_EQ(store->hyperKey().isActive(), c.keyRuns);
        if (!c.keyRuns) {
            EXPECT_EQ(store->hyperKey().status(), c.status);
        }
    }
}
