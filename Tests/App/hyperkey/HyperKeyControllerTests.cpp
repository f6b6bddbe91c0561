#include "QtPrinters.h"
#include "Simulated/SimulatedAccessibilityTrust.h"
#include "Simulated/SimulatedInputState.h"
#include "Simulated/SimulatedKeyboardServices.h"
#include "Simulated/SimulatedSystemEvents.h"
#include "foundation/AtomicFile.h"
#include "foundation/UuidText.h"
#include "hyperkey/HIDKeyMapping.h"
#include "hyperkey/HyperKeyMappingJournal.h"
#include "hyperkey/HyperKeyWorld.h"
#include "hyperkey/LeaseWorld.h"
#include "hyperkey/Watchdog.h"
#include "keys/EventFlags.h"
#include "keys/KeyCode.h"

#include <QDir>
#include <QFile>
#include <QUuid>
#include <QtCore/qtestsupport_core.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace corvelle;
using namespace corvelle::test;

namespace {

namespace Texts {
const QString off = QStringLiteral("未启用");
const QString recordingPause = QStringLiteral("录入按键时暂停");
const QString paused = QStringLiteral("已暂停，原按键已恢复");
const QString securePause = QStringLiteral("安全输入或锁屏期间暂停，原按键已恢复");
const QString permissionNeeded = QStringLiteral("需要辅助功能权限；授权前仍可使用原呼出快捷键");
const QString releaseKeys = QStringLiteral("松开修饰键和鼠标后启用");
const QString updatePause = QStringLiteral("安装更新期间暂停，原按键已恢复");
const QString noTap = QStringLiteral("无法启用按键映射。请在辅助功能中重新允许 Corvelle，再重试。");
const QString tapDisabled = QStringLiteral("按键监听已暂停，正在安全恢复");
const QString restoreUnfinished =
    QStringLiteral("原按键恢复尚未完成。请重新允许辅助功能并重启 Corvelle，以重试恢复。");
const QString replayFailed = QStringLiteral("无法触发按键原功能，请重新检查超级键。");
const QString recoveryFound = QStringLiteral("检测到未完成的按键恢复，请重新允许辅助功能并重启 Corvelle。");
const QString conflict = QStringLiteral(
    "检测到与 Caps Lock 或 F18 冲突的键盘映射。请检查系统修饰键设置或改键工具，或改用右 Super 等按键。");
const QString recoveryUnavailable =
    QStringLiteral("无法启动按键恢复保护，超级键未启用。请将应用移到「应用程序」后重新打开。");
} // namespace Texts

HyperKeyConfiguration disabledKey() {
    return HyperKeyConfiguration::disabled();
}

HyperKeyConfiguration withSource(const HyperKeySource& source, bool includesShift) {
    HyperKeyConfiguration configuration;
    configuration.source = source;
    configuration.includesShift = includesShift;
    return configuration;
}

// A journal as another copy of the program leaves it.
QString writeJournal(const HyperKeyWorld& world, pid_t parent) {
    AtomicFile::createDirectories(world.leaseDirectory(), 0700);
    const QString path = world.leaseDirectory() + QStringLiteral("/lease-") +
                         UuidText::upper(QUuid::createUuid()) + QStringLiteral(".json");
    AtomicFile::write(path, HyperKeyMappingJournal{static_cast<std::int32_t>(parent), 1, {}}.encoded(), 0600);
    return path;
}

std::optional<std::vector<HIDKeyMapping>> mappings(const HyperKeyWorld& world, std::uint64_t keyboard) {
    for (const SimulatedKeyboard& k : SimulatedKeyboardServices::keyboards(world.state())) {
        if (k.registryID == keyboard) {
            return HIDKeyMapping::fromUserKeyMapping(k.userKeyMapping);
        }
    }
    return std::nullopt;
}

// Two taps of 0.1 s, 0.1 s apart.
void doubleTap(HyperKeyWorld& world) {
    for (int tap = 0; tap < 2; ++tap) {
        world.send(keyEvent(EventRecord::keyDown, KeyCode::f18));
        world.now += 0.1;
        world.send(keyEvent(EventRecord::keyUp, KeyCode::f18));
        world.now += 0.1;
    }
}

} // namespace

TEST(HyperKeyController, StatusForEverySituation) {
    struct Case {
        std::string name;
        std::function<void(HyperKeyWorld&)> arrange;
        QString status;
        bool active = false;
        bool needsPermission = false;
        std::optional<QString> recoveryIssue = std::nullopt;
    };
    const Case cases[] = {
        {"before the first configuration", [](HyperKeyWorld&) {}, Texts::off},
        {"the key is off", [](HyperKeyWorld& world) { world.run(disabledKey()); }, Texts::off},
        {"a recording pauses the key",
         [](HyperKeyWorld& world) { world.controller->configure({}, true, true, false); },
         Texts::recordingPause},
        {"the wheel is not allowed",
         [](HyperKeyWorld& world) { world.controller->configure({}, false, false, false); }, Texts::paused},
        {"secure input",
         [](HyperKeyWorld& world) {
             SimulatedAccessibilityTrust::setSecureInput(world.state(), true);
             world.run();
         },
         Texts::securePause},
        {"asleep",
         [](HyperKeyWorld& world) {
             world.run();
             world.controller->willSleep();
             world.controller->recheck();
         },
         Texts::securePause},
        {"another user session",
         [](HyperKeyWorld& world) {
             world.run();
             world.controller->sessionResigned();
             world.controller->recheck();
         },
         Texts::securePause},
        {"no permission",
         [](HyperKeyWorld& world) {
             SimulatedAccessibilityTrust::setTrusted(world.state(), false);
             world.run();
         },
         Texts::permissionNeeded, false, true},
        {"a modifier is held",
         [](HyperKeyWorld& world) {
             SimulatedInputState::setModifierFlags(world.state(), EventFlags::command);
             world.run();
         },
         Texts::releaseKeys},
        {"a mouse button is held",
         [](HyperKeyWorld& world) {
             SimulatedInputState::setPressedMouseButtons(world.state(), InputState::otherButton);
             world.run();
         },
         Texts::releaseKeys},
        {"the Caps Lock key is held",
         [](HyperKeyWorld& world) {
             SimulatedInputState::setModifierFlags(world.state(), InputState::capsLockKeyDown);
             world.run();
         },
         Texts::releaseKeys},
        {"another source key is held",
         [](HyperKeyWorld& world) {
             SimulatedInputState::setKeyDown(world.state(), KeyCode::f19, true);
             world.run(withSource(HyperKeySource::f19(), true));
         },
         Texts::releaseKeys},
        {"an update installs",
         [](HyperKeyWorld& world) {
             world.run();
             world.controller->suspendForUpdate();
         },
         Texts::updatePause},
        {"the tap cannot be created",
         [](HyperKeyWorld& world) {
             SimulatedEventTap::setRefusesTaps(world.state(), true);
             world.run();
         },
         Texts::noTap},
        {"the system disabled the tap",
         [](HyperKeyWorld& world) {
             world.run();
             world.tap.disableTapsBySystem(EventTap::tapDisabledByUserInput);
             world.controller->maintain();
         },
         Texts::tapDisabled},
        {"the lease refuses a conflicting mapping",
         [](HyperKeyWorld& world) {
             SimulatedKeyboard other;
             other.registryID = 12;
             other.userKeyMapping =
                 HIDKeyMapping::toUserKeyMapping({{HIDKeyMapping::capsLockUsage, 0x700000029}});
             SimulatedKeyboardServices::plug(world.state(), other);
             world.run();
         },
         Texts::conflict},
        {"running with Caps Lock", [](HyperKeyWorld& world) { world.run(); },
         QStringLiteral("已启用 · ") + QStringLiteral("Caps Lock") + QStringLiteral(" → ") +
             QStringLiteral("Ctrl Alt Shift Super"),
         true},
        {"running with right Option, without Shift",
         [](HyperKeyWorld& world) { world.run(withSource(HyperKeySource::rightOption(), false)); },
         QStringLiteral("已启用 · ") + QStringLiteral("右 Alt") + QStringLiteral(" → ") +
             QStringLiteral("Ctrl Alt Super"),
         true},
        {"the mapping could not be put back",
         [](HyperKeyWorld& world) {
             world.run();
             SimulatedKeyboardServices::setRefusesWrites(world.state(), 11, true);
             world.controller->stop();
         },
         Texts::restoreUnfinished, false, false, Texts::restoreUnfinished},
        {"the replay could not be posted",
         [](HyperKeyWorld& world) {
             world.run();
             QDir().mkpath(world.state() + QStringLiteral("/posted-events.jsonl"));
             doubleTap(world);
             HyperKeyWorld::settle();
         },
         Texts::replayFailed, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HyperKeyWorld world;
        c.arrange(world);
        EXPECT_EQ(world.controller->status(), c.status);
        EXPECT_EQ(world.controller->isActive(), c.active);
        EXPECT_EQ(world.controller->needsPermission(), c.needsPermission);
        EXPECT_EQ(world.controller->recoveryIssue(), c.recoveryIssue);
    }
}

TEST(HyperKeyController, RecoveryIssueUntilNoOtherJournalIsLeft) {
    {
        SCOPED_TRACE("a dead copy's journal, swept up by the start");
        HyperKeyWorld world;
        writeJournal(world, deadProcess());
        world.run();
        EXPECT_EQ(world.controller->recoveryIssue(), Texts::recoveryFound);
        ASSERT_TRUE(world.controller->isActive());
        EXPECT_EQ(world.journals().size(), 1) << "only the running lease's own";
        world.controller->maintain();
        EXPECT_EQ(world.controller->recoveryIssue(), std::nullopt)
            << "the running lease's journal is no recovery";
    }
    {
        SCOPED_TRACE("another living copy's journal");
        HyperKeyWorld world;
        writeJournal(world, ::getppid());
        world.run();
        world.controller->maintain();
        EXPECT_EQ(world.controller->recoveryIssue(), Texts::recoveryFound);
        EXPECT_EQ(world.journals().size(), 2);
    }
    {
        SCOPED_TRACE("a journal left by a failed restore");
        HyperKeyWorld world;
        world.run();
        SimulatedKeyboardServices::setRefusesWrites(world.state(), 11, true);
        world.controller->stop();
        world.controller->maintain();
        EXPECT_EQ(world.controller->recoveryIssue(), Texts::restoreUnfinished);
        EXPECT_EQ(world.controller->healthInterval(), 3.0)
            << "the next start is due three seconds after the last";
        // What the watchdog does once the keyboard takes the mapping again.
        SimulatedKeyboardServices::setRefusesWrites(world.state(), 11, false);
        for (const QString& journal : world.journals()) {
            QFile::remove(world.leaseDirectory() + QLatin1Char('/') + journal);
        }
        world.controller->maintain();
        EXPECT_EQ(world.controller->recoveryIssue(), std::nullopt);
    }
}

TEST(HyperKeyController, ConfiguringTheSameTwiceDoesNothing) {
    HyperKeyWorld world;
    world.run(withSource({KeyCode::space, QStringLiteral("Space")}, true));
    ASSERT_TRUE(world.controller->isActive());
    EXPECT_EQ(world.controller->session().configuration().source, HyperKeySource::capsLock())
        << "an invalid source runs as Caps Lock";
    const QString running = world.controller->status();
    SimulatedAccessibilityTrust::setTrusted(world.state(), false);
    const int stateChanges = world.stateChanges;

    world.run();
    EXPECT_TRUE(world.controller->isActive()) << "no check ran";
    EXPECT_FALSE(world.controller->needsPermission());
    EXPECT_EQ(world.controller->status(), running);
    EXPECT_EQ(world.stateChanges, stateChanges);

    world.controller->recheck();
    EXPECT_FALSE(world.controller->isActive());
    EXPECT_TRUE(world.controller->needsPermission());
}

TEST(HyperKeyController, StartAttemptsAreThreeSecondsApart) {
    HyperKeyWorld world;
    SimulatedEventTap::setRefusesTaps(world.state(), true);
    world.run();
    EXPECT_EQ(world.controller->status(), Texts::noTap);
    SimulatedEventTap::setRefusesTaps(world.state(), false);
    world.now += 2.9;
    world.controller->maintain();
    EXPECT_FALSE(world.controller->isActive());
    ASSERT_TRUE(world.controller->healthInterval());
    EXPECT_NEAR(*world.controller->healthInterval(), 0.1, 0.001)
        << "the next look is when the attempt is due";
    world.now += 0.1;
    world.controller->maintain();
    EXPECT_TRUE(world.controller->isActive());
}

TEST(HyperKeyController, WaitingForReleasedKeysIsNoAttempt) {
    HyperKeyWorld world;
    SimulatedInputState::setModifierFlags(world.state(), EventFlags::shift);
    world.run();
    EXPECT_EQ(world.controller->status(), Texts::releaseKeys);
    SimulatedInputState::setModifierFlags(world.state(), 0);
    // The health timer's next tick starts the key, without the clock having moved.
    EXPECT_TRUE(QTest::qWaitFor([&] { return world.controller->isActive(); }, 10000));
}

TEST(HyperKeyController, HealthTimerIntervals) {
    struct Case {
        std::string name;
        std::function<void(HyperKeyWorld&)> arrange;
        std::optional<double> interval;
    };
    const Case cases[] = {
        {"running", [](HyperKeyWorld& world) { world.run(); }, 0.25},
        // A tap this platform refuses may come later: the next attempt is due three seconds after the last.
        {"the tap refused",
         [](HyperKeyWorld& world) {
             SimulatedEventTap::setRefusesTaps(world.state(), true);
             world.run();
         },
         3.0},
        {"waiting for released keys",
         [](HyperKeyWorld& world) {
             SimulatedInputState::setModifierFlags(world.state(), EventFlags::shift);
             world.run();
         },
         0.25},
        {"secure input",
         [](HyperKeyWorld& world) {
             SimulatedAccessibilityTrust::setSecureInput(world.state(), true);
             world.run();
         },
         1.0},
        {"without permission",
         [](HyperKeyWorld& world) {
             SimulatedAccessibilityTrust::setTrusted(world.state(), false);
             world.run();
         },
         1.0},
        {"the key is off", [](HyperKeyWorld& world) { world.run(disabledKey()); }, std::nullopt},
        {"the key is off with a recovery reported",
         [](HyperKeyWorld& world) {
             writeJournal(world, ::getppid());
             world.run(disabledKey());
         },
         1.0},
        {"paused by a recording",
         [](HyperKeyWorld& world) { world.controller->configure({}, true, true, false); }, std::nullopt},
        {"a companion recording keeps the key",
         [](HyperKeyWorld& world) { world.controller->configure({}, true, true, true); }, 0.25},
        {"asleep",
         [](HyperKeyWorld& world) {
             world.run();
             world.controller->willSleep();
         },
         std::nullopt},
        {"an update installs",
         [](HyperKeyWorld& world) {
             world.run();
             world.controller->suspendForUpdate();
         },
         std::nullopt},
        {"shut down",
         [](HyperKeyWorld& world) {
             world.run();
             world.controller->shutdown();
         },
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HyperKeyWorld world;
        c.arrange(world);
        EXPECT_EQ(world.controller->healthInterval(), c.interval);
    }
}

TEST(HyperKeyController, GrantingThePermissionAndRecheckingStartsAtOnce) {
    HyperKeyWorld world;
    SimulatedAccessibilityTrust::setTrusted(world.state(), false);
    world.run();
    ASSERT_TRUE(world.controller->needsPermission());
    SimulatedAccessibilityTrust::setTrusted(world.state(), true);
    world.now += 0.5;
    world.controller->recheck();
    EXPECT_TRUE(world.controller->isActive());
    EXPECT_FALSE(world.controller->needsPermission());
    EXPECT_EQ(world.controller->healthInterval(), 0.25);
}

TEST(HyperKeyController, StoppingWhileHeldReleasesTheModifiersAndWaitsForTheKey) {
    HyperKeyWorld world;
    world.run();
    world.send(keyEvent(EventRecord::keyDown, KeyCode::f18));
    SimulatedInputState::setModifierFlags(world.state(), EventFlags::shift | InputState::capsLockKeyDown);
    world.calls.clear();
    const std::size_t posted = world.posted(EventTap::Location::session).size();

    world.controller->stop();
    EXPECT_FALSE(world.controller->isHeld());
    EXPECT_EQ(world.calls, std::vector<std::string>{"cancel"});
    const std::vector<EventRecord> after = world.posted(EventTap::Location::session);
    ASSERT_EQ(after.size(), posted + 1);
    EXPECT_EQ(after.back().flags, EventFlags::shift | InputState::capsLockKeyDown);
    EXPECT_EQ(world.tap.tapCount(), 0);

    world.controller->recheck();
    EXPECT_EQ(world.controller->status(), Texts::releaseKeys) << "the source key is still down";
    SimulatedInputState::setModifierFlags(world.state(), 0);
    world.controller->recheck();
    EXPECT_TRUE(world.controller->isActive());
}

TEST(HyperKeyController, ACompanionRecordingBegunDuringAHoldTakesTheHold) {
    HyperKeyWorld world;
    world.run();
    world.send(keyEvent(EventRecord::keyDown, KeyCode::f18));
    ASSERT_TRUE(world.controller->wheelRequested());
    SimulatedInputState::setModifierFlags(world.state(), EventFlags::option);
    world.calls.clear();
    const int stateChanges = world.stateChanges;
    const std::size_t posted = world.posted(EventTap::Location::session).size();

    world.controller->configure({}, true, true, true);
    EXPECT_TRUE(world.controller->isActive());
    EXPECT_TRUE(world.controller->isHeld());
    EXPECT_FALSE(world.controller->wheelRequested());
    EXPECT_EQ(world.calls, std::vector<std::string>{"cancel"});
    EXPECT_EQ(world.stateChanges, stateChanges + 1);
    const std::vector<EventRecord> after = world.posted(EventTap::Location::session);
    ASSERT_EQ(after.size(), posted + 1);
    EXPECT_EQ(after.back().flags, EventFlags::option) << "the physical flags only";
}

TEST(HyperKeyController, UpdateSuspensionStopsOnceAndResumesOnlyAfterIt) {
    HyperKeyWorld world;
    world.run();
    int activeChanges = 0;
    QObject::connect(world.controller.get(), &HyperKeyController::isActiveChanged, [&] { ++activeChanges; });

    world.controller->resumeAfterUpdate();
    EXPECT_EQ(activeChanges, 0);
    world.controller->suspendForUpdate();
    const int stateChanges = world.stateChanges;
    world.controller->suspendForUpdate();
    EXPECT_EQ(world.stateChanges, stateChanges);
    EXPECT_EQ(activeChanges, 1);
    EXPECT_TRUE(world.journals().isEmpty());

    world.controller->resumeAfterUpdate();
    EXPECT_TRUE(world.controller->isActive());
    world.controller->resumeAfterUpdate();
    EXPECT_EQ(activeChanges, 2);
}

TEST(HyperKeyController, SleepAndSessionSwitchesPauseTheKey) {
    HyperKeyWorld world;
    world.run();
    ASSERT_TRUE(world.controller->isActive());
    using Setter = void (*)(const QString&, bool);
    const std::pair<Setter, bool> pauses[] = {{&SimulatedSystemEvents::setSleeping, true},
                                              {&SimulatedSystemEvents::setSessionActive, false}};
    for (const auto& [set, pausing] : pauses) {
        set(world.state(), pausing);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !world.controller->isActive(); }, 10000));
        EXPECT_EQ(world.controller->healthInterval(), std::nullopt);
        EXPECT_TRUE(world.journals().isEmpty()) << "the mapping is put back";
        set(world.state(), !pausing);
        ASSERT_TRUE(QTest::qWaitFor([&] { return world.controller->isActive(); }, 10000))
            << "the return starts the key without waiting for the next attempt";
    }
}

TEST(HyperKeyController, NothingRestartsTheKeyAfterShutdown) {
    HyperKeyWorld world;
    world.run();
    world.controller->shutdown();
    EXPECT_FALSE(world.controller->isActive());
    world.now += 10;
    world.run(withSource(HyperKeySource::f19(), true));
    world.controller->recheck();
    world.controller->didWake();
    world.controller->sessionReturned();
    world.controller->suspendForUpdate();
    world.controller->resumeAfterUpdate();
    EXPECT_FALSE(world.controller->isActive());
    EXPECT_EQ(world.controller->healthInterval(), std::nullopt);
    EXPECT_EQ(world.tap.tapCount(), 0);
}

TEST(HyperKeyController, OnLinuxNoTapCanBeMadeAndNothingTriesAgain) {
    TempDir root;
    Platform platform = Platform::linuxDesktop();
    HyperKeyController::Services services(platform);
    services.leaseDirectory = root.file(QStringLiteral("HyperKey"));
    double now = 100;
    services.uptime = [&] { return now; };
    int leases = 0;
    services.makeLease = [&](const QString&) -> std::unique_ptr<HyperKeyMappingLease> {
        ++leases;
        return nullptr;
    };
    HyperKeyController controller(std::move(services));
    controller.configure({}, true, false, false);
    EXPECT_EQ(controller.status(), Texts::noTap);
    EXPECT_FALSE(controller.isActive());
    EXPECT_EQ(controller.healthInterval(), std::nullopt) << "no timer while no tap can exist";
    now += 3;
    controller.recheck();
    EXPECT_EQ(controller.status(), Texts::noTap);
    EXPECT_EQ(controller.healthInterval(), std::nullopt);
    EXPECT_EQ(leases, 0) << "no lease without a tap";
}

namespace {

// The real lease with the real watchdog: this executable started on the world's Simulated platform.
HyperKeyController::LeaseFactory withWatchdog(HyperKeyWorld& world, std::vector<WatchedProcess>& watchdogs) {
    return [&world, &watchdogs](const QString& directory) {
        auto launch = [&world, &watchdogs](const QString& journal, pid_t parent, int childEnd) {
            std::vector<std::string> texts;
            for (const std::string& text : currentEnvironment()) {
                if (!text.starts_with("CORVELLE_")) {
                    texts.push_back(text);
                }
            }
            texts.push_back("CORVELLE_PLATFORM=simulated");
            texts.push_back("CORVELLE_SIMULATED_STATE=" + QFile::encodeName(world.state()).toStdString());
            std::vector<char*> environment;
            for (std::string& text : texts) {
                environment.push_back(text.data());
            }
            environment.push_back(nullptr);
            auto process = WatchdogProcess::launch(journal, parent, childEnd, environment.data());
            watchdogs.emplace_back(process->processIdentifier());
            return process;
        };
        return std::make_unique<HyperKeyMappingLease>(*world.platform.keyboards, directory, launch);
    };
}

} // namespace

TEST(HyperKeyControllerWithWatchdog, StartingTakesALeaseAndStoppingReleasesIt) {
    std::vector<WatchedProcess> watchdogs;
    HyperKeyWorld world([&](HyperKeyWorld& w) { return withWatchdog(w, watchdogs); });
    world.run();
    ASSERT_TRUE(world.controller->isActive()) << world.controller->status().toStdString();
    ASSERT_EQ(watchdogs.size(), 1u);
    EXPECT_FALSE(watchdogs[0].hasEnded());
    EXPECT_EQ(world.journals().size(), 1);
    EXPECT_EQ(mappings(world, 11), std::vector<HIDKeyMapping>{HIDKeyMapping::capsToF18()});

    world.run(disabledKey());
    EXPECT_FALSE(world.controller->isActive());
    EXPECT_TRUE(world.journals().isEmpty());
    EXPECT_EQ(mappings(world, 11), std::vector<HIDKeyMapping>{});
    EXPECT_TRUE(watchdogs[0].waitForEnd(10)) << "the watchdog ends with the lease";
}

TEST(HyperKeyControllerWithWatchdog, ARefreshThatFindsItsJournalGoneStopsAndStartsAgainLater) {
    std::vector<WatchedProcess> watchdogs;
    HyperKeyWorld world([&](HyperKeyWorld& w) { return withWatchdog(w, watchdogs); });
    world.run();
    ASSERT_TRUE(world.controller->isActive()) << world.controller->status().toStdString();
    const QStringList first = world.journals();
    ASSERT_EQ(first.size(), 1);

    // As after the watchdog put the keyboard back while this thread was blocked.
    ASSERT_TRUE(QFile::remove(world.leaseDirectory() + QLatin1Char('/') + first[0]));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !world.controller->isActive(); }, 10000));
    EXPECT_EQ(world.controller->status(), Texts::recoveryUnavailable);
    EXPECT_EQ(mappings(world, 11), std::vector<HIDKeyMapping>{});
    EXPECT_TRUE(watchdogs[0].waitForEnd(10));

    world.now += 3;
    ASSERT_TRUE(QTest::qWaitFor([&] { return world.controller->isActive(); }, 10000));
    ASSERT_EQ(watchdogs.size(), 2u);
    EXPECT_FALSE(watchdogs[1].hasEnded());
    EXPECT_EQ(world.journals().size(), 1);
    EXPECT_NE(world.journals(), first);
    EXPECT_EQ(mappings(world, 11), std::vector<HIDKeyMapping>{HIDKeyMapping::capsToF18()});
    world.controller->shutdown();
    EXPECT_TRUE(watchdogs[1].waitForEnd(10));
}
