#pragma once

#include <QString>
#include <QtGlobal>

#include <cstdint>
#include <optional>

// What tells a process from a later one that got the same identifier: the boot it runs in and when it started
// within that boot.
namespace corvelle::ProcessIdentity {

// The kernel's identifier of the running boot (/proc/sys/kernel/random/boot_id); none when it cannot be read.
std::optional<QString> bootID();

// When the process started, in clock ticks after boot (field 22 of /proc/PID/stat); none when that cannot be
// read, as for a process that has ended.
std::optional<std::uint64_t> startTime(qint64 processIdentifier);

} // namespace corvelle::ProcessIdentity
