/*
 * Checks the wording of the preferences window: the activation and cancellation summaries, the
 * chord card and picker, the number formats, the offsets of the miniature icons, the keys that the
 * chord and the cancel key forbid each other, and which sheet shows next. Most tests turn a small
 * Situation into a Configuration and compare complete strings. Whether the hyper key is running is
 * passed to the text methods as a separate argument, since it is not part of the Configuration.
 */
#include "KeyPrinters.h"
#include "QtPrinters.h"
#include "keys/KeyCode.h"
#include "preferences/PreferencesPresentation.h"
#include "preferences/PreferencesText.h"
#include "preferences/ShortcutChoice.h"

#include <gtest/gtest.h>

using namespace corvelle;

namespace {

// A layout on which the key stored as Q types "A", as on AZERTY; every other key keeps its label.
QString azerty(const KeyInput& key) {
    // Matching on the code leaves the stored label out of it, so controlQ must be shown with "A"
    // wherever this function is passed.
    return key.code == KeyCode::q ? QStringLiteral("A") : key.label;
}

// Stored with the label "Q" and shown as "A" through azerty(), which tells a translated name from
// a stored one.
const KeyChord controlQ{ShortcutModifiers::control(), KeyInput{KeyCode::q, QStringLiteral("Q")}};

// The defaults describe a wheel called by the preset chord alone, with the hyper key off.
struct Situation {
    bool hyperKeyEnabled = false;
    // Not copied into the Configuration; the tests hand it to the text methods directly.
    bool active = false;
    bool keyAndSpace = false;
    bool ordinaryChord = true;
    std::optional<KeyChord> custom = std::nullopt;
    Shortcut preset = Shortcut::controlOptionCommandSpace;
};

// The hyper key source is left at its default, which the summaries name as Caps Lock.
Configuration configuration(const Situation& s) {
    Configuration configuration;
    configuration.hyperKey.enabled = s.hyperKeyEnabled;
    configuration.hyperKey.wheelTrigger =
        s.keyAndSpace ? HyperWheelTrigger::keyAndSpace : HyperWheelTrigger::key;
    configuration.activationShortcutEnabled = s.ordinaryChord;
    configuration.customShortcut = s.custom;
    configuration.shortcut = s.preset;
    return configuration;
}

} // namespace

// A summary is the name of the calling keys, " · " and the instruction, except when nothing calls
// the wheel: then one complete sentence replaces both. The hyper key is named only while it runs.
// Enabled but not running with the Space trigger, it yields to the preset and to the plain hold
// instruction.
TEST(PreferencesText, ActivationSummaryAndInstruction) {
    struct Case {
        const char* name;
        Situation situation;
        QString instruction;
        QString summary;
    };
    const QString hold = QStringLiteral("按住呼出，松开执行所选操作");
    const Case cases[] = {
        {"hyper key running, held alone",
         {.hyperKeyEnabled = true, .active = true},
         hold,
         QStringLiteral("Caps Lock · ") + hold},
        {"hyper key running, with Space",
         {.hyperKeyEnabled = true, .active = true, .keyAndSpace = true},
         QStringLiteral("按住超级键，轻按空格呼出"),
         QStringLiteral("Caps Lock + 空格 · 按住超级键，轻按空格呼出")},
        {"the instruction asks for a running key",
         {.hyperKeyEnabled = true, .active = false, .keyAndSpace = true},
         hold,
         QStringLiteral("Ctrl + Alt + Super + 空格 · ") + hold},
        {"ordinary chord off, hyper key not running",
         {.hyperKeyEnabled = true, .ordinaryChord = false},
         hold,
         QStringLiteral("未设置呼出按键，点击本行选择一种方式")},
        {"a preset without a key",
         {.preset = Shortcut::controlShift},
         hold,
         QStringLiteral("Ctrl + Shift · ") + hold},
        {"the custom chord wins and names its key for the layout",
         {.custom = controlQ},
         hold,
         QStringLiteral("Ctrl + A · ") + hold},
    };
    for (const Case& c : cases) {
        const Configuration config = configuration(c.situation);
        EXPECT_EQ(PreferencesText::activationInstruction(config, c.situation.active), c.instruction)
            << c.name;
        EXPECT_EQ(PreferencesText::activationSummary(config, c.situation.active, azerty), c.summary)
            << c.name;
    }
}

// The default configuration cancels by key, on the full stop. In the opposite-direction mode the
// summary names the arrow instead, although a cancel key is still stored. Esc and returning to the
// centre appear in all three texts.
TEST(PreferencesText, CancellationSummaryNamesTheCancelKeyOrTheOppositeArrow) {
    Configuration byKey;
    EXPECT_EQ(PreferencesText::cancellationSummary(byKey),
              QStringLiteral("按 . 或 Esc 关闭轮盘，也可回到中心松键"));

    // A custom chord on the full stop takes it; the repaired configuration falls back to Delete.
    Configuration taken;
    // Control with the full stop uses the same key as the default cancel key, and that clash is
    // what validated() resolves before the summary is made.
    taken.customShortcut = KeyChord{ShortcutModifiers::control(), KeyInput::period()};
    EXPECT_EQ(PreferencesText::cancellationSummary(taken.validated()),
              QStringLiteral("按 ⌫ 或 Esc 关闭轮盘，也可回到中心松键"));

    Configuration opposite;
    opposite.cancellationMode = CancellationMode::oppositeDirection;
    EXPECT_EQ(PreferencesText::cancellationSummary(opposite),
              QStringLiteral("按反向方向键或 Esc 关闭轮盘，也可回到中心松键"));
}

// An entry counts once if it has an ordinary chord, a hyper chord or both. Of the three entries in
// the third row the middle one has neither, giving 2; the single entry with both gives 1. Entries
// without chords leave the same text as an empty list.
TEST(PreferencesText, ApplicationShortcutSummaryCountsEntriesWithAnyChord) {
    const LaunchItem application{QStringLiteral("Editor"), QStringLiteral("/apps/editor.desktop"),
                                 LaunchItem::Kind::application};
    // Has no modifier, which is allowed for a hyper chord. The third entry of the mixed row holds
    // this chord alone, so it counts through the hyper member.
    const KeyChord hyperOne{ShortcutModifiers::none(), KeyInput{KeyCode::one, QStringLiteral("1")}};
    struct Case {
        std::vector<ApplicationShortcut> entries;
        QString summary;
    };
    const Case cases[] = {
        {{}, QStringLiteral("直接打开或隐藏应用，无需先呼出轮盘")},
        {{ApplicationShortcut(application)}, QStringLiteral("直接打开或隐藏应用，无需先呼出轮盘")},
        {{ApplicationShortcut(application, controlQ), ApplicationShortcut(application),
          ApplicationShortcut(application, std::nullopt, hyperOne)},
         QStringLiteral("已设置 2 个应用 · 直接打开或隐藏")},
        {{ApplicationShortcut(application, controlQ, hyperOne)},
         QStringLiteral("已设置 1 个应用 · 直接打开或隐藏")},
    };
    for (const Case& c : cases) {
        Configuration config;
        config.applicationShortcuts = c.entries;
        EXPECT_EQ(PreferencesText::applicationShortcutSummary(config), c.summary);
    }
}

// The introduction and the warning each have two wordings, chosen by whether the hyper key runs.
// The row "off, hyper key running" sets active without enabling the key in the configuration, and
// the fallback wording must still appear, so the argument alone decides. A warning is expected
// only when the ordinary chord is off.
TEST(PreferencesText, OrdinaryChordCardTexts) {
    struct Case {
        const char* name;
        Situation situation;
        QString introduction;
        std::optional<QString> warning;
        QString toolTip;
        // Titles join the parts of a chord with spaces and tool tips join them with plus signs:
        // "Ctrl A" against "Ctrl + A".
        QString recorderTitle;
        // Empty unless a custom chord is recorded; with a preset the recorder shows its prompt and
        // no tool tip.
        std::optional<QString> recorderToolTip;
    };
    const QString sole = QStringLiteral("按住这组按键呼出轮盘，选择后松开即可执行。");
    const QString fallback =
        QStringLiteral("可作为备用呼出方式。超级键暂不可用时，仍可用这组按键；也可以选择“不设置”。");
    const Case cases[] = {
        {"the default preset",
         {},
         sole,
         std::nullopt,
         QStringLiteral("Ctrl + Alt + Super + 空格"),
         QStringLiteral("点击录入快捷键"),
         std::nullopt},
        {"off, hyper key not running",
         {.ordinaryChord = false},
         sole,
         QStringLiteral("尚未设置呼出按键。可选择上方的组合键，或开启超级键。"),
         QStringLiteral("选择呼出轮盘的组合键"),
         QStringLiteral("点击录入快捷键"),
         std::nullopt},
        {"off, hyper key running",
         {.active = true, .ordinaryChord = false},
         fallback,
         QStringLiteral("未设置备用快捷键。超级键不可用时，可从菜单栏打开设置。"),
         QStringLiteral("选择呼出轮盘的组合键"),
         QStringLiteral("点击录入快捷键"),
         std::nullopt},
        {"a custom chord, named for the layout",
         {.custom = controlQ},
         sole,
         std::nullopt,
         QStringLiteral("Ctrl + A"),
         QStringLiteral("Ctrl A"),
         QStringLiteral("当前按键：Ctrl + A。点击后按下新组合，全部松开完成；Esc 放弃录入。")},
    };
    for (const Case& c : cases) {
        const Configuration config = configuration(c.situation);
        EXPECT_EQ(PreferencesText::ordinaryShortcutIntroduction(c.situation.active), c.introduction)
            << c.name;
        EXPECT_EQ(PreferencesText::ordinaryShortcutWarning(config, c.situation.active), c.warning) << c.name;
        EXPECT_EQ(PreferencesText::chordPickerToolTip(config, azerty), c.toolTip) << c.name;
        EXPECT_EQ(PreferencesText::customRecorderTitle(config, azerty), c.recorderTitle) << c.name;
        EXPECT_EQ(PreferencesText::customRecorderToolTip(config, azerty), c.recorderToolTip) << c.name;
    }
    // The stored chord is only shown under the layout's name.
    EXPECT_EQ(configuration({.custom = controlQ}).customShortcut, controlQ);
}

// The list comparison covers the order too: no chord first, the five presets, custom last. Each
// item carries an identifier, a short label and a longer text with plus signs.
TEST(PreferencesText, ThePickerListsNoChordThePresetsByTheirDesktopNamesAndCustom) {
    const QList<ShortcutChoice::Item> expected{
        {"none", "不设置", "不设置"},
        {"controlOptionCommandSpace", "Ctrl Alt Super Space", "Ctrl + Alt + Super + 空格"},
        {"optionCommand", "Alt Super", "Alt + Super"},
        {"controlOption", "Ctrl Alt", "Ctrl + Alt"},
        {"controlShift", "Ctrl Shift", "Ctrl + Shift"},
        {"commandShift", "Shift Super", "Shift + Super"},
        {"custom", "自定义…", "自定义…"},
    };
    EXPECT_EQ(ShortcutChoice::items(azerty), expected);
}

// 0.625 is exact in binary, so it gives a true tie at 62.5 and must become 63; rounding half to
// even would give 62. 0.204 gives 20.4 and goes down to 20.
TEST(PreferencesText, OpacityPercentRoundsHalfWayAwayFromZero) {
    const std::pair<double, const char*> cases[] = {
        {0.8, "80%"}, {0.625, "63%"}, {0.2, "20%"}, {1.0, "100%"}, {0.555, "56%"}, {0.204, "20%"},
    };
    for (const auto& [opacity, text] : cases) {
        EXPECT_EQ(PreferencesText::opacityText(opacity), QString::fromUtf8(text)) << opacity;
    }
}

// The expected offsets are the full wheel's, scaled by 0.18: 170 along the direction, then 14
// upwards, with y growing downwards. North gives 0.18 × (-170 - 14) = -33.12 and south 0.18 × (170
// - 14) = 28.08. East and west keep the upward shift of 2.52.
TEST(PreferencesText, MiniatureIconsSitWhereTheFullWheelHasThem) {
    struct Case {
        Direction direction;
        QPointF offset;
    };
    const Case cases[] = {
        {Direction::north, {0, -33.12}},
        {Direction::east, {30.6, -2.52}},
        {Direction::south, {0, 28.08}},
        {Direction::northEast, {0.18 * 170 * std::sqrt(0.5), 0.18 * (-170 * std::sqrt(0.5) - 14)}},
        {Direction::west, {-30.6, -2.52}},
    };
    for (const Case& c : cases) {
        const QPointF offset = PreferencesText::miniatureIconOffset(c.direction);
        // The offsets come from floating-point products and, on the diagonal, a square root, so
        // they are compared within a tolerance and not for equality.
        EXPECT_NEAR(offset.x(), c.offset.x(), 1e-9) << c.direction.rawValue();
        EXPECT_NEAR(offset.y(), c.offset.y(), 1e-9) << c.direction.rawValue();
    }
}

// The trailing zero is kept, so 0.6 reads "0.60", and further digits are dropped to two places:
// 0.3449 reads "0.34".
TEST(PreferencesText, DelayTextAlwaysHasTwoDecimals) {
    const std::pair<double, const char*> cases[] = {
        {0.18, "0.18 秒"},
        {0.08, "0.08 秒"},
        {0.6, "0.60 秒"},
        {0.3449, "0.34 秒"},
    };
    for (const auto& [seconds, text] : cases) {
        EXPECT_EQ(PreferencesText::activationDelayText(seconds), QString::fromUtf8(text)) << seconds;
    }
}

// The first part asks which key the cancel key may not use: the key of the chord in force, if it
// has one. A custom chord replaces the preset completely, so custom modifiers alone forbid nothing
// even though the stored preset contains Space. Switching the chord off also frees its key.
TEST(PreferencesText, ForbiddenKeysKeepTheCancelKeyAndTheChordApart) {
    struct Case {
        const char* name;
        Situation situation;
        std::optional<std::uint16_t> cancelKeyForbids;
    };
    const Case cases[] = {
        {"the default preset holds Space", {}, KeyCode::space},
        {"a preset of modifiers alone", {.preset = Shortcut::optionCommand}, std::nullopt},
        {"the chord switched off", {.ordinaryChord = false}, std::nullopt},
        {"a custom chord with a key forbids that key, not Space", {.custom = controlQ}, KeyCode::q},
        {"a custom chord of modifiers alone",
         {.custom = KeyChord{ShortcutModifiers::control() | ShortcutModifiers::shift(), std::nullopt}},
         std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PreferencesText::cancelKeyForbiddenKeyCode(configuration(c.situation)), c.cancelKeyForbids)
            << c.name;
    }

    // The opposite question: the chord may not use the cancel key, but only while cancellation is
    // by key. In the opposite-direction mode the stored full stop is free again.
    Configuration byKey;
    EXPECT_EQ(PreferencesText::chordForbiddenKeyCode(byKey), KeyCode::period);
    byKey.cancellationMode = CancellationMode::oppositeDirection;
    EXPECT_EQ(PreferencesText::chordForbiddenKeyCode(byKey), std::nullopt);
}

// The guide and the reset confirmation both come before a waiting message. Once the alert is up it
// stays even if the guide is asked for, unlike the main window's alert, which gives way. A reset
// confirmation that is no longer wanted is followed by the message still waiting.
TEST(PreferencesPresentation, OneAtATimeTheGuideFirstAndTheOneOnScreenStays) {
    using P = PreferencesPresentation;
    struct Case {
        std::optional<P> current;
        PreferencesPresentationRequests requests;
        std::optional<P> next;
    };
    const Case cases[] = {
        {std::nullopt, {}, std::nullopt},
        {std::nullopt, {.hasMessage = true}, P::alert},
        {std::nullopt, {.showingHyperKeyAuthorization = true, .hasMessage = true}, P::hyperKeyGuide},
        {std::nullopt, {.confirmingReset = true, .hasMessage = true}, P::resetConfirmation},
        {P::alert, {.showingHyperKeyAuthorization = true, .hasMessage = true}, P::alert},
        {P::resetConfirmation, {.hasMessage = true}, P::alert},
        {P::hyperKeyGuide, {}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PreferencesPresentations::next(c.current, c.requests), c.next);
    }
}
