#include "QtPrinters.h"
#include "foundation/Json.h"
#include "keys/KeyCode.h"
#include "settings/FirstRunDraft.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <functional>

using namespace corvelle;

namespace {

KeyChord chord(std::uint8_t modifiers, std::optional<KeyInput> key = std::nullopt) {
    return {ShortcutModifiers{modifiers}, std::move(key)};
}

const KeyChord optionCommand = Shortcut(Shortcut::optionCommand).chord();

FirstRunDraft draft(FirstRunInput input, bool shortcutEnabled, KeyChord shortcut = optionCommand) {
    return FirstRunDraft(FirstRunStep::keyboard, input, WheelStyle::orbit, HyperKeyConfiguration(),
                         std::move(shortcut), shortcutEnabled);
}

// The recommended draft as the document describes it.
constexpr const char* recommendedDocument = R"({"step": 0, "input": "superKey", "wheelStyle": "compass",
    "hyperKey": {"enabled": true, "source": {"code": 57, "label": "Caps Lock"}, "includesShift": true,
                 "wheelTrigger": "key", "doubleTapOriginalKey": true},
    "shortcut": {"modifiers": 11, "key": {"code": 49, "label": "Space"}}, "shortcutEnabled": true})";

} // namespace

TEST(FirstRunDraft, BuiltFromAConfiguration) {
    Configuration config;
    config.shortcut = Shortcut::optionCommand;
    config.wheelStyle = WheelStyle::paper;
    config.activationShortcutEnabled = false;
    const FirstRunDraft fromHyper(config);
    EXPECT_EQ(fromHyper.step, FirstRunStep::style);
    EXPECT_EQ(fromHyper.input, FirstRunInput::superKey);
    EXPECT_EQ(fromHyper.shortcut, optionCommand);
    EXPECT_EQ(fromHyper.wheelStyle, WheelStyle::paper);
    EXPECT_EQ(fromHyper.hyperKey, config.hyperKey);
    EXPECT_FALSE(fromHyper.shortcutEnabled);

    config.activationShortcutEnabled = true;
    const Configuration applied = FirstRunDraft(config).applying(config, false);
    EXPECT_FALSE(applied.hyperKey.enabled);
    EXPECT_TRUE(applied.activationShortcutEnabled);
    EXPECT_EQ(applied.shortcut, Shortcut::optionCommand);
    EXPECT_FALSE(applied.customShortcut);

    config.hyperKey.enabled = false;
    config.customShortcut = chord(5, KeyInput{KeyCode::f5, QStringLiteral("F5")});
    const FirstRunDraft fromChord(config);
    EXPECT_EQ(fromChord.input, FirstRunInput::standardShortcut);
    EXPECT_EQ(fromChord.shortcut, *config.customShortcut);
    EXPECT_FALSE(fromChord.hyperKey.enabled) << "the hyper-key settings are carried unchanged";
}

TEST(FirstRunDraft, ApplyingWithAndWithoutTheHyperKey) {
    struct Case {
        FirstRunInput input;
        bool draftHyperEnabled;
        bool shortcutEnabled;
        bool enableHyperKey;
        bool hyperEnabled;
        bool activationEnabled;
    };
    const Case cases[] = {
        {FirstRunInput::superKey, true, false, true, true, false},
        {FirstRunInput::superKey, true, false, false, false, true},
        {FirstRunInput::superKey, false, true, true, true, true},
        {FirstRunInput::standardShortcut, true, false, true, false, true},
        {FirstRunInput::standardShortcut, true, true, false, false, true},
    };
    for (const Case& c : cases) {
        FirstRunDraft d = draft(c.input, c.shortcutEnabled);
        d.hyperKey.enabled = c.draftHyperEnabled;
        d.hyperKey.includesShift = false;
        d.hyperKey.doubleTapOriginalKey = false;
        Configuration before;
        before.hasCompletedOnboarding = false;
        before.hyperKey.enabled = !c.hyperEnabled;
        const Configuration after = d.applying(before, c.enableHyperKey);
        const auto row = ::testing::Message() << c.input.rawValue().toStdString() << " "
                                              << c.draftHyperEnabled << c.shortcutEnabled << c.enableHyperKey;
        EXPECT_EQ(after.hyperKey.enabled, c.hyperEnabled) << row;
        EXPECT_EQ(after.activationShortcutEnabled, c.activationEnabled) << row;
        EXPECT_FALSE(after.hyperKey.includesShift) << row;
        EXPECT_FALSE(after.hyperKey.doubleTapOriginalKey) << row;
        EXPECT_EQ(after.wheelStyle, WheelStyle::orbit) << row;
        EXPECT_TRUE(after.hasCompletedOnboarding) << row;
    }
}

TEST(FirstRunDraft, PresetMatching) {
    struct Case {
        const char* what;
        KeyChord shortcut;
        Shortcut expectedPreset;
        std::optional<KeyChord> expectedCustom;
    };
    const KeyChord controlShiftF5 = chord(5, KeyInput{KeyCode::f5, QStringLiteral("F5")});
    const KeyChord spaceInChinese = chord(11, KeyInput{KeyCode::space, QStringLiteral("空格")});
    const Case cases[] = {
        {"the Space preset", Shortcut(Shortcut::controlOptionCommandSpace).chord(),
         Shortcut::controlOptionCommandSpace, std::nullopt},
        {"a keyless preset", chord(5), Shortcut::controlShift, std::nullopt},
        {"Space with another label stays custom", spaceInChinese, Shortcut::commandShift, spaceInChinese},
        {"no preset", controlShiftF5, Shortcut::commandShift, controlShiftF5},
    };
    for (const Case& c : cases) {
        Configuration before;
        before.shortcut = Shortcut::commandShift;
        before.customShortcut = chord(9, KeyInput{KeyCode::k, QStringLiteral("K")});
        const Configuration after =
            draft(FirstRunInput::standardShortcut, true, c.shortcut).applying(before, false);
        EXPECT_EQ(after.shortcut, c.expectedPreset) << c.what;
        EXPECT_EQ(after.customShortcut, c.expectedCustom) << c.what;
    }
}

TEST(FirstRunDraft, ApplyingRepairsAndKeepsTheRest) {
    FirstRunDraft d = draft(FirstRunInput::superKey, true);
    d.hyperKey.source = HyperKeySource{KeyCode::f19, QString()};
    EXPECT_FALSE(d.isValid());

    Configuration before;
    before.slots[2] = LaunchItem{QStringLiteral("Docs"), QStringLiteral("~/Docs"), LaunchItem::Kind::folder};
    before.activationDelay = 5;
    before.appearance = AppearanceMode::dark;
    const Configuration after = d.applying(before, true);
    EXPECT_EQ(after.hyperKey.source, HyperKeySource::capsLock());
    EXPECT_EQ(after.slots, before.slots);
    EXPECT_EQ(after.appearance, AppearanceMode::dark);
    EXPECT_EQ(after.activationDelay, 0.6) << "the result is validated";
    EXPECT_EQ(after.validated(), after);
}

TEST(FirstRunDraft, Validity) {
    struct Case {
        const char* what;
        std::function<void(FirstRunDraft&)> change;
        bool valid;
    };
    const Case cases[] = {
        {"recommended", [](FirstRunDraft&) {}, true},
        {"fallback chord switched off", [](FirstRunDraft& d) { d.shortcutEnabled = false; }, true},
        {"ordinary input", [](FirstRunDraft& d) { d.input = FirstRunInput::standardShortcut; }, true},
        {"reserved source",
         [](FirstRunDraft& d) {
             d.hyperKey.source = HyperKeySource{KeyCode::tab, QStringLiteral("Tab")};
         },
         false},
        {"chord without modifiers", [](FirstRunDraft& d) { d.shortcut = chord(0); }, false},
        {"switched-off chord on Escape",
         [](FirstRunDraft& d) {
             d.shortcutEnabled = false;
             d.shortcut = chord(1, KeyInput{KeyCode::escape, QStringLiteral("Esc")});
         },
         false},
    };
    for (const Case& c : cases) {
        FirstRunDraft d = FirstRunDraft::recommended();
        c.change(d);
        EXPECT_EQ(d.isValid(), c.valid) << c.what;
    }
}

TEST(FirstRunDraftDocument, RecommendedDraftAndRoundTrip) {
    EXPECT_EQ(FirstRunDraft::decode(recommendedDocument), FirstRunDraft::recommended());

    FirstRunDraft d =
        draft(FirstRunInput::standardShortcut, false, chord(5, KeyInput{KeyCode::f5, QStringLiteral("F5")}));
    d.step = FirstRunStep::permission;
    d.hyperKey.wheelTrigger = HyperWheelTrigger::keyAndSpace;
    const QByteArray bytes = d.encode();
    EXPECT_EQ(FirstRunDraft::decode(bytes), d);
    EXPECT_FALSE(bytes.contains('\n'));
    const QList<QByteArray> order = {"\"hyperKey\"",        "\"input\"", "\"shortcut\"",
                                     "\"shortcutEnabled\"", "\"step\"",  "\"wheelStyle\""};
    for (qsizetype i = 1; i < order.size(); ++i) {
        EXPECT_LT(bytes.indexOf(order[i - 1]), bytes.indexOf(order[i])) << bytes.toStdString();
    }
}

TEST(FirstRunDraftDocument, LenientAndRefusedDocuments) {
    QJsonObject base = QJsonDocument::fromJson(recommendedDocument).object();
    base.insert(QStringLiteral("shortcutEnabled"), false);
    base.insert(QStringLiteral("hyperKey"), QJsonObject{{QStringLiteral("includesShift"), false}});
    base.insert(QStringLiteral("unknown"), 1);
    auto decode = [](const QJsonObject& object) {
        return FirstRunDraft::decode(QJsonDocument(object).toJson());
    };
    const FirstRunDraft lenient = decode(base);
    EXPECT_FALSE(lenient.shortcutEnabled);
    EXPECT_FALSE(lenient.hyperKey.includesShift);
    EXPECT_TRUE(lenient.hyperKey.enabled) << "the nested object takes its own defaults";

    for (const QJsonValue& missing : {QJsonValue(QJsonValue::Undefined), QJsonValue()}) {
        QJsonObject object = base;
        object.remove(QStringLiteral("shortcutEnabled"));
        if (missing.isNull()) {
            object.insert(QStringLiteral("shortcutEnabled"), missing);
        }
        EXPECT_TRUE(decode(object).shortcutEnabled);
    }

    struct Case {
        const char* member;
        QJsonValue value;
    };
    const Case refused[] = {
        {"step", 3},
        {"step", -1},
        {"step", 0.5},
        {"step", QStringLiteral("0")},
        {"step", QJsonValue()},
        {"step", QJsonValue(QJsonValue::Undefined)},
        {"input", QStringLiteral("hyperKey")},
        {"input", QJsonValue(QJsonValue::Undefined)},
        {"wheelStyle", QStringLiteral("Compass")},
        {"wheelStyle", QJsonValue(QJsonValue::Undefined)},
        {"hyperKey", QJsonValue()},
        {"hyperKey", QJsonValue(QJsonValue::Undefined)},
        {"hyperKey", QJsonObject{{QStringLiteral("enabled"), 1}}},
        {"shortcut", QJsonObject{}},
        {"shortcut", QJsonValue(QJsonValue::Undefined)},
        {"shortcutEnabled", QStringLiteral("true")},
    };
    for (const Case& c : refused) {
        QJsonObject object = base;
        object.remove(QString::fromUtf8(c.member));
        if (!c.value.isUndefined()) {
            object.insert(QString::fromUtf8(c.member), c.value);
        }
        EXPECT_THROW(decode(object), DecodingError)
            << c.member << " "
            << QJsonDocument(QJsonObject{{"v", c.value}}).toJson(QJsonDocument::Compact).toStdString();
    }
    EXPECT_THROW(FirstRunDraft::decode("[]"), DecodingError);
}

TEST(FirstRunStep, RawValues) {
    for (const qint64 raw : {-1, 3, 256}) {
        EXPECT_EQ(FirstRunStep::fromRawValue(raw), std::nullopt) << raw;
    }
    for (const FirstRunStep step : FirstRunStep::allCases()) {
        EXPECT_EQ(FirstRunStep::fromRawValue(step.rawValue()), step);
    }
    EXPECT_EQ(FirstRunInput::fromRawValue(u"standardShortcut"),
              FirstRunInput(FirstRunInput::standardShortcut));
    EXPECT_EQ(FirstRunInput::fromRawValue(u"SuperKey"), std::nullopt);
}
