/*
 * Assembles the guide's variable texts from the hyper-key settings, the review flag and the
 * system's major version. make fills one value from its arguments alone and takes the keycap
 * symbol and the pane name from the lookups further down. The authorization title and the recheck
 * message are separate calls that depend only on the permission state, so they can change without
 * rebuilding the rest.
 */
#include "guides/SuperKeyGuideContent.h"

#include "keys/KeyCode.h"

namespace corvelle {

SuperKeyGuideContent SuperKeyGuideContent::make(const HyperKeyConfiguration& hyperKey, bool reviewOnly,
                                                int systemMajorVersion) {
    const QString label = hyperKey.source.displayLabel();
    SuperKeyGuideContent content;
    if (reviewOnly) {
        content.introductionTitle = QStringLiteral("超级键使用引导");
        content.introductionBody = QStringLiteral("按当前设置了解超级键。\n查看或关闭不会更改配置。");
    } else {
        content.introductionTitle = QStringLiteral("开启超级键");
        content.introductionBody =
            QStringLiteral("用 ") + label + QStringLiteral(" 代替复杂组合。\n减少快捷键冲突，操作更顺手。");
    }
    content.keycapSymbol = sourceSymbol(hyperKey.source.code);
    // Only the keycap uses this fixed lower-case name for Caps Lock; the sentences keep the
    // source's display label.
    content.keycapName = hyperKey.source.isCapsLock() ? QStringLiteral("caps lock") : label;
    content.paneName = paneNameFor(systemMajorVersion);
    // Reads paneName, so the pane has to be chosen before this line.
    content.miniatureLabel = QStringLiteral("系统授权列表局部示意：在") + content.paneName +
                             QStringLiteral("中开启 Corvelle 右侧的开关");
    content.keyFunctionTopic = label + QStringLiteral(" 原来的功能怎么办？");
    content.triggerParagraph =
        hyperKey.wheelTrigger == HyperWheelTrigger::keyAndSpace
            ? QStringLiteral("按住 ") + label + QStringLiteral("，轻按空格呼出轮盘，选择后松开超级键执行。")
            : QStringLiteral("按住 ") + label + QStringLiteral(" 呼出轮盘，鼠标或方向键选择，松开即可执行。");
    // The paragraph describes the double tap only when it is on; otherwise it tells the user how
    // to turn it on or stop the hyper key.
    content.keyFunctionParagraph =
        hyperKey.doubleTapOriginalKey
            ? QStringLiteral("连按两下 ") + label +
                  QStringLiteral("，可触发这个按键原本的功能；具体作用由系统处理。")
            : QStringLiteral(
                  "需要按键原本的功能时，可开启“连按两下，触发按键原功能”，或从菜单栏停用超级键。");
    return content;
}

QString SuperKeyGuideContent::sourceSymbol(std::uint16_t code) {
    switch (code) {
    case KeyCode::rightCommand:
        return QStringLiteral("command");
    case KeyCode::capsLock:
        return QStringLiteral("capslock");
    case KeyCode::rightOption:
        return QStringLiteral("option");
    case KeyCode::rightControl:
        return QStringLiteral("control");
    // Any other code, even one that is not a valid source, still gets a symbol.
    default:
        return QStringLiteral("keyboard");
    }
}

QString SuperKeyGuideContent::paneNameFor(int systemMajorVersion) {
    // The comparison is strict: version 26 still gets the second name, 27 the first.
    return systemMajorVersion > 26 ? QStringLiteral("设备控制和数据访问") : QStringLiteral("辅助功能");
}

QString SuperKeyGuideContent::authorizationTitle(bool permissionGranted) {
    return permissionGranted ? QStringLiteral("系统授权已完成") : QStringLiteral("超级键需要系统授权");
}

QString SuperKeyGuideContent::recheckResult(bool permissionGranted) {
    return permissionGranted ? QStringLiteral("已检测到授权。返回后即可开启超级键。")
                             : QStringLiteral("尚未检测到当前应用的授权。请确认系统设置中已开启 Corvelle。");
}

} // namespace corvelle
