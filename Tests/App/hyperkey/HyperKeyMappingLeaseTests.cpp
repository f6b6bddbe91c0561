/*
 * Checks how a lease adds the Caps Lock to F18 mapping to simulated keyboards and takes it back,
 * with a journal on disk as the record of what to restore. LeaseWorld supplies keyboards, folder
 * and watchdog launcher; creating a lease makes the journal, refresh maps and records keyboards,
 * and stop restores them and removes the file. The tests also cover what can go wrong in between,
 * such as entries of other tools, a watchdog that does not start and journals left by dead
 * processes.
 */
#include "QtPrinters.h"
#include "Simulated/SimulatedAccessibilityTrust.h"
#include "Simulated/SimulatedEventTap.h"
#include "Simulated/SimulatedInputState.h"
#include "foundation/AtomicFile.h"
#include "foundation/ProcessIdentity.h"
#include "hyperkey/HyperKeyMappingLease.h"
#include "hyperkey/LeaseWorld.h"
#include "hyperkey/Watchdog.h"
#include "keys/KeyCode.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

using namespace corvelle;
using namespace corvelle::test;

namespace {

// An entry that already leads to F18 from another key. With the lease's own entry added, the two
// keys could not be told apart, so refresh has to report a conflict.
constexpr HIDKeyMapping xToF18{0x700000004, HIDKeyMapping::f18Usage};
constexpr HIDKeyMapping caps = HIDKeyMapping::capsToF18();

// An empty result means that the action threw nothing. Other exception types are not caught, so
// they fail the test rather than pass for a lease failure.
std::optional<HyperKeyMappingLease::Failure::Value> failureOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const HyperKeyMappingLease::Failure& failure) {
        return failure;
    }
    return std::nullopt;
}

// Keeps the journal's order, so callers compare against an ordered list. A missing file is
// reported as a failure of its own and not just as an empty list, which would look like a journal
// without keyboards.
std::vector<std::uint64_t> journaledKeyboards(const QString& path) {
    std::vector<std::uint64_t> ids;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "no journal at " << path.toStdString();
        return ids;
    }
    for (const HyperKeyMappingJournal::Entry& entry :
         HyperKeyMappingJournal::decode(file.readAll()).entries) {
        ids.push_back(entry.serviceID);
    }
    return ids;
}

SimulatedKeyboard withUsage(SimulatedKeyboard keyboard, std::uint32_t usage) {
    keyboard.usage = usage;
    return keyboard;
}

SimulatedKeyboard refusing(SimulatedKeyboard keyboard) {
    keyboard.refusesWrites = true;
    return keyboard;
}

SimulatedKeyboard raw(std::uint64_t id, const QVariant& property) {
    SimulatedKeyboard keyboard;
    keyboard.registryID = id;
    keyboard.userKeyMapping = property;
    return keyboard;
}

} // namespace

// The keyboards are checked as a group before one is changed. In the conflict case keyboard 11
// could be mapped, but 12 sends Caps Lock to Escape, so 11 keeps its old list as well and the
// journal names no keyboard.
TEST(HyperKeyMappingLease, FirstRefreshMapsEveryKeyboardOrFailsWithoutChangingAny) {
    using Failure = HyperKeyMappingLease::Failure;
    struct Case {
        const char* name;
        std::vector<SimulatedKeyboard> keyboards;
        std::optional<Failure::Value> failure;
        // The mapping of each keyboard after the refresh, and the keyboards the journal then names.
        std::map<std::uint64_t, std::optional<Mappings>> after;
        // Tells about recording, not success: the keyboard that refuses the write is still listed,
        // because an entry does not depend on the write going through.
        std::vector<std::uint64_t> journaled;
    };
    // The third key has no place in a source and destination pair, so writing the list back from
    // such pairs would lose it. Refresh is expected to report a conflict instead.
    const QVariantList extraKey{QVariantMap{{QStringLiteral("HIDKeyboardModifierMappingSrc"), 1},
                                            {QStringLiteral("HIDKeyboardModifierMappingDst"), 2},
                                            {QStringLiteral("Other"), 3}}};
    // In the first case 11 keeps its own entry and gets caps appended, 12 has no property and gets
    // caps alone, while the device with usage 2 and the one with ID 0 stay as they are and out of
    // the journal.
    const Case cases[] = {
        {"keyboards only, others' entries kept",
         {keyboard(11, Mappings{aToB}), keyboard(12, std::nullopt), withUsage(keyboard(13, Mappings{}), 2),
          keyboard(0, Mappings{})},
         std::nullopt,
         {{11, Mappings{aToB, caps}}, {12, Mappings{caps}}, {13, Mappings{}}, {0, Mappings{}}},
         {11, 12}},
        {"identity Caps Lock entry replaced",
         {keyboard(11, Mappings{identityCapsLock, aToB})},
         std::nullopt,
         {{11, Mappings{aToB, caps}}},
         {11}},
        {"Caps Lock owned by another tool",
         {keyboard(11, Mappings{aToB}), keyboard(12, Mappings{capsToEscape})},
         Failure::conflictingMapping,
         {{11, Mappings{aToB}}, {12, Mappings{capsToEscape}}},
         {}},
        {"F18 owned by another tool",
         {keyboard(11, Mappings{xToF18})},
         Failure::conflictingMapping,
         {{11, Mappings{xToF18}}},
         {}},
        {"property that is no list", {raw(11, QStringLiteral("text"))}, Failure::conflictingMapping, {}, {}},
        {"dictionary with a third key", {raw(11, extraKey)}, Failure::conflictingMapping, {}, {}},
        {"no keyboard at all", {withUsage(keyboard(13, Mappings{}), 2)}, Failure::unavailable, {}, {}},
        {"keyboard refusing the write",
         {refusing(keyboard(11, Mappings{aToB}))},
         Failure::unavailable,
         {{11, Mappings{aToB}}},
         {11}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LeaseWorld world;
        world.plug(c.keyboards);
        auto lease = world.lease();

        EXPECT_EQ(failureOf([&] { lease->refresh(true); }), c.failure);
        for (const auto& [id, mappings] : c.after) {
            EXPECT_EQ(world.mappings(id), mappings) << id;
        }
        EXPECT_EQ(journaledKeyboards(lease->journalPath()), c.journaled);

        EXPECT_TRUE(lease->stop());
        EXPECT_FALSE(QFile::exists(lease->journalPath()));
        for (const SimulatedKeyboard& k : c.keyboards) {
            const auto original = k.userKeyMapping;
            EXPECT_EQ(world.mappings(k.registryID), HIDKeyMapping::fromUserKeyMapping(original))
                << k.registryID;
        }
    }
}

TEST(HyperKeyMappingLease, LaterScansFollowTheKeyboards) {
    using Failure = HyperKeyMappingLease::Failure;
    struct Case {
        const char* name;
        std::function<void(LeaseWorld&, HyperKeyMappingLease&)> meanwhile;
        std::optional<Failure::Value> failure;
        std::vector<std::uint64_t> journaled;
    };
    const Case cases[] = {
        {"a keyboard plugged in is journaled once and mapped",
         [](LeaseWorld& world, HyperKeyMappingLease&) { world.plug({keyboard(12, Mappings{aToB})}); },
         std::nullopt,
         {11, 12}},
        {"a mapping reset by someone else",
         [](LeaseWorld& world, HyperKeyMappingLease&) {
             SimulatedKeyboardServices::setRawUserKeyMapping(world.state(), 11,
                                                             HIDKeyMapping::toUserKeyMapping({aToB}));
         },
         Failure::conflictingMapping,
         {11}},
        {"the journal gone, as after the watchdog restored it",
         [](LeaseWorld&, HyperKeyMappingLease& lease) { QFile::remove(lease.journalPath()); },
         Failure::recoveryUnavailable,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LeaseWorld world;
        world.plug({keyboard(11, Mappings{aToB})});
        auto lease = world.lease();
        lease->refresh(true);
        c.meanwhile(world, *lease);

        // Within a second of the last scan a refresh only pulses.
        EXPECT_EQ(failureOf([&] { lease->refresh(true); }), std::nullopt);
        // Matters for the plugged-in keyboard, which must not be mapped yet. In the other cases
        // there is no keyboard 12, so this holds anyway.
        EXPECT_NE(world.mappings(12), (Mappings{aToB, caps}));
        std::optional<Failure::Value> failure;
        ASSERT_TRUE(waitUntil(
            [&] {
                failure = failureOf([&] { lease->refresh(true); });
                return failure || world.mappings(12) == Mappings{aToB, caps};
            },
            5));
        EXPECT_EQ(failure, c.failure);
        // An empty list here stands for a deleted journal, which the helper would report as a
        // failure of its own.
        if (!c.journaled.empty()) {
            EXPECT_EQ(journaledKeyboards(lease->journalPath()), c.journaled);
        }
    }
}

TEST(HyperKeyMappingLease, StopRestoresOnceAndLaterCallsTouchNothing) {
    LeaseWorld world;
    world.plug({keyboard(11, Mappings{identityCapsLock, aToB})});
    auto lease = world.lease();
    lease->refresh(true);
    ASSERT_EQ(world.mappings(11), (Mappings{aToB, caps}));

    EXPECT_TRUE(lease->stop());
    EXPECT_EQ(world.mappings(11), (Mappings{identityCapsLock, aToB}));
    EXPECT_TRUE(world.journalNames().isEmpty());

    // Puts the same mapping back by hand, as another tool could. The lease has given up its claim,
    // so the second stop must leave it there although it looks like the lease's own.
    SimulatedKeyboardServices::setRawUserKeyMapping(world.state(), 11,
                                                    HIDKeyMapping::toUserKeyMapping({caps}));
    EXPECT_TRUE(lease->stop());
    EXPECT_EQ(world.mappings(11), Mappings{caps});
    // A stopped lease cannot be revived: its journal is gone, so a new mapping would have no
    // record to restore from, and the refresh is refused.
    EXPECT_EQ(failureOf([&] { lease->refresh(false); }), HyperKeyMappingLease::Failure::recoveryUnavailable);
}

TEST(HyperKeyMappingLease, StopKeepsChangesOthersMadeMeanwhile) {
    LeaseWorld world;
    world.plug({keyboard(11, Mappings{identityCapsLock})});
    auto lease = world.lease();
    lease->refresh(true);
    // The live list is now caps, aToB where the lease left caps alone. Stop takes out its own
    // entry and puts the displaced identity entry at the end, giving aToB, identityCapsLock;
    // writing the recorded list back whole would lose aToB.
    SimulatedKeyboardServices::setRawUserKeyMapping(world.state(), 11,
                                                    HIDKeyMapping::toUserKeyMapping({caps, aToB}));

    EXPECT_TRUE(lease->stop());
    EXPECT_EQ(world.mappings(11), (Mappings{aToB, identityCapsLock}));
}

TEST(HyperKeyMappingLease, FailingToStartLeavesNoJournal) {
    using Launcher = HyperKeyMappingLease::WatchdogLauncher;
    struct Case {
        const char* name;
        std::function<Launcher(LeaseWorld&)> launcher;
        std::function<void(LeaseWorld&)> prepare;
    };
    const Case cases[] = {
        {"the launch fails",
         [](LeaseWorld&) -> Launcher {
             return [](const QString&, pid_t, int) -> std::unique_ptr<WatchdogProcess> {
                 // Not a lease failure itself; the lease has to turn it into recoveryUnavailable,
                 // as failureOf would let a system error through.
                 throw std::system_error(ENOENT, std::generic_category());
             };
         },
         [](LeaseWorld&) {}},
        {"the watchdog ends without a ready frame",
         [](LeaseWorld& world) -> Launcher {
             return [&world](const QString&, pid_t, int childEnd) {
                 // What the child writes to this descriptor is discarded, so no ready frame comes
                 // back to the lease.
                 const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
                 const pid_t process =
                     spawnSelf({QStringLiteral("--hyper-key-watchdog")}, world.environment(), childEnd, null);
                 ::close(null);
                 return std::make_unique<WatchdogProcess>(process);
             };
         },
         [](LeaseWorld&) {}},
        {"the lock cannot be had", [](LeaseWorld& world) { return world.launcher(); },
         [](LeaseWorld& world) { QDir().mkpath(world.directory() + QStringLiteral("/recovery.lock")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LeaseWorld world;
        world.plug({keyboard(11, Mappings{aToB})});
        c.prepare(world);
        // Creating the object is the whole action: the watchdog has to be ready before a keyboard
        // may be mapped, and without it neither a journal nor a changed mapping may remain.
        EXPECT_EQ(
            failureOf([&] { HyperKeyMappingLease(world.keyboards(), world.directory(), c.launcher(world)); }),
            HyperKeyMappingLease::Failure::recoveryUnavailable);
        EXPECT_TRUE(world.journalNames().isEmpty());
        EXPECT_EQ(world.mappings(11), Mappings{aToB});
    }
}

TEST(HyperKeyMappingLease, FolderThatCannotBeMadeThrowsItsOwnError) {
    LeaseWorld world;
    AtomicFile::createDirectories(QFileInfo(world.directory()).path());
    // Occupies the folder's path with a plain file, so creating the folder fails there. The error
    // is a FileError and no lease failure, which is why failureOf is not used.
    AtomicFile::write(world.directory(), "a file where the folder belongs");
    EXPECT_THROW(world.lease(), FileError);
}

TEST(HyperKeyMappingLease, FolderAndJournalArePrivate) {
    LeaseWorld world;
    world.plug({keyboard(11, Mappings{})});
    auto lease = world.lease();
    EXPECT_EQ(permissions(world.directory()), 0700u);
    EXPECT_EQ(permissions(QFileInfo(world.directory()).path()), 0700u);
    EXPECT_EQ(permissions(lease->journalPath()), 0600u);
    EXPECT_TRUE(QFileInfo(lease->journalPath())
                    .fileName()
                    .contains(QRegularExpression(QStringLiteral(
                        "^lease-[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\.json$"))));
}

// Both ways to recover, creating a lease and the static call, must treat the same five journals
// alike. A journal goes once nothing is left to restore; it stays if the restore failed, the
// holder still runs or the file cannot be read.
TEST(HyperKeyMappingLease, SweepsRestoreOnlyTheJournalsOfDeadCopies) {
    const std::function<void(LeaseWorld&)> sweepers[] = {
        [](LeaseWorld& world) { world.lease()->stop(); },
        [](LeaseWorld& world) {
            HyperKeyMappingLease::recoverOrphanedMappings(world.directory(), world.keyboards());
        },
    };
    for (const auto& sweep : sweepers) {
        LeaseWorld world;
        world.plug({keyboard(11, Mappings{aToB, caps}), refusing(keyboard(12, Mappings{caps})),
                    keyboard(13, Mappings{caps})});
        const pid_t dead = deadProcess();
        const QString restorable = world.writeJournal({dead, 0, {{11, Mappings{aToB}}}});
        const QString refused = world.writeJournal({dead, 0, {{12, Mappings{}}}});
        const QString empty = world.writeJournal({dead, 0, {}});
        // The parent process is sure to be running during the test and is not the process doing
        // the sweep.
        const QString living =
            world.writeJournal({static_cast<std::int32_t>(::getppid()), 0, {{13, Mappings{}}}});
        const QString unreadable = world.directory() + QStringLiteral("/lease-broken.json");
        AtomicFile::write(unreadable, "{\"parent\":");

        sweep(world);

        EXPECT_FALSE(QFile::exists(restorable));
        EXPECT_EQ(world.mappings(11), Mappings{aToB});
        EXPECT_TRUE(QFile::exists(refused)) << "a failed restore is left for a later attempt";
        EXPECT_FALSE(QFile::exists(empty));
        EXPECT_TRUE(QFile::exists(living));
        EXPECT_EQ(world.mappings(13), Mappings{caps});
        EXPECT_EQ(readAll(unreadable), "{\"parent\":");
    }
}

TEST(HyperKeyMappingLease, AJournalOfAnotherBootOrAnotherStartOfItsHolderCountsAsDead) {
    // The parent of this test runs, but the journal may describe an earlier process with its identifier.
    const auto parent = static_cast<std::int32_t>(::getppid());
    const std::optional<QString> boot = ProcessIdentity::bootID();
    const std::optional<std::uint64_t> start = ProcessIdentity::startTime(parent);
    // The cases below dereference the start time, and a missing boot ID would turn the running
    // holder into a journal of the older kind.
    ASSERT_TRUE(boot && start);
    struct Case {
        const char* name;
        std::optional<QString> bootID;
        std::optional<std::uint64_t> startTime;
        bool swept;
    };
    // A process identifier can be used again, so a recorded boot and start time must match those
    // of the running process too. With start + 1 the parent is taken for a different process and
    // the journal is swept; with neither value recorded, the identifier alone decides and the
    // journal stays.
    const Case cases[] = {
        {"another boot", QStringLiteral("00000000-0000-4000-8000-000000000000"), start, true},
        {"another start", boot, *start + 1, true},
        {"the running holder", boot, start, false},
        {"a journal of an older version", std::nullopt, std::nullopt, false},
    };
    for (const Case& c : cases) {
        LeaseWorld world;
        world.plug({keyboard(11, Mappings{aToB, caps})});
        HyperKeyMappingJournal journal{parent, 0, {{11, Mappings{aToB}}}};
        journal.bootID = c.bootID;
        journal.startTime = c.startTime;
        const QString path = world.writeJournal(journal);

        HyperKeyMappingLease::recoverOrphanedMappings(world.directory(), world.keyboards());

        EXPECT_EQ(QFile::exists(path), !c.swept) << c.name;
        EXPECT_EQ(world.mappings(11), c.swept ? Mappings{aToB} : (Mappings{aToB, caps})) << c.name;
    }
}

TEST(HyperKeyMappingLease, ANewJournalNamesItsHoldersBootAndStart) {
    LeaseWorld world;
    const auto lease = world.lease();
    QFile file(lease->journalPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const HyperKeyMappingJournal journal = HyperKeyMappingJournal::decode(file.readAll());
    EXPECT_EQ(journal.parent, ::getpid());
    EXPECT_EQ(journal.bootID, ProcessIdentity::bootID());
    EXPECT_EQ(journal.startTime, ProcessIdentity::startTime(::getpid()));
    EXPECT_TRUE(journal.bootID && journal.startTime);
}

TEST(HyperKeyMappingLease, ANamedPipeNamedLikeAJournalIsSkippedWithoutWaiting) {
    LeaseWorld world;
    world.plug({keyboard(11, Mappings{aToB, caps})});
    // A proper journal beside the pipe shows that the sweep goes on with the other files rather
    // than giving up.
    const QString restorable = world.writeJournal({deadProcess(), 0, {{11, Mappings{aToB}}}});
    const QString pipe =
        world.directory() + QStringLiteral("/lease-6F1D3C52-9B0E-4E43-8E4F-0A9B1C2D3E4F.json");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);

    // Opening the pipe for reading would wait for a writer, with the recovery lock held.
    HyperKeyMappingLease::recoverOrphanedMappings(world.directory(), world.keyboards());
    EXPECT_FALSE(QFile::exists(restorable)) << "the other journals are swept";
    EXPECT_EQ(world.mappings(11), Mappings{aToB});
    EXPECT_TRUE(QFileInfo(pipe).exists() && !QFileInfo(pipe).isFile()) << "the pipe is left alone";
    // Creating a lease sweeps too, so it must get past the pipe in the same way.
    world.lease()->stop();
    EXPECT_TRUE(QFileInfo(pipe).exists());
}

TEST(HyperKeyMappingLease, OrphanRecoveryWithoutFolderDoesNothing) {
    LeaseWorld world;
    HyperKeyMappingLease::recoverOrphanedMappings(world.directory(), world.keyboards());
    EXPECT_FALSE(QFileInfo::exists(world.directory()));
}

// The name alone decides: lease- at the start and .json at the end. The contents do not count,
// since the files here hold just an x.
TEST(HyperKeyMappingLease, PendingRecoveryIsAnyJournalFile) {
    struct Case {
        QStringList files;
        bool pending;
    };
    const Case cases[] = {
        {{}, false},
        {{QStringLiteral("recovery.lock"), QStringLiteral("lease-A.txt"), QStringLiteral("other.json")},
         false},
        {{QStringLiteral("lease-not-even-json-inside.json")}, true},
    };
    LeaseWorld missing;
    EXPECT_FALSE(HyperKeyMappingLease::hasPendingRecovery(missing.directory()));
    for (const Case& c : cases) {
        LeaseWorld world;
        AtomicFile::createDirectories(world.directory(), 0700);
        for (const QString& name : c.files) {
            AtomicFile::write(world.directory() + QLatin1Char('/') + name, "x");
        }
        EXPECT_EQ(HyperKeyMappingLease::hasPendingRecovery(world.directory()), c.pending)
            << c.files.join(u' ').toStdString();
    }
}

TEST(HyperKeyMappingLease, ReleaseOfSyntheticModifiersNeedsTrust) {
    for (const bool trusted : {true, false}) {
        LeaseWorld world;
        SimulatedAccessibilityTrust::setTrusted(world.state(), trusted);
        // The posted event has to carry the flags held at that moment and not 0, so that a
        // modifier the user is still pressing stays in force.
        SimulatedInputState::setModifierFlags(world.state(), 0x20102);
        SimulatedAccessibilityTrust trust(world.state());
        SimulatedEventTap tap(world.state());
        SimulatedInputState input(world.state());

        HyperKeyMappingLease::releaseSyntheticModifiers(trust, tap, input);

        const std::vector<EventRecord> posted =
            SimulatedEventTap::postedEvents(world.state(), EventTap::Location::session);
        // Ends the test on a wrong count, since the checks below read posted[0]. Without trust
        // nothing may be posted at all.
        ASSERT_EQ(posted.size(), trusted ? 1u : 0u);
        if (trusted) {
            EXPECT_EQ(posted[0].type, EventRecord::flagsChanged);
            EXPECT_EQ(posted[0].keyCode, KeyCode::command);
            EXPECT_EQ(posted[0].flags, 0x20102u);
            EXPECT_EQ(posted[0].userData, EventRecord::ownEventMarker);
        }
    }
}
