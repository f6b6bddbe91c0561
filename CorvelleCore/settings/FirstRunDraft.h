#pragma once

#include "foundation/JsonForward.h"
#include "hyperkey/HyperKeyConfiguration.h"
#include "keys/KeyChord.h"
#include "settings/Configuration.h"
#include "settings/FirstRunInput.h"
#include "settings/FirstRunStep.h"
#include "wheel/WheelStyle.h"

#include <QByteArray>

namespace corvelle {

// The choices of an unfinished first-run guide, kept so that the guide resumes where it was left.
struct FirstRunDraft {
    FirstRunStep step;
    FirstRunInput input;
    WheelStyle wheelStyle;
    // Its own enabled flag is carried along but ignored by applying().
    HyperKeyConfiguration hyperKey;
    // Always present: a preset's chord or a custom one.
    KeyChord shortcut;
    bool shortcutEnabled;

    FirstRunDraft(FirstRunStep step, FirstRunInput input, WheelStyle wheelStyle,
                  HyperKeyConfiguration hyperKey, KeyChord shortcut, bool shortcutEnabled = true);
    explicit FirstRunDraft(const Configuration& configuration);

    // The draft of a fresh default configuration.
    static FirstRunDraft recommended();

    // The rule the store applies before it saves, loads or finishes a draft; the fallback chord must be valid
    // even while it is switched off.
    bool isValid() const;

    // The configuration after finishing the guide with this draft, validated.
    Configuration applying(const Configuration& configuration, bool enableHyperKey) const;

    bool operator==(const FirstRunDraft&) const = default;

    void toJson(Json::Writer& out) const;
    // Throws DecodingError for a missing required member or a step, input or style that no case has.
    static FirstRunDraft fromJson(const Json::Value& value);

    // The bytes of the draft document, compact with sorted keys.
    QByteArray encode() const;
    static FirstRunDraft decode(const QByteArray& bytes);
};

} // namespace corvelle
