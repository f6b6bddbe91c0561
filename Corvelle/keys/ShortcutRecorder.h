#pragma once

#include "keys/KeyChord.h"
#include "keys/KeyLabels.h"
#include "keys/KeyRecordingButton.h"
#include "keys/RecorderKeyReader.h"

#include <QMetaObject>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <set>

namespace corvelle {

// The chord recorder's inputs, applied to its button on every update of the embedding view; the button's
// enabled state follows its parents like any widget's. Recorders only propose: the embedding view stores a
// result or refuses it.
struct ShortcutRecorder {
    class RecorderButton;

    // Idle title of the button; for a cancel-key recorder without a chord also its single keycap.
    QString title;
    std::optional<KeyChord> chord;
    // Shown instead of the chord's keycaps.
    std::optional<QStringList> keycapLabels;
    std::optional<QString> toolTip;
    // Records one key without modifiers.
    bool isCancelKey = false;
    // A chord of modifiers alone is refused.
    bool requiresOrdinaryKey = false;
    // Records the companion key of a hyper-key chord; modifiers are optional.
    bool isHyperShortcut = false;
    // While it answers true the result waits.
    std::function<bool()> additionalKeyIsHeld;
    std::optional<QString> accessibilityLabel;
    std::optional<std::uint16_t> forbiddenKeyCode;
    // True when a recording starts, false whenever it ends.
    std::function<void(bool)> onRecording;
    std::function<void(const KeyChord&)> onRecord;

    // Keycaps of the chord are labelled for the layout the labeler stands for.
    void update(RecorderButton& button, const KeyLabeler& labeler) const;
};

// Records a chord once every key and modifier is up again. While recording it takes every key of the
// application, and the window's shortcuts do not fire.
class ShortcutRecorder::RecorderButton final : public KeyRecordingButton {
public:
    explicit RecorderButton(KeyboardLayout::Source layouts, QWidget* parent = nullptr);
    // A recording still running ends here, so that its end is reported.
    ~RecorderButton() override;

    // The key of a key event, named for the layout; none for a key that has no virtual key code.
    static std::optional<KeyInput> input(const QKeyEvent& event, const KeyboardLayout& layout);

    void setCancelKey(bool cancelKey) { isCancelKey_ = cancelKey; }
    void setRequiresOrdinaryKey(bool required) { requiresOrdinaryKey_ = required; }
    void setHyperShortcut(bool hyper) { isHyperShortcut_ = hyper; }
    void setAdditionalKeyIsHeld(std::function<bool()> predicate) {
        additionalKeyIsHeld_ = std::move(predicate);
    }
    void setForbiddenKeyCode(std::optional<std::uint16_t> code) { forbiddenKeyCode_ = code; }
    void setOnRecord(std::function<void(const KeyChord&)> callback) { onRecord_ = std::move(callback); }

    // Completes a waiting recording once every key is up; for keys the button sees no event of, such as the
    // hyper key, whose owner calls this when that key changes.
    void retryCompletion();

protected:
    QString recordingPrompt() const override;
    void readKey(const RecorderKeyReader::Event& key, const QKeyEvent& event) override;
    void recordingStarted() override;
    void recordingEnded() override;

private:
    void keyDown(const RecorderKeyReader::Event& key, const QKeyEvent& event);
    void keyUp(const RecorderKeyReader::Event& key);
    void flagsChanged(const RecorderKeyReader::Event& key);
    void completeAfterRelease();
    void clearAttempt();

    bool isCancelKey_ = false;
    bool requiresOrdinaryKey_ = false;
    bool isHyperShortcut_ = false;
    std::function<bool()> additionalKeyIsHeld_;
    std::optional<std::uint16_t> forbiddenKeyCode_;
    std::function<void(const KeyChord&)> onRecord_;
    // The modifier set of a chord of modifiers alone being formed.
    ShortcutModifiers heldModifiers_;
    bool receivedOrdinaryKey_ = false;
    // By X11 keycode, so that a key without a virtual key code also holds the completion back.
    std::set<std::uint32_t> pressedKeys_;
    ShortcutModifiers currentModifiers_;
    // Accepted, waiting for every key to be released.
    std::optional<KeyChord> pendingCompletion_;
    bool cancelling_ = false;
    QList<QMetaObject::Connection> recordingObservers_;
};

} // namespace corvelle
