/*
 * Runs real watchdog processes against simulated keyboards and checks when they restore the
 * mappings recorded in a journal. A watchdog acts when its channel closes or when pulses stop, and
 * in the legacy form when the journal's heartbeat grows old; a normal stop of the lease leaves it
 * nothing to do. A LeaseWorld holds the journal folder and the simulated state that the processes
 * share, so results are read from there by polling. The lease lives in a separate holder process
 * where the program must be killed or stopped, otherwise in the test itself. The gate tests cover
 * which command lines start a watchdog at all.
 */
#include "QtPrinters.h"
#include "Simulated/SimulatedAccessibilityTrust.h"
#include "Simulated/SimulatedEventTap.h"
#include "Simulated/SimulatedInputState.h"
#include "foundation/Uptime.h"
#include "foundation/UuidText.h"
#include "hyperkey/HeartbeatSocket.h"
#include "hyperkey/HyperKeyWatchdog.h"
#include "hyperkey/LeaseWorld.h"
#include "hyperkey/RecoveryLock.h"
#include "hyperkey/Watchdog.h"

#include <QDir>
#include <QFile>
#include <QUuid>

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <linux/sockios.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace corvelle;
using namespace corvelle::test;

namespace {

constexpr HIDKeyMapping caps = HIDKeyMapping::capsToF18();
constexpr std::uint64_t shiftFlags = 0x20102;

// A copy of this executable holding a lease, with the watchdog it started.
struct Holder {
    pid_t process = -1;
    pid_t watchdog = -1;
    int input = -1;
    int output = -1;
};

// Starts the holder and waits for the one line it prints, the process identifier of its watchdog.
// The caller ends with finish, which kills the holder if it still runs and closes both pipes.
Holder startHolder(LeaseWorld& world) {
    // Orphaned watchdogs come to us, so a test can see them end.
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    int input[2];
    int output[2];
    EXPECT_EQ(::pipe2(input, O_CLOEXEC), 0);
    EXPECT_EQ(::pipe2(output, O_CLOEXEC), 0);
    Holder holder;
    holder.process = spawnSelf({QStringLiteral("--lease-holder"), world.directory()}, world.environment(),
                               input[0], output[1]);
    ::close(input[0]);
    ::close(output[1]);
    holder.input = input[1];
    holder.output = output[0];
    QByteArray line;
    waitUntil(
        [&] {
            pollfd request{holder.output, POLLIN, 0};
            char byte = 0;
            // Polling with no timeout keeps the read from blocking, so the ten-second limit holds
            // even if the holder prints nothing. The line lives outside the lambda, so a partly
            // received number is continued on the next poll.
            while (::poll(&request, 1, 0) > 0 && ::read(holder.output, &byte, 1) == 1) {
                if (byte == '\n') {
                    return true;
                }
                line.append(byte);
            }
            return false;
        },
        10);
    bool ok = false;
    // After a timeout the line is empty or cut short; an empty one fails to convert and is
    // reported just below.
    holder.watchdog = line.toInt(&ok);
    EXPECT_TRUE(ok) << "holder said: " << line.toStdString();
    return holder;
}

void finish(Holder& holder) {
    // A test that has already reaped its holder sets this to -1. The check matters because kill
    // with -1 would signal every process this user may signal.
    if (holder.process > 0) {
        ::kill(holder.process, SIGKILL);
        reap(holder.process, 10);
    }
    ::close(holder.input);
    ::close(holder.output);
}

// Exactly one event may be there, so a release posted twice fails as well. Its flags must equal
// the modifiers physically held, which prepare has set.
bool isReleasePosted(const LeaseWorld& world) {
    const std::vector<EventRecord> posted = SimulatedEventTap::postedEvents(world.state());
    return posted.size() == 1 && posted[0].type == EventRecord::flagsChanged &&
           posted[0].flags == shiftFlags && posted[0].userData == EventRecord::ownEventMarker;
}

// A world with two keyboards with mappings of their own, trusted, with Shift physically down.
LeaseWorld& prepare(LeaseWorld& world) {
    // The two keyboards cover both cases: 11 maps an unrelated key, 12 maps Caps Lock itself.
    world.plug({keyboard(11, Mappings{aToB}), keyboard(12, Mappings{identityCapsLock})});
    SimulatedAccessibilityTrust::setTrusted(world.state(), true);
    SimulatedInputState::setModifierFlags(world.state(), shiftFlags);
    return world;
}

// Keyboard 11 keeps its own mapping and gains the Caps Lock one; on keyboard 12 the existing Caps
// Lock mapping is replaced. Restoring must therefore bring back what was there before and not just
// remove an entry.
bool keyboardsAreMapped(const LeaseWorld& world) {
    return world.mappings(11) == Mappings{aToB, caps} && world.mappings(12) == Mappings{caps};
}

bool keyboardsAreRestored(const LeaseWorld& world) {
    return world.mappings(11) == Mappings{aToB} && world.mappings(12) == Mappings{identityCapsLock};
}

// Answers whether the process is blocked on the lock file, matched by inode in the kernel's lock
// table. False also when the file does not exist yet, so it can be polled from the start.
bool isWaitingForLock(pid_t process, const QString& lockPath) {
    struct stat info {};
    if (::stat(QFile::encodeName(lockPath).constData(), &info) != 0) {
        return false;
    }
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly)) {
        return false;
    }
    // "1: -> FLOCK  ADVISORY  WRITE <pid> <major>:<minor>:<inode> 0 EOF" is a blocked waiter.
    for (const QByteArray& line : locks.readAll().split('\n')) {
        // For "1: -> FLOCK ADVISORY WRITE 4711 08:01:1234 0 EOF" field 1 is the arrow, field 5 the
        // process 4711 and field 6 ends with ":1234". The colon belongs to the comparison,
        // otherwise inode 234 would match as well. The line of a lock already held has no arrow
        // and is passed over.
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() >= 7 && fields[1] == "->" && fields[5].toInt() == process &&
            fields[6].endsWith(":" + QByteArray::number(static_cast<qulonglong>(info.st_ino)))) {
            return true;
        }
    }
    return false;
}

// Bytes sent on this end that the peer has not read yet.
int unreadBytes(int descriptor) {
    // Stays -1 if the call fails, so a failure is not taken for an empty queue.
    int count = -1;
    ::ioctl(descriptor, SIOCOUTQ, &count);
    return count;
}

} // namespace

TEST(Watchdog, RestoresAtOnceWhenTheProgramIsKilled) {
    LeaseWorld world;
    prepare(world);
    Holder holder = startHolder(world);
    ASSERT_TRUE(keyboardsAreMapped(world));
    ASSERT_EQ(world.journalNames().size(), 1);

    ::kill(holder.process, SIGKILL);
    reap(holder.process, 10);
    holder.process = -1;

    // One second is less than the 2.0 s of silence a watchdog otherwise waits for, so passing
    // shows that it reacted to the program's death and not to missing pulses.
    EXPECT_TRUE(waitUntil([&] { return world.journalNames().isEmpty() && isReleasePosted(world); }, 1.0));
    EXPECT_TRUE(keyboardsAreRestored(world));
    // The watchdog was the holder's child and can be reaped here because startHolder made this
    // process the one that adopts orphans.
    const std::optional<int> status = reap(holder.watchdog, 10);
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
    finish(holder);
}

TEST(Watchdog, RestoresAfterSilenceWhenTheProgramHangs) {
    LeaseWorld world;
    prepare(world);
    Holder holder = startHolder(world);
    ASSERT_TRUE(keyboardsAreMapped(world));

    ::kill(holder.process, SIGSTOP);
    const double stoppedAt = Uptime::now();

    EXPECT_TRUE(waitUntil([&] { return world.journalNames().isEmpty() && isReleasePosted(world); }, 10));
    // The last pulse came at most a refresh before the stop; the watchdog waits 2.0 s after it.
    EXPECT_GE(Uptime::now() - stoppedAt, 1.5);
    EXPECT_TRUE(keyboardsAreRestored(world));
    // The watchdog restores the keyboards but leaves the hanging program alone.
    EXPECT_FALSE(hasExited(holder.process));
    // The order matters: the watchdog stays the holder's child until the holder dies, and can be
    // reaped here only after that. SIGKILL also ends a stopped process.
    finish(holder);
    EXPECT_TRUE(reap(holder.watchdog, 10));
}

TEST(Watchdog, NormalStopEndsItWithoutTouchingTheKeyboards) {
    LeaseWorld world;
    prepare(world);
    auto lease = world.lease();
    lease->refresh(true);
    ASSERT_TRUE(keyboardsAreMapped(world));

    EXPECT_TRUE(lease->stop());
    EXPECT_TRUE(keyboardsAreRestored(world));
    EXPECT_TRUE(world.journalNames().isEmpty());
    // Taken after the lease has restored everything itself, so a later difference could only come
    // from the watchdog on its way out.
    const auto afterStop = world.snapshot();

    ASSERT_EQ(world.watchdogs.size(), 1u);
    EXPECT_TRUE(world.watchdogs[0].waitForEnd(10));
    EXPECT_EQ(world.snapshot(), afterStop);
    EXPECT_TRUE(SimulatedEventTap::postedEvents(world.state()).empty());
}

TEST(Watchdog, ItsEndShowsAfterTheProgramHasReapedIt) {
    LeaseWorld world;
    prepare(world);
    auto lease = world.lease();
    EXPECT_TRUE(lease->stop());
    ASSERT_EQ(world.watchdogs.size(), 1u);
    const WatchedProcess& watchdog = world.watchdogs[0];
    // Waiting first makes sure the watchdog has ended before the lease is destroyed and reaps it.
    ASSERT_TRUE(watchdog.waitForEnd(10));
    // The lease reaps its ended watchdog as it goes; on a busy machine that happens before a test looks.
    lease.reset();
    EXPECT_EQ(::waitpid(watchdog.processIdentifier(), nullptr, WNOHANG), -1) << "already reaped";
    EXPECT_TRUE(watchdog.hasEnded());
}

TEST(Watchdog, LatePulseWhileParkedOnTheLockCancelsTheRecovery) {
    LeaseWorld world;
    prepare(world);
    // No lease takes part here: the mapped state and the matching journal are set up by hand, so
    // the test alone controls the pulses and the lock.
    SimulatedKeyboardServices::setRawUserKeyMapping(world.state(), 11,
                                                    HIDKeyMapping::toUserKeyMapping({aToB, caps}));
    const QString journal = world.writeJournal({::getpid(), Uptime::now(), {{11, Mappings{aToB}}}});
    auto [channel, child] = HeartbeatSocket::pair();
    const std::vector<std::string> texts = world.environment();
    std::vector<char*> environment;
    for (const std::string& text : texts) {
        environment.push_back(const_cast<char*>(text.c_str()));
    }
    // The pointers refer into texts, which must outlive the launch; the null entry ends the list
    // as the exec functions expect.
    environment.push_back(nullptr);
    auto watchdog = WatchdogProcess::launch(journal, ::getpid(), child->descriptor(), environment.data());
    // Drops this process's copy of the child's end, leaving the watchdog as its holder.
    child.reset();
    const HeartbeatSocket::Read ready = channel->receive(10);
    ASSERT_EQ(ready.status, HeartbeatSocket::Read::frames);
    ASSERT_EQ(ready.received.size(), 1u);
    ASSERT_EQ(ready.received[0].kind, HeartbeatFrame::ready);

    // No pulse is sent after the ready frame, so the watchdog soon decides to recover and blocks
    // on this lock.
    std::optional<RecoveryLock> lock = RecoveryLock::acquire(world.directory());
    ASSERT_TRUE(lock);
    const QString lockPath = world.directory() + QStringLiteral("/recovery.lock");
    ASSERT_TRUE(waitUntil([&] { return isWaitingForLock(watchdog->processIdentifier(), lockPath); }, 10));
    // The pulse must be sent before the lock is released. That way it is already waiting when the
    // watchdog gets the lock and checks once more; the other way round, the recovery could win the
    // race.
    const auto parked = world.snapshot();
    ASSERT_TRUE(channel->send(HeartbeatFrame::pulse, Uptime::now()));
    lock.reset();

    // Once it has drained the pulse it decides under the lock; ours comes after that decision.
    ASSERT_TRUE(waitUntil([&, &own = channel] { return unreadBytes(own->descriptor()) == 0; }, 10));
    {
        const std::optional<RecoveryLock> decided = RecoveryLock::acquire(world.directory());
        EXPECT_EQ(world.snapshot(), parked);
        EXPECT_FALSE(hasExited(watchdog->processIdentifier()));
    }

    // Still on guard: silence after the late pulse ends in the recovery.
    EXPECT_TRUE(waitUntil([&] { return hasExited(watchdog->processIdentifier()); }, 10));
    EXPECT_FALSE(QFile::exists(journal));
    EXPECT_EQ(world.mappings(11), Mappings{aToB});
    EXPECT_TRUE(isReleasePosted(world));
}

TEST(Watchdog, GivesUpAfterTheTwelfthFailedRestore) {
    LeaseWorld world;
    prepare(world);
    auto lease = world.lease();
    lease->refresh(true);
    // Writes are refused only from here on, so the mapping is already in place and it is the
    // restore that fails.
    SimulatedKeyboardServices::setRefusesWrites(world.state(), 11, true);

    EXPECT_FALSE(lease->stop());
    ASSERT_EQ(world.watchdogs.size(), 1u);
    EXPECT_TRUE(world.watchdogs[0].waitForEnd(20));

    // The journal must survive the failure: it is the record of what keyboard 11 should go back
    // to.
    EXPECT_EQ(world.journalNames(), QStringList{QFileInfo(lease->journalPath()).fileName()});
    // The extra parentheses keep the preprocessor from splitting the macro argument at the comma
    // inside the braces.
    EXPECT_EQ(world.mappings(11), (Mappings{aToB, caps}));
    EXPECT_EQ(world.simulated(11).refusedWrites, 1 + 12)
        << "one refusal for the lease, twelve for the watchdog";
    EXPECT_TRUE(SimulatedEventTap::postedEvents(world.state()).empty());
}

TEST(Watchdog, LegacyModeRecoversFromTheJournalsOwnHeartbeat) {
    LeaseWorld world;
    prepare(world);
    SimulatedKeyboardServices::setRawUserKeyMapping(world.state(), 11,
                                                    HIDKeyMapping::toUserKeyMapping({aToB, caps}));
    // Read before the journal is written, so the age measured below starts at the very value the
    // watchdog sees.
    const double heartbeat = Uptime::now();
    const QString journal = world.writeJournal({::getpid(), heartbeat, {{11, Mappings{aToB}}}});
    const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    // Without the fourth argument there is no channel, and standard input is just the null device.
    // The journal's heartbeat is all the watchdog can go by while this process lives.
    const pid_t process =
        spawnSelf({QStringLiteral("--hyper-key-watchdog"), journal, QString::number(::getpid())},
                  world.environment(), null, null);
    ::close(null);

    EXPECT_TRUE(waitUntil([&] { return !QFile::exists(journal); }, 10));
    EXPECT_GE(Uptime::now() - heartbeat, 1.75)
        << "waited for the heartbeat to grow old, this process being alive";
    EXPECT_EQ(world.mappings(11), Mappings{aToB});
    const std::optional<int> status = reap(process, 10);
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
    EXPECT_TRUE(isReleasePosted(world));
}

TEST(WatchdogGate, OtherArgumentsStartTheApplication) {
    // The flag counts only as the first argument and only when it matches exactly: the third row
    // has a longer word, the last has the flag one place too late.
    const std::vector<std::vector<const char*>> rows = {
        {"corvelle"},
        {"corvelle", "--settings"},
        {"corvelle", "--hyper-key-watchdog-now", "/tmp/lease.json", "12", "--heartbeat-stdin"},
        {"corvelle", "--settings", "--hyper-key-watchdog", "/tmp/lease.json", "12"},
    };
    for (const auto& row : rows) {
        EXPECT_FALSE(HyperKeyWatchdog::runIfRequested(static_cast<int>(row.size()), row.data()))
            << row.size();
    }
}

// Starts this executable once per row with placeholders filled in from a fresh world. Rows marked
// nothing must exit with status 0, send no byte and change no file; the others must restore the
// journal named by acted.
TEST(WatchdogGate, EveryWatchdogFormEndsAtOnceDoingOnlyWhatItSays) {
    enum class Outcome { nothing, heartbeat, legacy };
    struct Row {
        const char* name;
        QStringList arguments;
        Outcome outcome;
        // The journal that the mode, once started, would restore.
        QString acted = QStringLiteral("{J}");
    };
    const QString w = QStringLiteral("--hyper-key-watchdog");
    const QString hb = QStringLiteral("--heartbeat-stdin");
    // The three rows for a process that is gone or alive elsewhere differ by form: a living
    // process that is not the parent is refused in both, while a dead one is refused in the legacy
    // form but accepted with a channel.
    const Row rows[] = {
        {"mode alone", {w}, Outcome::nothing},
        {"journal without identifier", {w, "{J}"}, Outcome::nothing},
        {"one argument too many", {w, "{J}", "{P}", hb, "extra"}, Outcome::nothing},
        {"fourth argument not the channel", {w, "{J}", "{P}", "--heartbeat"}, Outcome::nothing},
        {"identifier not a number", {w, "{J}", "abc", hb}, Outcome::nothing},
        {"identifier with trailing text", {w, "{J}", "{P}x", hb}, Outcome::nothing},
        {"identifier empty", {w, "{J}", "", hb}, Outcome::nothing},
        {"identifier beyond 32 bits", {w, "{J}", "{P+2^32}", hb}, Outcome::nothing},
        {"identifier 1", {w, "{J}", "1", hb}, Outcome::nothing},
        {"identifier negative", {w, "{J}", "-{P}", hb}, Outcome::nothing},
        {"legacy form for a living process that is not the parent", {w, "{JL}", "{L}"}, Outcome::nothing},
        {"heartbeat form for a living process that is not the parent",
         {w, "{JL}", "{L}", hb},
         Outcome::nothing},
        {"legacy form for a process that is gone", {w, "{JD}", "{D}"}, Outcome::nothing},
        {"journal through a symbolic link", {w, "{S}", "{P}", hb}, Outcome::nothing},
        {"journal name in lower case", {w, "{W}", "{P}", hb}, Outcome::nothing},
        {"journal name without identifier", {w, "{N}", "{P}", hb}, Outcome::nothing},
        {"journal that is a folder", {w, "{F}", "{P}", hb}, Outcome::nothing},
        {"journal of another user", {w, "{O}", "{P}", hb}, Outcome::nothing},
        {"journal missing", {w, "{M}", "{P}", hb}, Outcome::nothing},
        {"heartbeat form for the parent", {w, "{J}", "{P}", hb}, Outcome::heartbeat},
        {"heartbeat form with a signed identifier", {w, "{J}", "+{P}", hb}, Outcome::heartbeat},
        {"heartbeat form for a process that is gone", {w, "{JD}", "{D}", hb}, Outcome::heartbeat, "{JD}"},
        {"legacy form for the parent", {w, "{J}", "{P}"}, Outcome::legacy},
    };
    // A living process that is not the watchdog's parent.
    const pid_t living = ::fork();
    if (living == 0) {
        ::pause();
        ::_exit(0);
    }
    // Ends the child on each way out, including the early return of a failed assertion.
    const std::unique_ptr<const pid_t, void (*)(const pid_t*)> endLiving(&living, [](const pid_t* process) {
        ::kill(*process, SIGKILL);
        ::waitpid(*process, nullptr, 0);
    });
    // Giving a file to another user takes root, so without it the row that needs such a journal is
    // skipped.
    const bool canGiveFilesAway = ::geteuid() == 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.arguments.contains(QStringLiteral("{O}")) && !canGiveFilesAway) {
            continue;
        }
        LeaseWorld world;
        prepare(world);
        SimulatedKeyboardServices::setRawUserKeyMapping(world.state(), 11,
                                                        HIDKeyMapping::toUserKeyMapping({aToB, caps}));
        const pid_t dead = deadProcess();
        // All journals below carry heartbeat 0, so the legacy form has no recent heartbeat to wait
        // out.
        const HyperKeyMappingJournal::Entry entry{11, Mappings{aToB}};
        const auto newName = [] {
            return QStringLiteral("lease-%1.json").arg(UuidText::upper(QUuid::createUuid()));
        };
        std::map<QString, QString> places{
            {QStringLiteral("{J}"), world.writeJournal({::getpid(), 0, {entry}})},
            {QStringLiteral("{JD}"), world.writeJournal({dead, 0, {entry}})},
            {QStringLiteral("{JL}"), world.writeJournal({living, 0, {entry}})},
            {QStringLiteral("{W}"), world.writeJournal({::getpid(), 0, {entry}}, newName().toLower())},
            {QStringLiteral("{N}"),
             world.writeJournal({::getpid(), 0, {entry}}, QStringLiteral("lease-x.json"))},
            {QStringLiteral("{M}"), world.directory() + QLatin1Char('/') + newName()},
        };
        places[QStringLiteral("{S}")] = world.directory() + QLatin1Char('/') + newName();
        // The link points at a journal that is accepted under its own name, so the refusal can
        // only be due to the link.
        QFile::link(places[QStringLiteral("{J}")], places[QStringLiteral("{S}")]);
        places[QStringLiteral("{F}")] = world.directory() + QLatin1Char('/') + newName();
        QDir().mkdir(places[QStringLiteral("{F}")]);
        places[QStringLiteral("{O}")] = world.writeJournal({::getpid(), 0, {entry}});
        if (canGiveFilesAway) {
            ASSERT_EQ(::chown(QFile::encodeName(places[QStringLiteral("{O}")]).constData(), 65534, 65534), 0);
        }
        // Cut to 32 bits this number would be the parent's own identifier again: for 1000 it is
        // 4294968296. The row thus fails if the value is narrowed before its range is checked.
        places[QStringLiteral("{P+2^32}")] =
            QString::number(static_cast<qint64>(::getpid()) + (qint64(1) << 32));
        places[QStringLiteral("{P}")] = QString::number(::getpid());
        places[QStringLiteral("{D}")] = QString::number(dead);
        places[QStringLiteral("{L}")] = QString::number(living);
        QStringList arguments;
        for (QString argument : row.arguments) {
            // The order of replacement does not matter, because the closing brace keeps "{J}" from
            // matching inside "{JD}" or "{JL}".
            for (const auto& [key, value] : places) {
                argument.replace(key, value);
            }
            arguments.append(argument);
        }

        // A socket pair works both ways, so the watchdog can send its ready frame back over what
        // it receives as standard input.
        int ends[2];
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        // Taken after all the files are in place and before the process starts, so any change it
        // makes shows.
        const auto before = world.snapshot();
        const pid_t process = spawnSelf(arguments, world.environment(), ends[1], null);
        ::close(ends[1]);
        ::close(null);
        auto channel = std::make_unique<HeartbeatSocket>(ends[0]);

        if (row.outcome == Outcome::heartbeat) {
            const HeartbeatSocket::Read ready = channel->receive(10);
            EXPECT_EQ(ready.status, HeartbeatSocket::Read::frames);
            EXPECT_TRUE(ready.received.size() == 1 && ready.received[0].kind == HeartbeatFrame::ready);
            // Closing the channel is what the program's death looks like.
            channel.reset();
        }
        const std::optional<int> status = reap(process, 10);
        ASSERT_TRUE(status);
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
        if (row.outcome == Outcome::nothing) {
            char byte = 0;
            // Zero means end of stream: the process is gone, its end is closed and no byte was
            // queued before that. The channel is still there to read, since only the heartbeat
            // case resets it.
            EXPECT_EQ(::recv(channel->descriptor(), &byte, 1, MSG_DONTWAIT), 0) << "nothing sent";
            EXPECT_EQ(world.snapshot(), before);
        } else {
            EXPECT_FALSE(QFileInfo::exists(places[row.acted]));
            EXPECT_EQ(world.mappings(11), Mappings{aToB});
        }
    }
}
