/*
 * Derives the usage-help texts from the configuration and from which input calls the wheel now.
 * The activation state decides between the three steps and the hint, while the cancellation,
 * launch and double-tap texts are chosen independently of that branch. Optional members stay empty
 * when their case does not apply, so a fresh value is filled on every call.
 */
#include "guides/UsageHelpContent.h"

namespace corvelle {

UsageHelpContent UsageHelpContent::make(const Configuration& configuration, const QString& activationLabel,
                                        bool usesHyperKey, const KeyLabeler& labeler) {
    const QString source = configuration.hyperKey.source.displayLabel();
    // A stored keyAndSpace choice counts only while the hyper key calls the wheel; with another
    // shortcut the steps must not mention the space key.
    const bool keyAndSpace =
        usesHyperKey && configuration.hyperKey.wheelTrigger == HyperWheelTrigger::keyAndSpace;

    UsageHelpContent content;
    // Either input is enough, so the steps also appear when the ordinary shortcut is disabled but
    // the hyper key is in use.
    content.hasActivationKey = usesHyperKey || configuration.activationShortcutEnabled;
    content.activationLabel = activationLabel;
    if (!configuration.enabled) {
        content.pausedNotice = QStringLiteral("轮盘已暂停，可从主页或菜单栏恢复。");
    }
    if (content.hasActivationKey) {
        content.steps = {
            {1, QStringLiteral("按住，呼出轮盘"),
             keyAndSpace ? QStringLiteral("按住 ") + source + QStringLiteral("，轻按一次空格。")
                         : QStringLiteral("按住上方按键，等待轮盘出现。")},
            {2, QStringLiteral("移动，选择入口"),
             QStringLiteral("移动鼠标或按 ↑ ↓ ← → 选择。相邻方向键可选斜角。")},
            {3, QStringLiteral("松开，执行入口"),
             keyAndSpace ? QStringLiteral("松开 ") + source + QStringLiteral("，执行选中的入口。")
                         : QStringLiteral("松开呼出按键，执行选中的入口。")},
        };
    } else {
        content.noKeyHint = QStringLiteral("请在偏好设置中启用超级键或设置呼出快捷键。也可从主页预览布局。");
    }
    if (configuration.cancellationMode == CancellationMode::key) {
        // The label is looked up only in the key mode; in the other mode the stored cancel key has
        // no effect on the text.
        content.cancelKeycap = labeler(configuration.cancelKey);
        content.cancellationExplanation =
            QStringLiteral("轮盘显示时，按上方按键或 Esc 关闭轮盘，不执行本次选择。也可右键或点击轮盘中心。");
    } else {
        content.cancellationExplanation =
            QStringLiteral("按所选方向的反方向键放弃本次选择，例如选上后按 ↓。也可按 "
                           "Esc、右键或点击轮盘中心，关闭轮盘，不执行本次选择。");
    }
    content.launchBehaviour =
        QStringLiteral("轮盘会启动应用或将它切到前台。再次选择当前应用时，") +
        (configuration.hideFrontmost ? QStringLiteral("应用会隐藏") : QStringLiteral("窗口保持不变")) +
        QStringLiteral("。");
    // Checks usesHyperKey as well, because the double-tap setting can be on while the hyper key is
    // not in use.
    if (usesHyperKey && configuration.hyperKey.doubleTapOriginalKey) {
        content.doubleTapNotice = QStringLiteral("连按两下 ") + source + QStringLiteral("，触发按键原功能。");
    }
    return content;
}

} // namespace corvelle
