#pragma once

#include <QString>

#include <optional>

namespace corvelle {

// The exclusive flock on "recovery.lock" in the journals' folder, held by every process around every scan,
// write, restore and deletion of journals; released and closed when the object goes away.
class RecoveryLock {
public:
    // Blocks until the lock is had; none when the file cannot be opened or locked.
    static std::optional<RecoveryLock> acquire(const QString& directory);

    RecoveryLock(RecoveryLock&& other) noexcept;
    RecoveryLock& operator=(RecoveryLock&&) = delete;
    ~RecoveryLock();

private:
    explicit RecoveryLock(int descriptor) : descriptor_(descriptor) {}
    int descriptor_;
};

} // namespace corvelle
