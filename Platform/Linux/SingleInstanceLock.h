#pragma once

#include <QString>

namespace corvelle {

// Tells whether another copy of the program runs: each copy holds an exclusive flock on one file for its
// whole life, with its process identifier as the file's content. The kernel drops the lock when the process
// ends, so a crashed copy never blocks the next start.
class SingleInstanceLock {
public:
    enum class State {
        // This process holds the lock.
        held,
        // Another process holds it.
        heldElsewhere,
        // The lock file cannot be opened; nothing is known about other copies.
        unavailable,
    };

    // Takes the lock at once if it is free.
    explicit SingleInstanceLock(const QString& path);
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    State state() const { return state_; }
    QString path() const { return path_; }

    // "instance.lock" in the data folder itself, whatever the environment: copies that share a data folder
    // always meet at one lock.
    static QString defaultPath(const QString& dataFolder);

private:
    QString path_;
    int fd_ = -1;
    State state_ = State::unavailable;
};

} // namespace corvelle
