/*
 * Derives the preferences sheet's summaries, warnings and tooltips from the configuration, with
 * hyperKeyIsActive passed in as live state. The activation texts prefer a running hyper key and
 * otherwise fall back to the ordinary chord. Two matching rules keep the chord and the cancel key
 * from sharing a key, each returning the code the other side must refuse.
 */
#include "preferences/PreferencesText.h"

#include "wheel/WheelLayout.h"

#include <algorithm>
#include <cmath>

namespace corvelle::PreferencesText {

namespace {

const QString separator = QStringLiteral(" · ");

} // namespace

QString activationInstruction(const Configuration& configuration, bool hyperKeyIsActive) {
    if (hyperKeyIsActive && configuration.hyperKey.wheelTrigger == HyperWheelTrigger::keyAndSpace) {
        return QStringLiteral("按住超级键，轻按空格呼出");
    }
    return QStringLiteral("按住呼出，松开执行所选操作");
}

QString activationSummary(const Configuration& configuration, bool hyperKeyIsActive,
                          const KeyLabeler& labeler) {
    // A running hyper key wins even when an ordinary chord is set. One that is switched on but not
    // running falls through, so the row names the chord that can be used instead.
    if (configuration.hyperKey.enabled && hyperKeyIsActive) {
        return configuration.hyperKey.triggerLabel() + separator +
               activationInstruction(configuration, hyperKeyIsActive);
    }
    if (!configuration.activationShortcutEnabled) {
        return QStringLiteral("未设置呼出按键，点击本行选择一种方式");
    }
    return configuration.selectedActivationShortcut().displayKeyNames(labeler) + separator +
           activationInstruction(configuration, hyperKeyIsActive);
}

QString cancellationSummary(const Configuration& configuration) {
    // The stored cancel key is named only when the opposite direction is not the chosen way to
    // cancel.
    if (configuration.cancellationMode == CancellationMode::oppositeDirection) {
        return QStringLiteral("按反向方向键或 Esc 关闭轮盘，也可回到中心松键");
    }
    return QStringLiteral("按 ") + configuration.cancelKey.label +
           QStringLiteral(" 或 Esc 关闭轮盘，也可回到中心松键");
}

QString applicationShortcutSummary(const Configuration& configuration) {
    // Counts applications, not chords: an entry with both an ordinary and a hyper chord adds one,
    // and an entry with neither adds nothing.
    const auto count =
        std::count_if(configuration.applicationShortcuts.begin(), configuration.applicationShortcuts.end(),
                      [](const ApplicationShortcut& entry) { return entry.shortcut || entry.hyperShortcut; });
    if (count == 0) {
        return QStringLiteral("直接打开或隐藏应用，无需先呼出轮盘");
    }
    return QStringLiteral("已设置 ") + QString::number(count) + QStringLiteral(" 个应用 · 直接打开或隐藏");
}

QString ordinaryShortcutIntroduction(bool hyperKeyIsActive) {
    return hyperKeyIsActive
               ? QStringLiteral("可作为备用呼出方式。超级键暂不可用时，仍可用这组按键；也可以选择“不设置”。")
               : QStringLiteral("按住这组按键呼出轮盘，选择后松开即可执行。");
}

std::optional<QString> ordinaryShortcutWarning(const Configuration& configuration, bool hyperKeyIsActive) {
    // The warning depends on the ordinary chord alone; the hyper key's state only changes its
    // wording.
    if (configuration.activationShortcutEnabled) {
        return std::nullopt;
    }
    return hyperKeyIsActive ? QStringLiteral("未设置备用快捷键。超级键不可用时，可从菜单栏打开设置。")
                            : QStringLiteral("尚未设置呼出按键。可选择上方的组合键，或开启超级键。");
}

QString chordPickerToolTip(const Configuration& configuration, const KeyLabeler& labeler) {
    if (!configuration.activationShortcutEnabled) {
        return QStringLiteral("选择呼出轮盘的组合键");
    }
    return configuration.selectedActivationShortcut().displayKeyNames(labeler);
}

QString customRecorderTitle(const Configuration& configuration, const KeyLabeler& labeler) {
    // Reads the stored custom chord directly, whether or not it is the one selected for
    // activation.
    if (!configuration.customShortcut) {
        return QStringLiteral("点击录入快捷键");
    }
    return configuration.customShortcut->displaySymbols(labeler);
}

std::optional<QString> customRecorderToolTip(const Configuration& configuration, const KeyLabeler& labeler) {
    if (!configuration.customShortcut) {
        return std::nullopt;
    }
    return QStringLiteral("当前按键：") + configuration.customShortcut->displayKeyNames(labeler) +
           QStringLiteral("。点击后按下新组合，全部松开完成；Esc 放弃录入。");
}

std::optional<std::uint16_t> chordForbiddenKeyCode(const Configuration& configuration) {
    // In the other cancellation mode the stored cancel key is not in use, so it blocks no chord.
    if (configuration.cancellationMode != CancellationMode::key) {
        return std::nullopt;
    }
    return configuration.cancelKey.code;
}

QString opacityText(double opacity) {
    // Rounding also absorbs binary fractions: 0.29 * 100 falls just under 29, and plain truncation
    // would show 28%.
    return QString::number(static_cast<long long>(std::round(opacity * 100))) + u'%';
}

QPointF miniatureIconOffset(Direction direction) {
    // The icon centres of the full wheel's design square, at the miniature's scale.
    constexpr double scale = 0.18;
    // Subtracting the centre first makes the result relative, so an icon 100 points from the
    // centre of the full wheel lands 18 points from the miniature's.
    return (WheelLayout::iconCenter(direction) - WheelLayout::center()) * scale;
}

QString activationDelayText(double seconds) {
    // Two decimals are kept even when they are zeros, so 0.2 reads "0.20 秒".
    return QString::asprintf("%.2f", seconds) + QStringLiteral(" 秒");
}

std::optional<std::uint16_t> cancelKeyForbiddenKeyCode(const Configuration& configuration) {
    // A chord that is switched off reserves nothing, so its key stays available for cancelling.
    if (!configuration.activationShortcutEnabled) {
        return std::nullopt;
    }
    const KeyChord chord = configuration.selectedActivationShortcut();
    // Presets such as Ctrl + Alt consist of modifiers alone and have no key to reserve.
    if (!chord.key) {
        return std::nullopt;
    }
    return chord.key->code;
}

} // namespace corvelle::PreferencesText
