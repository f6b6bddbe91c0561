/*
 * Lends keyboards a Caps Lock to F18 mapping under a journal on disk, so that it can be undone
 * even after this process is gone. Construction sweeps up old journals, writes its own, then waits
 * for the watchdog to report ready; no keyboard changes before that. The owner then calls refresh
 * repeatedly, which sends pulses and maps newly found keyboards, and stop undoes the mappings and
 * deletes the journal. A keyboard is journaled before it is changed, and the journal goes only
 * after a restore that succeeded. The recovery lock guards the sweeps, scans and restores done
 * here.
 */
#include "hyperkey/HyperKeyMappingLease.h"

#include "foundation/CorvelleIdentity.h"

#include "AccessibilityTrust.h"
#include "EventTap.h"
#include "InputState.h"
#include "foundation/AtomicFile.h"
#include "foundation/Json.h"
#include "foundation/ProcessIdentity.h"
#include "foundation/RegularFile.h"
#include "foundation/Uptime.h"
#include "foundation/UuidText.h"
#include "hyperkey/HyperKeySource.h"
#include "hyperkey/RecoveryLock.h"
#include "hyperkey/Watchdog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvelle {

namespace {

// Seconds the constructor gives the watchdog to report ready, all reads together.
constexpr double readyWait = 2.0;
constexpr double deviceScanInterval = 1.0;

// Only the text after the last dot counts as the suffix: "lease-1.json" is a journal,
// "lease-1.json.tmp" is not.
bool isJournalName(const QString& name) {
    return name.startsWith(QStringLiteral("lease-")) && QFileInfo(name).suffix() == QStringLiteral("json");
}

// The journal names in the folder; none, with the error, when it cannot be listed.
std::optional<QStringList> journalNames(const QString& directory, int& error) {
    const QByteArray path = QFile::encodeName(directory);
    DIR* folder = ::opendir(path.constData());
    if (folder == nullptr) {
        // Saved at once, since a later call may overwrite errno.
        error = errno;
        return std::nullopt;
    }
    QStringList names;
    while (const dirent* item = ::readdir(folder)) {
        const QString name = QFile::decodeName(item->d_name);
        if (isJournalName(name)) {
            names.append(name);
        }
    }
    ::closedir(folder);
    // readdir promises no order; sorting makes a sweep visit the same journals in the same order
    // each time.
    names.sort();
    return names;
}

// Signal 0 delivers nothing and only tests that the process exists. A failure with EPERM means it
// is there but belongs to someone else, so only ESRCH counts as ended.
bool processHasEnded(pid_t process) {
    return ::kill(process, 0) != 0 && errno == ESRCH;
}

// After a reboot, or once the holder died and its identifier was reused, another process may answer to the
// identifier: the journal's boot and start time tell. A journal without them is judged by the identifier.
bool holderHasEnded(const HyperKeyMappingJournal& journal) {
    if (processHasEnded(journal.parent)) {
        return true;
    }
    // A value that is absent from the journal or cannot be read now proves nothing, and the next
    // test decides. In doubt the holder counts as running, which leaves its journal alone.
    if (journal.bootID) {
        const std::optional<QString> boot = ProcessIdentity::bootID();
        if (boot && *boot != *journal.bootID) {
            return true;
        }
    }
    // With a journaled start time of 500 and a process that now reports 900 under the same
    // identifier, the holder has ended and a stranger has its number.
    if (journal.startTime) {
        const std::optional<std::uint64_t> start = ProcessIdentity::startTime(journal.parent);
        if (start && *start != *journal.startTime) {
            return true;
        }
    }
    return false;
}

} // namespace

// description() reads value_, so value_ must stay declared before what_. The text is kept as a
// member because what() hands out a pointer into it, which must live as long as the exception.
HyperKeyMappingLease::Failure::Failure(Value value) : value_(value), what_(description().toUtf8()) {}

QString HyperKeyMappingLease::Failure::description() const {
    switch (value_) {
    case conflictingMapping:
        return QStringLiteral(
                   "检测到与 Caps Lock 或 F18 冲突的键盘映射。请检查系统修饰键设置或改键工具，或改用") +
               HyperKeySource::rightCommand().displayLabel() + QStringLiteral(" 等按键。");
    case unavailable:
        return QStringLiteral("无法安全设置键盘映射。请检查辅助功能权限，或改用") +
               HyperKeySource::rightCommand().displayLabel() + QStringLiteral(" 等按键。");
    case recoveryUnavailable:
        return QStringLiteral("无法启动按键恢复保护，超级键未启用。请将应用移到「应用程序」后重新打开。");
    }
    return {};
}

// directory_ must stay declared before journalPath_, which is built from it. The fresh UUID gives
// each lease a journal of its own, even within one process. The journal starts without entries,
// since no keyboard has been changed yet.
HyperKeyMappingLease::HyperKeyMappingLease(KeyboardServices& keyboards,
                                           const std::optional<QString>& directory,
                                           WatchdogLauncher launchWatchdog)
    : keyboards_(keyboards), directory_(directory.value_or(defaultDirectory())),
      journalPath_(directory_ + QStringLiteral("/lease-") + UuidText::upper(QUuid::createUuid()) +
                   QStringLiteral(".json")),
      journal_{static_cast<std::int32_t>(::getpid()),
               Uptime::now(),
               {},
               ProcessIdentity::bootID(),
               ProcessIdentity::startTime(::getpid())} {
    AtomicFile::createDirectories(directory_, 0700);
    {
        // Held for the sweep and the first write only, and released before the wait for the
        // watchdog. The journal has to be on disk before a watchdog is launched with its path.
        const std::optional<RecoveryLock> lock = RecoveryLock::acquire(directory_);
        if (!lock) {
            throw Failure(Failure::recoveryUnavailable);
        }
        sweep(directory_, keyboards_);
        write();
    }
    try {
        auto [own, child] = HeartbeatSocket::pair();
        heartbeat_ = std::move(own);
        watchdog_ = launchWatchdog(journalPath_, ::getpid(), child->descriptor());
        // Our copy of the child end is closed once the launch has returned. While it stayed open,
        // the channel would not read as closed to us if the watchdog died.
        child.reset();
        if (!watchdog_) {
            throw Failure(Failure::recoveryUnavailable);
        }
        const double deadline = Uptime::now() + readyWait;
        // Each round waits only for what is left of the deadline: after 0.5 seconds, 1.5 remain.
        // An empty read passes the check below, as all_of is true for no frames, and goes round
        // again. Any other status, or a frame that is not ready, ends the attempt.
        for (;;) {
            const HeartbeatSocket::Read read = heartbeat_->receive(deadline - Uptime::now());
            const bool allReady = std::ranges::all_of(read.received, [](const HeartbeatFrame& frame) {
                return frame.kind == HeartbeatFrame::ready;
            });
            if (read.status != HeartbeatSocket::Read::frames || !allReady) {
                throw Failure(Failure::recoveryUnavailable);
            }
            if (!read.received.empty()) {
                break;
            }
        }
    } catch (...) {
        // The destructor does not run for a lease whose constructor throws, so the cleanup happens
        // here. Deleting the journal loses nothing: it has no entries yet. Whatever went wrong
        // inside the try, the caller sees recoveryUnavailable.
        heartbeat_.reset();
        const std::optional<RecoveryLock> lock = RecoveryLock::acquire(directory_);
        removeJournal(journalPath_);
        throw Failure(Failure::recoveryUnavailable);
    }
}

// A lease that was already stopped is left as it is, because stop returns early the second time.
HyperKeyMappingLease::~HyperKeyMappingLease() {
    stop();
}

std::unique_ptr<WatchdogProcess> HyperKeyMappingLease::launchWatchdog(const QString& journalPath,
                                                                      pid_t parent, int childEnd) {
    return WatchdogProcess::launch(journalPath, parent, childEnd);
}

QString HyperKeyMappingLease::defaultDirectory() {
    return CorvelleIdentity::applicationSupport() + QStringLiteral("/HyperKey");
}

// Must be called regularly, as it is what sends the pulses. Failures are thrown and do not stop
// the lease; that is left to the owner.
void HyperKeyMappingLease::refresh(bool mapCapsLock) {
    if (stopped_ || !heartbeat_) {
        throw Failure(Failure::recoveryUnavailable);
    }
    if (!heartbeat_->send(HeartbeatFrame::pulse, Uptime::now())) {
        throw Failure(Failure::recoveryUnavailable);
    }
    const double now = Uptime::now();
    // nextDeviceScan_ starts at 0, so the first call that asks for mapping scans at once. After a
    // scan at 10.0, a call at 10.4 only sends a pulse and one at 11.0 scans again. The time is set
    // before the work, so a scan that throws also counts.
    if (!mapCapsLock || now < nextDeviceScan_) {
        return;
    }
    nextDeviceScan_ = now + deviceScanInterval;
    {
        const std::optional<RecoveryLock> lock = RecoveryLock::acquire(directory_);
        if (!lock) {
            throw Failure(Failure::recoveryUnavailable);
        }
        // The watchdog deletes the journal once it has put the keyboards back: this lease is over.
        struct stat info {};
        // lstat looks at the entry itself and not at a link's target. Only ENOENT means the
        // journal is gone; other errors do not end the lease.
        if (::lstat(QFile::encodeName(journalPath_).constData(), &info) != 0 && errno == ENOENT) {
            throw Failure(Failure::recoveryUnavailable);
        }
        mapKeyboards();
    }
    // The scan may have spent time waiting for the lock and on the keyboards, so another pulse
    // follows it.
    if (!heartbeat_->send(HeartbeatFrame::pulse, Uptime::now())) {
        throw Failure(Failure::recoveryUnavailable);
    }
}

// The caller holds the recovery lock. Keyboards plugged in since the last scan are mapped here,
// and those already journaled are only checked.
void HyperKeyMappingLease::mapKeyboards() {
    const std::vector<std::uint64_t> keyboards = keyboardIDs(keyboards_);
    if (keyboards.empty()) {
        throw Failure(Failure::unavailable);
    }
    // Every keyboard is checked before any is changed, so a conflict leaves all of them as they are.
    for (const std::uint64_t keyboard : keyboards) {
        const std::vector<HIDKeyMapping> present = mappings(keyboards_, keyboard);
        if (journal_.entry(keyboard) != nullptr) {
            // For a keyboard we changed, our mapping must still be present, and what remains
            // without it must still have room for it. Either failing means that something else has
            // altered the keyboard's mappings.
            const bool stillOurs = std::ranges::find(present, HIDKeyMapping::capsToF18()) != present.end();
            if (!stillOurs ||
                !HIDKeyMapping::addingCapsLock(HIDKeyMapping::removingOwnedCapsLock(present, {}))) {
                throw Failure(Failure::conflictingMapping);
            }
        } else if (!HIDKeyMapping::addingCapsLock(present)) {
            throw Failure(Failure::conflictingMapping);
        }
    }
    for (const std::uint64_t keyboard : keyboards) {
        // Journaling a keyboard twice would record our own mapping as part of its original ones.
        if (journal_.entry(keyboard) != nullptr) {
            continue;
        }
        // Read again just before the change, so that the journal records what is there now and not
        // what the first pass saw. That is also why the conflict test is repeated.
        const std::vector<HIDKeyMapping> original = mappings(keyboards_, keyboard);
        const std::optional<std::vector<HIDKeyMapping>> mapped = HIDKeyMapping::addingCapsLock(original);
        if (!mapped) {
            throw Failure(Failure::conflictingMapping);
        }
        // Journaled before the keyboard changes, so the journal always covers every change.
        journal_.entries.push_back({keyboard, original});
        journal_.heartbeat = Uptime::now();
        write();
        // On failure the entry stays in the journal, so a later restore still looks at this
        // keyboard.
        if (!setMappings(keyboards_, *mapped, keyboard)) {
            throw Failure(Failure::unavailable);
        }
    }
}

// Only the first call does the work and reports its outcome; later calls return true without
// trying again. From then on refresh throws.
bool HyperKeyMappingLease::stop() {
    if (stopped_) {
        return true;
    }
    stopped_ = true;
    bool restored = false;
    if (const std::optional<RecoveryLock> lock = RecoveryLock::acquire(directory_)) {
        // Without the lock nothing is touched and the result is false. The journal is deleted only
        // after success, so after a failed restore it is still there for the watchdog or a later
        // sweep.
        restored = journal_.entries.empty() || restore(journal_, keyboards_);
        if (restored) {
            removeJournal(journalPath_);
        }
    }
    // Closing our end tells the watchdog to look at the journal, which is gone after a good restore.
    heartbeat_.reset();
    if (watchdog_) {
        watchdog_->hasEnded();
    }
    return restored;
}

void HyperKeyMappingLease::write() {
    AtomicFile::write(journalPath_, journal_.encoded(), 0600);
}

std::vector<std::uint64_t> HyperKeyMappingLease::keyboardIDs(KeyboardServices& keyboards) {
    std::vector<std::uint64_t> ids;
    for (const KeyboardServices::Service& service : keyboards.services()) {
        // Generic desktop page, keyboard usage.
        if (service.usagePage == 1 && service.usage == 6 && service.registryID != 0) {
            ids.push_back(service.registryID);
        }
    }
    return ids;
}

std::vector<HIDKeyMapping> HyperKeyMappingLease::mappings(KeyboardServices& keyboards,
                                                          std::uint64_t keyboard) {
    std::optional<std::vector<HIDKeyMapping>> mappings =
        HIDKeyMapping::fromUserKeyMapping(keyboards.userKeyMapping(keyboard));
    // Mappings that cannot be parsed count as a conflict and not as an empty list; otherwise the
    // next write would replace them.
    if (!mappings) {
        throw Failure(Failure::conflictingMapping);
    }
    return std::move(*mappings);
}

// Being accepted is not enough: the mappings are read back and must equal the wanted ones, order
// included. An unreadable answer compares as unequal.
bool HyperKeyMappingLease::setMappings(KeyboardServices& keyboards,
                                       const std::vector<HIDKeyMapping>& mappings, std::uint64_t keyboard) {
    const bool accepted = keyboards.setUserKeyMapping(keyboard, HIDKeyMapping::toUserKeyMapping(mappings));
    return accepted && HIDKeyMapping::fromUserKeyMapping(keyboards.userKeyMapping(keyboard)) == mappings;
}

// Goes through the keyboards present now, not through the journal. With entries for 7 and 9 and
// only 7 connected, the result depends on 7 alone. One failure makes the result false, but the
// remaining keyboards are still tried.
bool HyperKeyMappingLease::restore(const Journal& journal, KeyboardServices& keyboards) {
    bool restored = true;
    for (const std::uint64_t keyboard : keyboardIDs(keyboards)) {
        const Entry* entry = journal.entry(keyboard);
        if (entry == nullptr) {
            continue;
        }
        const std::optional<std::vector<HIDKeyMapping>> present =
            HIDKeyMapping::fromUserKeyMapping(keyboards.userKeyMapping(keyboard));
        if (!present) {
            restored = false;
            continue;
        }
        // Starts from the present mappings instead of writing the originals back, so that changes
        // made by others meanwhile are taken into account. An entry without originals is treated
        // as having had none.
        const std::vector<HIDKeyMapping> result = HIDKeyMapping::removingOwnedCapsLock(
            *present, entry->originalMappings.value_or(std::vector<HIDKeyMapping>{}));
        if (result != *present && !setMappings(keyboards, result, keyboard)) {
            restored = false;
        }
    }
    return restored;
}

// The caller holds the recovery lock. Journals that cannot be read, whose holder still runs or
// whose restore fails stay in place; a folder that cannot be listed throws FileError.
void HyperKeyMappingLease::sweep(const QString& directory, KeyboardServices& keyboards) {
    int error = 0;
    const std::optional<QStringList> names = journalNames(directory, error);
    if (!names) {
        throw FileError(directory, error);
    }
    for (const QString& name : *names) {
        const QString path = directory + QLatin1Char('/') + name;
        const std::optional<Journal> journal = readJournal(path);
        if (!journal || !holderHasEnded(*journal)) {
            continue;
        }
        if (!journal->entries.empty() && !restore(*journal, keyboards)) {
            continue;
        }
        removeJournal(path);
    }
}

void HyperKeyMappingLease::recoverOrphanedMappings(const QString& directory, KeyboardServices& keyboards) {
    // Without a folder there are no journals, so the lock is not even tried.
    if (!QFileInfo(directory).isDir()) {
        return;
    }
    const std::optional<RecoveryLock> lock = RecoveryLock::acquire(directory);
    if (!lock) {
        return;
    }
    try {
        sweep(directory, keyboards);
    } catch (...) {
        // Whatever cannot be restored now stays journaled for the next start.
    }
}

bool HyperKeyMappingLease::hasPendingRecovery(const QString& directory) {
    return hasPendingRecovery(directory, QString());
}

bool HyperKeyMappingLease::hasPendingRecovery(const QString& directory, const QString& exceptJournal) {
    int error = 0;
    const std::optional<QStringList> names = journalNames(directory, error);
    // A folder that cannot be listed, such as one that does not exist, counts as having nothing
    // pending.
    if (!names) {
        return false;
    }
    // Only file names are compared, so it does not matter how the path to the folder is written.
    // Holders are not examined: the journal of another running copy counts as pending too.
    const QString excepted = exceptJournal.isEmpty() ? QString() : QFileInfo(exceptJournal).fileName();
    return std::ranges::any_of(*names, [&](const QString& name) { return name != excepted; });
}

void HyperKeyMappingLease::releaseSyntheticModifiers(AccessibilityTrust& trust, EventTap& eventTap,
                                                     InputState& input) {
    if (trust.isTrusted()) {
        eventTap.post(EventRecord::syntheticModifierEvent(input.modifierFlags()),
                      EventTap::Location::session);
    }
}

std::optional<HyperKeyMappingLease::Journal> HyperKeyMappingLease::readJournal(const QString& path) {
    // Never through a symbolic link: a journal names keyboards to change, so only a real file counts.
    const std::optional<QByteArray> bytes = RegularFile::read(path, RegularFile::Links::refuse);
    if (!bytes) {
        return std::nullopt;
    }
    // A journal that does not decode gives none, just like one that cannot be read, so a sweep
    // skips it without deleting it.
    try {
        return Journal::decode(*bytes);
    } catch (const DecodingError&) {
        return std::nullopt;
    }
}

void HyperKeyMappingLease::removeJournal(const QString& path) {
    ::unlink(QFile::encodeName(path).constData());
}

} // namespace corvelle
