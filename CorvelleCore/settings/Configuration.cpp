/*
 * Repairs, queries and serialises the settings. fromJson() fills in defaults and derives hyper
 * chords for old entries but does not bring numbers into range; validated() does that on a copy,
 * in an order that matters, since the cancel key is chosen against the activation and hyper keys
 * settled before it. The issue functions test a chord against the current values and return a text
 * for the user, or nothing when the chord is free. The migration relies on the same reserved
 * check.
 */
#include "settings/Configuration.h"

#include "foundation/Json.h"
#include "keys/KeyCode.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace corvelle {

namespace {

// Clamping alone cannot bring NaN into a range, since comparisons with it are false, so non-finite
// values are caught first. For the dead zone, 10 becomes 20, 100 becomes 80 and infinity becomes
// the fallback 36.
double bounded(double value, double lowest, double highest, double fallback) {
    if (!std::isfinite(value)) {
        return fallback;
    }
    return std::clamp(value, lowest, highest);
}

// Takes a value and its key like the Json readers do, so that it can be passed to Json::optional()
// as one.
template <class Enum> Enum requiredCase(const Json::Value& value, std::string_view key) {
    const std::optional<Enum> parsed = Enum::fromRawValue(Json::toString(value, key));
    if (!parsed) {
        Json::fail(key, "unknown value");
    }
    return *parsed;
}

QString assignedMessage(QStringView prefix, const QString& name, QStringView suffix) {
    return prefix.toString() + name + suffix.toString();
}

} // namespace

Configuration Configuration::validated() const {
    Configuration result = *this;

    // Must run before the version is raised below, or the condition could never hold. A version 1
    // copy with false gets true once; from then on it carries version 3 and a later false is kept.
    if (result.schemaVersion < 2) {
        result.hideFrontmost = true;
    }
    result.schemaVersion = currentSchemaVersion;

    // Dropped before the selected chord is read below, so that the preset's key is reserved and
    // not that of an invalid chord.
    if (result.customShortcut && !result.customShortcut->isValid()) {
        result.customShortcut.reset();
    }

    result.hyperKey = result.hyperKey.validated();

    // Holds at most three codes: the activation key, the hyper key's source and Space. The search
    // in isReserved() ends at reservedCount, so the unused zeros are not mistaken for key code 0.
    std::array<std::uint16_t, 3> reserved{};
    std::size_t reservedCount = 0;
    if (result.activationShortcutEnabled) {
        if (const KeyChord selected = result.selectedActivationShortcut(); selected.key) {
            reserved[reservedCount++] = selected.key->code;
        }
    }
    if (result.hyperKey.enabled) {
        reserved[reservedCount++] = result.hyperKey.source.code;
        if (result.hyperKey.wheelTrigger == HyperWheelTrigger::keyAndSpace) {
            reserved[reservedCount++] = KeyCode::space;
        }
    }
    auto isReserved = [&](std::uint16_t code) {
        return std::find(reserved.begin(), reserved.begin() + reservedCount, code) !=
               reserved.begin() + reservedCount;
    };
    // Checked whatever the cancellation mode is, so the stored key is also usable once cancelling
    // by key is switched on.
    if (!result.cancelKey.isValid() || result.cancelKey.isArrow() || isReserved(result.cancelKey.code)) {
        // The hyper key can never be Delete or Tab, so at least one of these is always free.
        const std::array<KeyInput, 3> replacements{KeyInput::period(),
                                                   KeyInput{KeyCode::deleteKey, QStringLiteral("⌫")},
                                                   KeyInput{KeyCode::tab, QStringLiteral("⇥")}};
        // The first free candidate wins. If the activation chord and the cancel key both use
        // Period, Period is passed over and Delete is taken, unless that is reserved too.
        for (const KeyInput& replacement : replacements) {
            if (!isReserved(replacement.code)) {
                result.cancelKey = replacement;
                break;
            }
        }
    }

    // Pads a short list with empty slots and cuts a long one: ten stored slots lose their last
    // two.
    result.slots.resize(slotCount);

    std::vector<ApplicationShortcut> kept;
    kept.reserve(result.applicationShortcuts.size());
    for (ApplicationShortcut entry : result.applicationShortcuts) {
        if (entry.application.kind != LaunchItem::Kind::application || entry.application.target.isEmpty()) {
            continue;
        }
        // Only entries already kept are compared, so the first holder of an id retains it and
        // later ones get a new one. Skipped entries do not count.
        const bool duplicate = std::any_of(
            kept.begin(), kept.end(), [&](const ApplicationShortcut& other) { return other.id == entry.id; });
        if (duplicate) {
            entry.id = QUuid::createUuid();
        }
        // An unusable chord is cleared on its own; the entry stays, since having neither chord is
        // allowed. Clashes between entries are left to the issue functions.
        if (entry.shortcut && !entry.shortcut->isApplicationShortcut()) {
            entry.shortcut.reset();
        }
        if (entry.hyperShortcut && !entry.hyperShortcut->isHyperApplicationShortcut()) {
            entry.hyperShortcut.reset();
        }
        kept.push_back(std::move(entry));
    }
    result.applicationShortcuts = std::move(kept);

    result.activationDelay = bounded(result.activationDelay, 0.08, 0.6, defaultActivationDelay);
    result.deadZone = bounded(result.deadZone, 20, 80, defaultDeadZone);
    result.glassOpacity = bounded(result.glassOpacity, 0.2, 1, defaultGlassOpacity);
    return result;
}

std::optional<KeyChord> Configuration::activationShortcut() const {
    if (!activationShortcutEnabled) {
        return std::nullopt;
    }
    return selectedActivationShortcut();
}

KeyChord Configuration::selectedActivationShortcut() const {
    return customShortcut ? *customShortcut : shortcut.chord();
}

QString Configuration::activationLabel() const {
    // The hyper key's label wins when both ways of calling the wheel are on.
    if (hyperKey.enabled) {
        return hyperKey.triggerLabel();
    }
    if (!activationShortcutEnabled) {
        return QStringLiteral("未设置呼出快捷键");
    }
    return selectedActivationShortcut().symbols();
}

std::optional<QString> Configuration::applicationShortcutIssue(const KeyChord& chord, const QUuid& excluding,
                                                               const ApplicationName& applicationName) const {
    // Besides refusing the chord, this guarantees a key for the comparisons below, which
    // dereference it. The checks then run in a fixed order and the first clash decides the
    // message.
    if (!chord.isValid() || !chord.key) {
        return QStringLiteral("请使用修饰键加一个普通按键。");
    }
    // Chords clash when modifiers and key code both agree; the key's label plays no part. An
    // activation chord without a key cannot clash, as the chord tested here has one.
    if (const std::optional<KeyChord> activation = activationShortcut();
        activation && activation->key && activation->modifiers == chord.modifiers &&
        activation->key->code == chord.key->code) {
        return QStringLiteral("这组按键已用于呼出轮盘，请换一组。");
    }
    for (const ApplicationShortcut& entry : applicationShortcuts) {
        // Skipping the entry being edited lets it be given the chord it already has.
        if (entry.id == excluding || !entry.shortcut || !entry.shortcut->key) {
            continue;
        }
        if (entry.shortcut->modifiers == chord.modifiers && entry.shortcut->key->code == chord.key->code) {
            return assignedMessage(u"这组按键已分配给“", applicationName(entry.application),
                                   u"”，请换一组。");
        }
    }
    // Only the code is compared, so the hyper key's source is refused under any modifiers.
    if (hyperKey.enabled && chord.key->code == hyperKey.source.code) {
        return QStringLiteral("这个按键已作为超级键使用，请换一个。");
    }
    return std::nullopt;
}

std::optional<QString> Configuration::hyperApplicationShortcutReservedIssue(const KeyChord& chord) const {
    // The key is dereferenced below without a further test, so this check has to refuse a chord
    // that has none.
    if (!chord.isHyperApplicationShortcut()) {
        return QStringLiteral("请录入要搭配超级键的普通按键，可额外按住修饰键。");
    }
    // The source is required even while the hyper key is switched off, because the enabled flag is
    // not consulted here.
    if (!hyperKey.source.isValid()) {
        return QStringLiteral("请先选择有效的超级键。");
    }
    const std::uint16_t code = chord.key->code;
    // Caps Lock reaches the event filter remapped to F18, so F18 cannot be a companion of it.
    if (code == hyperKey.source.code || (hyperKey.source.isCapsLock() && code == KeyCode::f18)) {
        return QStringLiteral("这个按键已作为超级键使用，请换一个。");
    }
    // Space is taken only under the trigger that uses it, and the cancel key only while cancelling
    // by key. Modifiers are ignored, so Shift with the cancel key is refused as well.
    if ((code == KeyCode::space && hyperKey.wheelTrigger == HyperWheelTrigger::keyAndSpace) ||
        (cancellationMode == CancellationMode::key && code == cancelKey.code)) {
        return QStringLiteral("这个按键用于超级键轮盘的呼出或取消，请换一个。");
    }
    return std::nullopt;
}

std::optional<QString>
Configuration::hyperApplicationShortcutIssue(const KeyChord& chord, const QUuid& excluding,
                                             const ApplicationName& applicationName) const {
    // The reserved check comes first, so its message takes precedence over a clash with another
    // entry.
    if (std::optional<QString> reserved = hyperApplicationShortcutReservedIssue(chord)) {
        return reserved;
    }
    for (const ApplicationShortcut& entry : applicationShortcuts) {
        if (entry.id != excluding && entry.hyperShortcut && entry.hyperShortcut->hasSameKeys(chord)) {
            return assignedMessage(u"这组超级键已分配给“", applicationName(entry.application),
                                   u"”，请换一组。");
        }
    }
    return std::nullopt;
}

void Configuration::toJson(Json::Writer& out) const {
    // Keys are written in alphabetical order, here and in the shortcut entries; a new member
    // belongs at its sorted place.
    out.beginObject();
    out.key("activationDelay").number(activationDelay);
    out.key("activationShortcutEnabled").boolean(activationShortcutEnabled);
    out.key("appearance").string(appearance.rawValue());
    out.key("applicationShortcuts").beginArray();
    for (const ApplicationShortcut& entry : applicationShortcuts) {
        entry.toJson(out);
    }
    out.endArray();
    cancelKey.toJson(out.key("cancelKey"));
    out.key("cancellationMode").string(cancellationMode.rawValue());
    if (customShortcut) {
        customShortcut->toJson(out.key("customShortcut"));
    }
    out.key("deadZone").number(deadZone);
    out.key("enabled").boolean(enabled);
    out.key("glassOpacity").number(glassOpacity);
    out.key("hasCompletedOnboarding").boolean(hasCompletedOnboarding);
    out.key("hideFrontmost").boolean(hideFrontmost);
    hyperKey.toJson(out.key("hyperKey"));
    out.key("liquidGlassEnabled").boolean(liquidGlassEnabled);
    out.key("schemaVersion").integer(schemaVersion);
    out.key("shortcut").string(shortcut.rawValue());
    out.key("slots").beginArray();
    // An empty slot is written as null so that the slots after it keep their positions when read
    // back.
    for (const std::optional<LaunchItem>& slot : slots) {
        if (slot) {
            slot->toJson(out);
        } else {
            out.null();
        }
    }
    out.endArray();
    out.key("wheelStyle").string(wheelStyle.rawValue());
    out.endObject();
}

Configuration Configuration::fromJson(const Json::Value& value) {
    const Json::Value& object = Json::toObject(value, "settings");
    auto member = [&object](std::string_view key, const auto& read) {
        return Json::optional(object, key, read);
    };

    // Several reading defaults differ from those of a new Configuration: a missing shortcut
    // becomes optionCommand, not controlOptionCommandSpace, and missing onboarding counts as
    // completed.
    Configuration config;
    // A document without a member was written before that setting existed, hence these reading defaults.
    config.schemaVersion = member("schemaVersion", Json::toInteger<int>).value_or(1);
    // Without the member the eight empty slots stay. A present array replaces them whatever its
    // length, and clearing first keeps its items from landing behind the empty ones; validated()
    // settles the count.
    if (const std::optional<Json::Value::ConstArray> slots = member("slots", Json::toArray)) {
        config.slots.clear();
        for (const Json::Value& slot : *slots) {
            config.slots.push_back(slot.IsNull() ? std::nullopt : std::optional(LaunchItem::fromJson(slot)));
        }
    }
    if (const std::optional<Json::Value::ConstArray> entries =
            member("applicationShortcuts", Json::toArray)) {
        for (const Json::Value& entry : *entries) {
            config.applicationShortcuts.push_back(ApplicationShortcut::fromJson(entry));
        }
    }
    config.shortcut = member("shortcut", requiredCase<Shortcut>).value_or(Shortcut::optionCommand);
    config.customShortcut = member("customShortcut", KeyChord::fromJson);
    config.activationShortcutEnabled = member("activationShortcutEnabled", Json::toBool).value_or(true);
    config.hyperKey =
        member("hyperKey", HyperKeyConfiguration::fromJson).value_or(HyperKeyConfiguration::disabled());
    config.hasCompletedOnboarding = member("hasCompletedOnboarding", Json::toBool).value_or(true);
    config.cancellationMode =
        member("cancellationMode", requiredCase<CancellationMode>).value_or(CancellationMode::key);
    config.cancelKey = member("cancelKey", KeyInput::fromJson).value_or(KeyInput::period());
    config.activationDelay = member("activationDelay", Json::toDouble).value_or(defaultActivationDelay);
    config.deadZone = member("deadZone", Json::toDouble).value_or(defaultDeadZone);
    config.hideFrontmost = member("hideFrontmost", Json::toBool).value_or(true);
    // An unknown name falls back to the default here, whereas one for the shortcut or the
    // cancellation mode fails the whole read.
    if (const std::optional<QString> appearance = member("appearance", Json::toString)) {
        config.appearance = AppearanceMode::fromRawValue(*appearance).value_or(AppearanceMode::system);
    }
    if (const std::optional<QString> style = member("wheelStyle", Json::toString)) {
        config.wheelStyle = WheelStyle::fromRawValue(*style).value_or(WheelStyle::compass);
    }
    config.liquidGlassEnabled = member("liquidGlassEnabled", Json::toBool).value_or(true);
    config.glassOpacity = member("glassOpacity", Json::toDouble).value_or(defaultGlassOpacity);
    config.enabled = member("enabled", Json::toBool).value_or(true);

    // Runs last because it needs the entries, the hyper key, the cancellation mode and the cancel
    // key already read.
    config.migrateLegacyApplicationShortcuts();
    return config;
}

// Derives a hyper chord from an ordinary chord that held the hyper key's modifiers, and keeps the
// ordinary one. Without includesShift, Control+Option+Command+T gives plain T, and the same with
// Shift added gives Shift+T. With includesShift, only a chord with the full set of modifiers
// qualifies, and it gives plain T.
void Configuration::migrateLegacyApplicationShortcuts() {
    const ShortcutModifiers controlOptionCommand =
        ShortcutModifiers::control() | ShortcutModifiers::option() | ShortcutModifiers::command();
    for (ApplicationShortcut& entry : applicationShortcuts) {
        if (!entry.needsHyperMigration_) {
            continue;
        }
        // Cleared before any of the skips below, so an entry is tried once even if nothing is
        // derived. The flag also takes part in operator==, so leaving it set would make otherwise
        // equal entries differ.
        entry.needsHyperMigration_ = false;
        if (!entry.shortcut || !entry.shortcut->isApplicationShortcut()) {
            continue;
        }
        const KeyChord& ordinary = *entry.shortcut;
        // The old chord spelled the hyper key's virtual modifiers out; what is left over is the hyper chord.
        ShortcutModifiers extra = ShortcutModifiers::none();
        if (hyperKey.includesShift) {
            if (ordinary.modifiers != ShortcutModifiers::all()) {
                continue;
            }
        } else {
            if (!ordinary.modifiers.contains(controlOptionCommand)) {
                continue;
            }
            extra = ordinary.modifiers & ShortcutModifiers::shift();
        }
        const KeyChord derived{extra, ordinary.key};
        // An empty result means the key is free. If the hyper key, the wheel or cancelling uses
        // it, the entry keeps just its ordinary chord.
        if (!hyperApplicationShortcutReservedIssue(derived)) {
            entry.hyperShortcut = derived;
        }
    }
}

} // namespace corvelle
