/*
 * Converts the appearance choice to and from its raw string and supplies its title. fromRawValue()
 * compares against rawValue() itself, so reading and writing use the same strings.
 */
#include "look/AppearanceMode.h"

namespace corvelle {

std::optional<AppearanceMode> AppearanceMode::fromRawValue(QStringView raw) {
    // The match is exact: "dark" finds a case, while "Dark" or an empty string gives none.
    for (const AppearanceMode mode : allCases()) {
        if (mode.rawValue() == raw) {
            return mode;
        }
    }
    return std::nullopt;
}

QString AppearanceMode::rawValue() const {
    switch (value_) {
    case system:
        return QStringLiteral("system");
    case light:
        return QStringLiteral("light");
    case dark:
        return QStringLiteral("dark");
    }
    // Reaching this is undefined behaviour, so every enumerator needs its own case above.
    Q_UNREACHABLE();
}

QString AppearanceMode::title() const {
    switch (value_) {
    case system:
        return QStringLiteral("跟随系统");
    case light:
        return QStringLiteral("浅色");
    case dark:
        return QStringLiteral("深色");
    }
    Q_UNREACHABLE();
}

} // namespace corvelle
