#include "settings/FirstRunDraft.h"

#include "foundation/Json.h"
#include "keys/Shortcut.h"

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

void FirstRunDraft::toJson(Json::Writer& out) const {
    out.beginObject();
    hyperKey.toJson(out.key("hyperKey"));
    out.key("input").string(input.rawValue());
    shortcut.toJson(out.key("shortcut"));
    out.key("shortcutEnabled").boolean(shortcutEnabled);
    out.key("step").integer(step.rawValue());
    out.key("wheelStyle").string(wheelStyle.rawValue());
    out.endObject();
}

namespace {

template <class Enum> Enum knownCase(std::optional<Enum> parsed, std::string_view key) {
    if (!parsed) {
        Json::fail(key, "unknown value");
    }
    return *parsed;
}

} // namespace

FirstRunDraft FirstRunDraft::fromJson(const Json::Value& value) {
    const Json::Value& object = Json::toObject(value, "draft");
    const int step = Json::required(object, "step", Json::toInteger<int>);
    const QString input = Json::required(object, "input", Json::toString);
    const QString style = Json::required(object, "wheelStyle", Json::toString);
    return FirstRunDraft(knownCase(FirstRunStep::fromRawValue(step), "step"),
                         knownCase(FirstRunInput::fromRawValue(input), "input"),
                         knownCase(WheelStyle::fromRawValue(style), "wheelStyle"),
                         Json::required(object, "hyperKey", HyperKeyConfiguration::fromJson),
                         Json::required(object, "shortcut", KeyChord::fromJson),
                         Json::optional(object, "shortcutEnabled", Json::toBool).value_or(true));
}

QByteArray FirstRunDraft::encode() const {
    return Json::encode(*this);
}

FirstRunDraft FirstRunDraft::decode(const QByteArray& bytes) {
    return fromJson(Json::parseObject(bytes).root());
}

} // namespace corvelle
