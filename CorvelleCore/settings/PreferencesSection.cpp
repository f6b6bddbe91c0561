#include "settings/PreferencesSection.h"

namespace corvelle {

std::optional<PreferencesSection> PreferencesSection::fromRawValue(QStringView raw) {
    for (const PreferencesSection section : allCases()) {
        if (section.rawValue() == raw) {
            return section;
        }
    }
    return std::nullopt;
}

QString PreferencesSection::rawValue() const {
    switch (value_) {
    case controls:
        return QStringLiteral("按键与操作");
    case appearance:
        return QStringLiteral("轮盘外观");
    case general:
        return QStringLiteral("通用");
    }
    Q_UNREACHABLE();
}

QString PreferencesSection::systemImage() const {
    switch (value_) {
    case controls:
        return QStringLiteral("command");
    case appearance:
        return QStringLiteral("paintpalette");
    case general:
        return QStringLiteral("gearshape");
    }
    Q_UNREACHABLE();
}

QString PreferencesSection::subtitle() const {
    switch (value_) {
    case controls:
        return QStringLiteral("呼出、取消、快捷键");
    case appearance:
        return QStringLiteral("样式、颜色与材质");
    case general:
        return QStringLiteral("启动、更新与统计");
    }
    Q_UNREACHABLE();
}

QString PreferencesSection::detail() const {
    switch (value_) {
    case controls:
        return QStringLiteral("设置轮盘的呼出、取消和应用切换方式，或为应用设置专属快捷键。");
    case appearance:
        return QStringLiteral("选择喜欢的样式，调整颜色与玻璃材质。");
    case general:
        return QStringLiteral("管理启动、更新和使用统计。");
    }
    Q_UNREACHABLE();
}

} // namespace corvelle
