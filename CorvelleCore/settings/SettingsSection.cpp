/*
 * Maps each settings section to its Chinese title and its symbol name, and finds a section from a
 * title by comparing it with rawValue() of every case, so an unknown title gives none instead of a
 * default.
 */
#include "settings/SettingsSection.h"

namespace corvelle {

std::optional<SettingsSection> SettingsSection::fromRawValue(QStringView raw) {
    for (const SettingsSection section : allCases()) {
        if (section.rawValue() == raw) {
            return section;
        }
    }
    return std::nullopt;
}

QString SettingsSection::rawValue() const {
    switch (value_) {
    case wheel:
        return QStringLiteral("快捷轮盘");
    case applications:
        return QStringLiteral("应用快捷键");
    }
    Q_UNREACHABLE();
}

QString SettingsSection::systemImage() const {
    switch (value_) {
    case wheel:
        return QStringLiteral("circle.grid.3x3");
    case applications:
        return QStringLiteral("command");
    }
    Q_UNREACHABLE();
}

} // namespace corvelle
