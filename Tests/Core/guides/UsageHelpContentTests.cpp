/*
 * Checks the help texts that UsageHelpContent derives from a whole Configuration. Each case is a
 * small Setting, which content() spreads over a Configuration and passes to make() with a fixed
 * activation label and the layout() function. The first test covers the numbered steps and the
 * hint that replaces them when no activation key exists. The second covers cancelling, pausing,
 * launching and the double tap, where std::nullopt means that the keycap or notice is not shown at
 * all.
 */
#include "QtPrinters.h"
#include "guides/UsageHelpContent.h"
#include "keys/KeyCode.h"

#include <gtest/gtest.h>

using namespace corvelle;

namespace {

// A layout on which the key stored as "." types ";".
QString layout(const KeyInput& key) {
    // Compares codes and not labels, so the period key alone is renamed; other keys keep their
    // stored label. A keycap of ";" therefore shows that the label went through the layout and was
    // not taken from the configuration.
    return key.code == KeyInput::period().code ? QStringLiteral(";") : key.label;
}

// The defaults describe a running wheel opened by an ordinary chord. Cases use designated
// initializers to name only what differs, and C++ requires those names in the order of
// declaration, so moving a field here can stop the cases from compiling.
struct Setting {
    bool usesHyperKey = false;
    bool ordinaryChord = true;
    bool keyAndSpace = false;
    bool enabled = true;
    bool cancelByKey = true;
    bool hideFrontmost = true;
    bool doubleTap = true;
};

// usesHyperKey goes to two places: the configuration's enabled flag and the third argument of
// make(). The two agree in every case here. The source is right Option throughout, which the texts
// call 右 Alt.
UsageHelpContent content(const Setting& s) {
    Configuration configuration;
    configuration.hyperKey.enabled = s.usesHyperKey;
    configuration.hyperKey.source = HyperKeySource::rightOption();
    configuration.hyperKey.wheelTrigger =
        s.keyAndSpace ? HyperWheelTrigger::keyAndSpace : HyperWheelTrigger::key;
    configuration.hyperKey.doubleTapOriginalKey = s.doubleTap;
    configuration.activationShortcutEnabled = s.ordinaryChord;
    configuration.enabled = s.enabled;
    configuration.cancellationMode =
        s.cancelByKey ? CancellationMode::key : CancellationMode::oppositeDirection;
    configuration.hideFrontmost = s.hideFrontmost;
    // The label is handed over ready made, so the tests expect it back unchanged, whatever the
    // trigger and even when there is no activation key.
    return UsageHelpContent::make(configuration, QStringLiteral("右 Alt + 空格"), s.usesHyperKey, layout);
}

// Shared by the cases whose opening is not the hyper key followed by space. These texts name no
// key and refer to the label shown above them.
const QString waitForWheel = QStringLiteral("按住上方按键，等待轮盘出现。");
const QString releaseKey = QStringLiteral("松开呼出按键，执行选中的入口。");

} // namespace

TEST(UsageHelpContent, StepsFollowTheActivationKey) {
    struct Case {
        const char* name;
        Setting setting;
        bool hasKey;
        QString opening;
        QString release;
    };
    // The wording with the space tap needs both the keyAndSpace trigger and the hyper key in use.
    // The fourth case has the trigger alone and must get the general wording; the last has neither
    // chord nor hyper key.
    const Case cases[] = {
        {"hyper key and space",
         {.usesHyperKey = true, .ordinaryChord = false, .keyAndSpace = true},
         true,
         QStringLiteral("按住 右 Alt，轻按一次空格。"),
         QStringLiteral("松开 右 Alt，执行选中的入口。")},
        {"hyper key alone", {.usesHyperKey = true, .ordinaryChord = false}, true, waitForWheel, releaseKey},
        {"ordinary chord", {}, true, waitForWheel, releaseKey},
        {"the space trigger without the hyper key in use",
         {.keyAndSpace = true},
         true,
         waitForWheel,
         releaseKey},
        {"no activation key", {.ordinaryChord = false}, false, {}, {}},
    };
    for (const Case& c : cases) {
        const UsageHelpContent help = content(c.setting);
        EXPECT_EQ(help.hasActivationKey, c.hasKey) << c.name;
        EXPECT_EQ(help.activationLabel, QStringLiteral("右 Alt + 空格")) << c.name;
        // Without a key there are no steps to compare, only the hint, so the case ends here.
        if (!c.hasKey) {
            EXPECT_TRUE(help.steps.empty()) << c.name;
            EXPECT_EQ(help.noKeyHint,
                      QStringLiteral("请在偏好设置中启用超级键或设置呼出快捷键。也可从主页预览布局。"));
            continue;
        }
        EXPECT_EQ(help.noKeyHint, std::nullopt) << c.name;
        // Compared as a whole, so the numbers, the order and the texts must all match. The middle
        // step is the same for each activation key.
        const std::vector<UsageHelpStep> steps{
            {1, QStringLiteral("按住，呼出轮盘"), c.opening},
            {2, QStringLiteral("移动，选择入口"),
             QStringLiteral("移动鼠标或按 ↑ ↓ ← → 选择。相邻方向键可选斜角。")},
            {3, QStringLiteral("松开，执行入口"), c.release},
        };
        EXPECT_EQ(help.steps, steps) << c.name;
    }
}

TEST(UsageHelpContent, CancellationPauseLaunchAndDoubleTap) {
    struct Case {
        const char* name;
        Setting setting;
        std::optional<QString> cancelKeycap;
        QString cancellation;
        std::optional<QString> paused;
        QString launch;
        std::optional<QString> doubleTap;
    };
    const QString byKey =
        QStringLiteral("轮盘显示时，按上方按键或 Esc 关闭轮盘，不执行本次选择。也可右键或点击轮盘中心。");
    const QString byOpposite = QStringLiteral("按所选方向的反方向键放弃本次选择，例如选上后按 ↓。也可按 "
                                              "Esc、右键或点击轮盘中心，关闭轮盘，不执行本次选择。");
    const QString hides = QStringLiteral("轮盘会启动应用或将它切到前台。再次选择当前应用时，应用会隐藏。");
    const QString stays = QStringLiteral("轮盘会启动应用或将它切到前台。再次选择当前应用时，窗口保持不变。");
    const QString paused = QStringLiteral("轮盘已暂停，可从主页或菜单栏恢复。");
    const QString doubleTap = QStringLiteral("连按两下 右 Alt，触发按键原功能。");
    // content() sets no cancel key, so the ";" comes from the configuration's default key by way
    // of layout(). In the opposite direction mode no keycap is expected. The last three cases show
    // that the double tap notice needs both its own setting and the hyper key in use: either one
    // alone gives std::nullopt.
    const Case cases[] = {
        {"cancel key, named as the layout types it",
         {},
         QStringLiteral(";"),
         byKey,
         std::nullopt,
         hides,
         std::nullopt},
        {"opposite direction",
         {.cancelByKey = false},
         std::nullopt,
         byOpposite,
         std::nullopt,
         hides,
         std::nullopt},
        {"paused, windows stay",
         {.enabled = false, .hideFrontmost = false},
         QStringLiteral(";"),
         byKey,
         paused,
         stays,
         std::nullopt},
        {"double tap with the hyper key in use",
         {.usesHyperKey = true},
         QStringLiteral(";"),
         byKey,
         std::nullopt,
         hides,
         doubleTap},
        {"double tap off",
         {.usesHyperKey = true, .doubleTap = false},
         QStringLiteral(";"),
         byKey,
         std::nullopt,
         hides,
         std::nullopt},
        {"double tap without the hyper key in use",
         {.usesHyperKey = false, .doubleTap = true},
         QStringLiteral(";"),
         byKey,
         std::nullopt,
         hides,
         std::nullopt},
    };
    for (const Case& c : cases) {
        const UsageHelpContent help = content(c.setting);
        EXPECT_EQ(help.cancelKeycap, c.cancelKeycap) << c.name;
        EXPECT_EQ(help.cancellationExplanation, c.cancellation) << c.name;
        EXPECT_EQ(help.pausedNotice, c.paused) << c.name;
        EXPECT_EQ(help.launchBehaviour, c.launch) << c.name;
        EXPECT_EQ(help.doubleTapNotice, c.doubleTap) << c.name;
    }
}
