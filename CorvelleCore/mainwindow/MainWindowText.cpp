/*
 * Composes the status line, its tooltip and the run/pause label from the configuration and the
 * live activation state. activationHint() is a chain of early returns in which the first matching
 * state wins, so the order of its tests sets the priority: conflict, paused, hyper key running,
 * hyper key unavailable, no chord, ordinary chord.
 */
#include "mainwindow/MainWindowText.h"

namespace corvelle::MainWindowText {

namespace {

const QString separator = QStringLiteral(" · ");
const QString hyperKeyPrefix = QStringLiteral("超级键 ");

// The fallback chord with its key named as the layout in use types it.
QString fallbackChord(const Configuration& configuration, const KeyLabeler& labeler) {
    return configuration.selectedActivationShortcut().displaySymbols(labeler);
}

} // namespace

QString activationHint(const Configuration& configuration, const ActivationStatus& status,
                       const KeyLabeler& labeler) {
    const HyperKeyConfiguration& hyperKey = configuration.hyperKey;
    const QString source = hyperKey.source.displayLabel();
    // Comes before the pause test, so a chord conflict is reported even while the wheel is paused.
    // With the hyper key running, the chord is called the fallback instead of the main way in.
    if (status.hasShortcutIssue) {
        return status.hyperKeyIsActive ? QStringLiteral("备用快捷键冲突 · 请在偏好设置中更换")
                                       : QStringLiteral("呼出快捷键冲突 · 请在偏好设置中更换");
    }
    if (!configuration.enabled) {
        return hyperKey.enabled ? hyperKeyPrefix + source + QStringLiteral(" · 轮盘已暂停")
                                : QStringLiteral("轮盘已暂停");
    }
    // Being switched on is not enough: the hyper key must also be running, otherwise the next
    // branch explains why it cannot be used.
    if (hyperKey.enabled && status.hyperKeyIsActive) {
        const QString press = QStringLiteral("按住") + hyperKeyPrefix + source;
        if (hyperKey.wheelTrigger == HyperWheelTrigger::keyAndSpace) {
            return press + QStringLiteral("，轻按空格") + separator + QStringLiteral("选择后松开");
        }
        return press + separator + QStringLiteral("选择后松开");
    }
    // Reached only when the hyper key is switched on but not active. Missing permission is told
    // apart from other causes, and the fallback chord is named if it is switched on.
    if (hyperKey.enabled) {
        const QString state =
            status.hyperKeyNeedsPermission ? QStringLiteral("待授权") : QStringLiteral("暂不可用");
        const QString fallback = configuration.activationShortcutEnabled
                                     ? QStringLiteral("备用快捷键 ") + fallbackChord(configuration, labeler)
                                     : QStringLiteral("未设置备用快捷键");
        return QStringLiteral("超级键") + state + separator + fallback;
    }
    // From here on the hyper key is off, so without the ordinary chord nothing is left to call the
    // wheel.
    if (!configuration.activationShortcutEnabled) {
        return QStringLiteral("未设置呼出快捷键 · 可在偏好设置中选择");
    }
    return QStringLiteral("按住 ") + status.activationLabel + separator + QStringLiteral("选择后松开");
}

QString statusToolTip(const Configuration& configuration, const ActivationStatus& status) {
    return configuration.hyperKey.enabled ? status.hyperKeyStatus : QString();
}

RunPauseLabel runPauseLabel(const Configuration& configuration, const ActivationStatus& status) {
    if (!configuration.enabled) {
        return {QStringLiteral("已暂停"), false};
    }
    // A conflict matters only when the hyper key cannot stand in for the chord. Paused was tested
    // first, so it hides a conflict here, unlike in activationHint().
    if (!status.hasShortcutIssue || status.hyperKeyIsActive) {
        return {QStringLiteral("已启用"), true};
    }
    return {QStringLiteral("快捷键冲突"), true};
}

} // namespace corvelle::MainWindowText
