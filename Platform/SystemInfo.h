#pragma once

#include <QStringView>

#include <optional>

namespace corvelle {

struct OperatingSystemVersion {
    int majorVersion = 0;
    int minorVersion = 0;
    int patchVersion = 0;

    bool operator==(const OperatingSystemVersion&) const = default;
};

// Facts about the running system.
class SystemInfo {
public:
    SystemInfo() = delete;

    // 26.0.0, or CORVELLE_SYSTEM_VERSION ("major.minor.patch") when it is set and well formed.
    static OperatingSystemVersion operatingSystemVersion();
    // "major.minor.patch" with three decimal numbers; none otherwise.
    static std::optional<OperatingSystemVersion> parseVersion(QStringView text);
};

} // namespace corvelle
