#pragma once

#include "KeyboardServices.h"
#include "hyperkey/HeartbeatSocket.h"
#include "hyperkey/HyperKeyMappingJournal.h"

#include <QByteArray>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <sys/types.h>
#include <vector>

namespace corvelle {

class AccessibilityTrust;
class EventTap;
class InputState;
class WatchdogProcess;

// Turns Caps Lock into F18 on every keyboard while the hyper key runs, with a journal of the original
// mappings and a watchdog copy of the executable that puts them back if this process dies.
class HyperKeyMappingLease {
public:
    using Journal = HyperKeyMappingJournal;
    using Entry = HyperKeyMappingJournal::Entry;

    class Failure : public std::exception {
    public:
        enum Value : std::uint8_t { conflictingMapping, unavailable, recoveryUnavailable };

        Failure(Value value);
        operator Value() const { return value_; }

        QString description() const;
        const char* what() const noexcept override { return what_.constData(); }

    private:
        Value value_;
        QByteArray what_;
    };

    // Starts the watchdog for a journal, given this process's identifier and the child end of the channel.
    using WatchdogLauncher = std::function<std::unique_ptr<WatchdogProcess>(const QString& journalPath,
                                                                            pid_t parent, int childEnd)>;

    // Sweeps up after dead copies, writes this lease's journal and waits for its watchdog to be ready.
    // Without a directory the journals live in the HyperKey folder of the data folder.
    explicit HyperKeyMappingLease(KeyboardServices& keyboards,
                                  const std::optional<QString>& directory = std::nullopt,
                                  WatchdogLauncher launchWatchdog = &HyperKeyMappingLease::launchWatchdog);
    ~HyperKeyMappingLease();
    HyperKeyMappingLease(const HyperKeyMappingLease&) = delete;
    HyperKeyMappingLease& operator=(const HyperKeyMappingLease&) = delete;

    QString directory() const { return directory_; }
    QString journalPath() const { return journalPath_; }

    // Sends the heartbeat and, with mapCapsLock, keeps every keyboard mapped (a scan at most once a second).
    void refresh(bool mapCapsLock);

    // Puts every changed keyboard back and ends the watchdog; true when all of them were restored.
    bool stop();

    static QString defaultDirectory();

    // Restores and deletes the journals of copies that no longer run; reports nothing.
    static void recoverOrphanedMappings(const QString& directory, KeyboardServices& keyboards);

    // Whether any journal is in the folder, this process's own included.
    static bool hasPendingRecovery(const QString& directory);
    // The same, leaving out one journal: that of the lease running now, which is no unfinished recovery.
    static bool hasPendingRecovery(const QString& directory, const QString& exceptJournal);

    // Tells the front application which modifiers are really down, so that no virtual one stays pressed.
    static void releaseSyntheticModifiers(AccessibilityTrust& trust, EventTap& eventTap, InputState& input);

    // The default launcher: this executable with the watchdog arguments, the child end as standard input.
    static std::unique_ptr<WatchdogProcess> launchWatchdog(const QString& journalPath, pid_t parent,
                                                           int childEnd);

private:
    // The watchdog reads, restores and removes the journal as the lease does.
    friend class HyperKeyWatchdog;

    static std::vector<std::uint64_t> keyboardIDs(KeyboardServices& keyboards);
    static std::vector<HIDKeyMapping> mappings(KeyboardServices& keyboards, std::uint64_t keyboard);
    static bool setMappings(KeyboardServices& keyboards, const std::vector<HIDKeyMapping>& mappings,
                            std::uint64_t keyboard);
    static bool restore(const Journal& journal, KeyboardServices& keyboards);
    static void sweep(const QString& directory, KeyboardServices& keyboards);
    static std::optional<Journal> readJournal(const QString& path);
    static void removeJournal(const QString& path);

    void write();
    void mapKeyboards();

    KeyboardServices& keyboards_;
    QString directory_;
    QString journalPath_;
    Journal journal_;
    std::unique_ptr<WatchdogProcess> watchdog_;
    std::unique_ptr<HeartbeatSocket> heartbeat_;
    bool stopped_ = false;
    double nextDeviceScan_ = 0;
};

} // namespace corvelle
