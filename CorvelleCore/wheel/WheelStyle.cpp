/*
 * Turns a style into its text key, Chinese title and description, and a text key back into a
 * style. The lookup compares against rawValue() of each style instead of keeping a second list, so
 * both directions agree. The three switches have no default, and value_ must hold one of the six
 * enumerators.
 */
#include "wheel/WheelStyle.h"

namespace corvelle {

std::optional<WheelStyle> WheelStyle::fromRawValue(QStringView raw) {
    for (const WheelStyle style : allCases()) {
        // The comparison is exact: "Compass" matches no style and gives none.
        if (style.rawValue() == raw) {
            return style;
        }
    }
    return std::nullopt;
}

QString WheelStyle::rawValue() const {
    switch (value_) {
    case compass:
        return QStringLiteral("compass");
    case aperture:
        return QStringLiteral("aperture");
    case petal:
        return QStringLiteral("petal");
    case orbit:
        return QStringLiteral("orbit");
    case paper:
        return QStringLiteral("paper");
    case magnetic:
        return QStringLiteral("magnetic");
    }
    // Reaching this is undefined behaviour, so a new enumerator needs a case here and in the two
    // switches below.
    Q_UNREACHABLE();
}

QString WheelStyle::title() const {
    switch (value_) {
    case compass:
        return QStringLiteral("罗盘");
    case aperture:
        return QStringLiteral("光圈");
    case petal:
        return QStringLiteral("花冠");
    case orbit:
        return QStringLiteral("星轨");
    case paper:
        return QStringLiteral("纸灯");
    case magnetic:
        return QStringLiteral("磁吸");
    }
    Q_UNREACHABLE();
}

QString WheelStyle::detail() const {
    switch (value_) {
    case compass:
        return QStringLiteral("清晰的八向分区，默认推荐。");
    case aperture:
        return QStringLiteral("曲面叶片彼此咬合，形成完整光圈。");
    case petal:
        return QStringLiteral("八片柔和花瓣，共同组成连续轮廓。");
    case orbit:
        return QStringLiteral("细轨连接八个悬浮入口，轻盈通透。");
    case paper:
        return QStringLiteral("柔和折面与透光层次，温润安静。");
    case magnetic:
        return QStringLiteral("圆润模块紧密拼合，轮廓清晰。");
    }
    Q_UNREACHABLE();
}

} // namespace corvelle
