/*
 * Checks the texts the main window derives from a configuration and an activation status: the hint
 * line, its tool tip, and the run/pause label with its dot. A table row holds a Situation of plain
 * flags, which configuration() and status() turn into the two arguments, so a row names just what
 * differs from the defaults. Expected texts are compared in full, which makes the separators and
 * the wording part of the contract.
 */
#include "QtPrinters.h"
#include "keys/KeyCode.h"
#include "mainwindow/MainWindowText.h"

#include <gtest/gtest.h>

using namespace corvelle;

namespace {

// A layout on which the key stored as Q types "A", as on AZERTY; every other key keeps its label.
QString azerty(const KeyInput& key) {
    // The comparison is on the key code, so a stored label "Q" does not matter: Control with Q
    // comes out as "Ctrl A" in the hint.
    return key.code == KeyCode::q ? QStringLiteral("A") : key.label;
}

// The defaults stand for an enabled wheel called by the ordinary chord alone, which is row 9 of
// the hint table. Designated initializers must follow the declaration order, so moving a member
// here breaks the rows that set it.
struct Situation {
    bool enabled = true;
    bool hyperKeyEnabled = false;
    bool keyAndSpace = false;
    bool ordinaryChord = true;
    // When set, this chord is named in the fallback hint instead of the activationLabel that
    // status() supplies.
    std::optional<KeyChord> custom = std::nullopt;
    bool issue = false;
    bool active = false;
    bool needsPermission = false;
};

Configuration configuration(const Situation& s) {
    Configuration configuration;
    configuration.enabled = s.enabled;
    configuration.hyperKey.enabled = s.hyperKeyEnabled;
    // Fixed for all rows; the hints name this source as "右 Super".
    configuration.hyperKey.source = HyperKeySource::rightCommand();
    configuration.hyperKey.wheelTrigger =
        s.keyAndSpace ? HyperWheelTrigger::keyAndSpace : HyperWheelTrigger::key;
    configuration.activationShortcutEnabled = s.ordinaryChord;
    configuration.customShortcut = s.custom;
    return configuration;
}

// Both strings are constant whatever the flags say. The status text reads "running" even when
// active is false, so a tool tip showing it proves the text was passed through and not rebuilt
// from the flags.
ActivationStatus status(const Situation& s) {
    return {.hasShortcutIssue = s.issue,
            .hyperKeyIsActive = s.active,
            .hyperKeyNeedsPermission = s.needsPermission,
            .hyperKeyStatus = QStringLiteral("超级键运行中"),
            .activationLabel = QStringLiteral("Ctrl Alt Super Space")};
}

} // namespace

// The number that opens a row's name is the rule expected to win. Several rows satisfy more than
// one rule: "1 before pause" is paused and in conflict, and the conflict text must come out.
TEST(MainWindowText, StatusLineTakesTheFirstMatchingRow) {
    const KeyChord controlQ{ShortcutModifiers::control(), KeyInput{KeyCode::q, QStringLiteral("Q")}};
    // A chord without a key; its hint must end after the modifiers, as "Shift Super".
    const KeyChord shiftAlone{ShortcutModifiers::shift() | ShortcutModifiers::command(), std::nullopt};
    struct Case {
        const char* row;
        Situation situation;
        QString hint;
    };
    const Case cases[] = {
        {"1 conflict, hyper key running",
         {.issue = true, .active = true},
         QStringLiteral("备用快捷键冲突 · 请在偏好设置中更换")},
        {"1 before pause",
         {.enabled = false, .hyperKeyEnabled = true, .issue = true, .active = true},
         QStringLiteral("备用快捷键冲突 · 请在偏好设置中更换")},
        {"2 conflict",
         {.enabled = false, .issue = true},
         QStringLiteral("呼出快捷键冲突 · 请在偏好设置中更换")},
        {"3 paused with the hyper key",
         {.enabled = false, .hyperKeyEnabled = true, .active = true},
         QStringLiteral("超级键 右 Super · 轮盘已暂停")},
        {"4 paused", {.enabled = false}, QStringLiteral("轮盘已暂停")},
        {"5 hyper key and space",
         {.hyperKeyEnabled = true, .keyAndSpace = true, .active = true},
         QStringLiteral("按住超级键 右 Super，轻按空格 · 选择后松开")},
        {"6 hyper key",
         {.hyperKeyEnabled = true, .active = true},
         QStringLiteral("按住超级键 右 Super · 选择后松开")},
        {"7 waiting for permission, preset fallback",
         {.hyperKeyEnabled = true, .needsPermission = true},
         QStringLiteral("超级键待授权 · 备用快捷键 Ctrl Alt Super Space")},
        {"7 unavailable, custom fallback relabelled",
         {.hyperKeyEnabled = true, .custom = controlQ},
         QStringLiteral("超级键暂不可用 · 备用快捷键 Ctrl A")},
        {"7 fallback without a key",
         {.hyperKeyEnabled = true, .custom = shiftAlone},
         QStringLiteral("超级键暂不可用 · 备用快捷键 Shift Super")},
        {"7 no fallback",
         {.hyperKeyEnabled = true, .ordinaryChord = false, .needsPermission = true},
         QStringLiteral("超级键待授权 · 未设置备用快捷键")},
        {"8 nothing calls the wheel",
         {.ordinaryChord = false},
         QStringLiteral("未设置呼出快捷键 · 可在偏好设置中选择")},
        {"9 the ordinary chord", {}, QStringLiteral("按住 Ctrl Alt Super Space · 选择后松开")},
        {"9 the key-and-space trigger needs the running hyper key",
         {.keyAndSpace = true},
         QStringLiteral("按住 Ctrl Alt Super Space · 选择后松开")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MainWindowText::activationHint(configuration(c.situation), status(c.situation), azerty),
                  c.hint)
            << c.row;
    }
}

// The tool tip depends on the configured switch and not on whether the key is active: the third
// row is active but switched off and expects no text.
TEST(MainWindowText, StatusToolTipIsTheHyperKeyStatusWhileTheHyperKeyIsOn) {
    const struct {
        Situation situation;
        QString tip;
    } cases[] = {
        {{.hyperKeyEnabled = true}, QStringLiteral("超级键运行中")},
        {{.hyperKeyEnabled = true, .active = true}, QStringLiteral("超级键运行中")},
        {{.hyperKeyEnabled = false, .active = true}, QString()},
        {{}, QString()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MainWindowText::statusToolTip(configuration(c.situation), status(c.situation)), c.tip);
    }
}

// Pause outranks a conflict here, the reverse of the hint line. A conflict also stays out of the
// label while the hyper key is active. The flag after the text is the dot, which is off in the
// paused row alone; a conflict leaves it on.
TEST(MainWindowText, RunPauseLabelAndDot) {
    const struct {
        const char* row;
        Situation situation;
        RunPauseLabel label;
    } cases[] = {
        {"paused, even with a conflict",
         {.enabled = false, .issue = true},
         {QStringLiteral("已暂停"), false}},
        {"running", {}, {QStringLiteral("已启用"), true}},
        {"conflict of the fallback while the hyper key runs",
         {.hyperKeyEnabled = true, .issue = true, .active = true},
         {QStringLiteral("已启用"), true}},
        {"conflict", {.issue = true}, {QStringLiteral("快捷键冲突"), true}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MainWindowText::runPauseLabel(configuration(c.situation), status(c.situation)), c.label)
            << c.row;
    }
}
