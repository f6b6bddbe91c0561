#include "settings/FirstRunDraft.h"

#include "foundation/Json.h"
#include "keys/Shortcut.h"

#include <QJsonDocument>

namespace corvelle {

FirstRunDraft::FirstRunDraft(FirstRunStep atStep, FirstRunInput chosenInput, WheelStyle style,
                             HyperKeyConfiguration hyperKeyChoices, KeyChord chord, bool chordEnabled)
    : step(atStep), input(chosenInput), wheelStyle(style), hyperKey(std::move(hyperKeyChoices)),
      shortcut(std::move(chord)), shortcutEnabled(chordEnabled) {}

FirstRunDraft::FirstRunDraft(const Configuration& configuration)
    : FirstRunDraft(FirstRunStep::style,
                    configuration.hyperKey.enabled ? FirstRunInput::superKey
                                                   : FirstRunInput::standardShortcut,
                    configuration.wheelStyle, configuration.hyperKey,
                    configuration.selectedActivationShortcut(), configuration.activationShortcutEnabled) {}

FirstRunDraft FirstRunDraft::recommended() {
    return FirstRunDraft(Configuration());
}

bool FirstRunDraft::isValid() const {
    return hyperKey.source.isValid() && shortcut.isValid();
}

Configuration FirstRunDraft::applying(const Configuration& configuration, bool enableHyperKey) const {
    Configuration result = configuration;
    result.wheelStyle = wheelStyle;
    result.hyperKey = hyperKey.validated();
    result.hyperKey.enabled = input == FirstRunInput::superKey && enableHyperKey;
    // Without the hyper key the ordinary chord is the only way to call the wheel.
    result.activationShortcutEnabled = result.hyperKey.enabled ? shortcutEnabled : true;

    result.customShortcut = shortcut;
    for (const Shortcut preset : Shortcut::allCases()) {
        if (preset.chord() == shortcut) {
            result.shortcut = preset;
            result.customShortcut.reset();
            break;
        }
    }
    result.hasCompletedOnboarding = true;
    return result.validated();
}

QJsonObject FirstRunDraft::toJson() const {
    return {
        {QStringLiteral("step"), step.rawValue()},
        {QStringLiteral("input"), input.rawValue()},
        {QStringLiteral("wheelStyle"), wheelStyle.rawValue()},
        {QStringLiteral("hyperKey"), hyperKey.toJson()},
        {QStringLiteral("shortcut"), shortcut.toJson()},
        {QStringLiteral("shortcutEnabled"), shortcutEnabled},
    };
}

namespace {

template <class Enum> Enum knownCase(std::optional<Enum> parsed, QStringView key) {
    if (!parsed) {
        Json::fail(key, u"unknown value");
    }
    return *parsed;
}

} // namespace

FirstRunDraft FirstRunDraft::fromJson(const QJsonValue& value) {
    const QJsonObject object = Json::toObject(value, u"draft");
    const int step = Json::required(object, u"step", Json::toInteger<int>);
    const QString input = Json::required(object, u"input", Json::toString);
    const QString style = Json::required(object, u"wheelStyle", Json::toString);
    return FirstRunDraft(
        knownCase(FirstRunStep::fromRawValue(step), u"step"),
        knownCase(FirstRunInput::fromRawValue(input), u"input"),
        knownCase(WheelStyle::fromRawValue(style), u"wheelStyle"),
        Json::required(object, u"hyperKey",
                       [](const QJsonValue& v, QStringView) { return HyperKeyConfiguration::fromJson(v); }),
        Json::required(object, u"shortcut",
                       [](const QJsonValue& v, QStringView) { return KeyChord::fromJson(v); }),
        Json::optional(object, u"shortcutEnabled", Json::toBool).value_or(true));
}

QByteArray FirstRunDraft::encode() const {
    return QJsonDocument(toJson()).toJson(QJsonDocument::Compact);
}

FirstRunDraft FirstRunDraft::decode(const QByteArray& bytes) {
    return fromJson(Json::parseObject(bytes));
}

} // namespace corvelle
