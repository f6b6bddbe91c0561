#pragma once

#include "KeyChord.h"
#include "KeyLabels.h"
#include "RecorderKeyReader.h"
#include "ShortcutRecorderControl.h"

#include <QMetaObject>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>

namespace corvelle {

class KeyboardLayout;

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
class ShortcutRecorder::RecorderButton final : public ShortcutRecorderControl {
public:
    explicit RecorderButton(QWidget* parent = nullptr);
    // A recording still running ends here, so that its end is reported.
    ~RecorderButton() override;

    // The key of a key event, named for the layout; none for a key that has no virtual key code.
    static std::optional<KeyInput> input(const QKeyEvent& event, const KeyboardLayout& layout);

    const QString& idleTitle() const { return idleTitle_; }
    void setIdleTitle(const QString& title);
    void setCancelKey(bool cancelKey) { isCancelKey_ = cancelKey; }
    void setRequiresOrdinaryKey(bool required) { requiresOrdinaryKey_ = required; }
    void setHyperShortcut(bool hyper) { isHyperShortcut_ = hyper; }
    void setAdditionalKeyIsHeld(std::function<bool()> predicate) {
        additionalKeyIsHeld_ = std::move(predicate);
    }
    void setForbiddenKeyCode(std::optional<std::uint16_t> code) { forbiddenKeyCode_ = code; }
    void setOnRecording(std::function<void(bool)> callback) { onRecording_ = std::move(callback); }
    void setOnRecord(std::function<void(const KeyChord&)> callback) { onRecord_ = std::move(callback); }

    // Keys are named in this layout instead of the one on the desktop when a recording starts.
    void setKeyboardLayout(std::shared_ptr<const KeyboardLayout> layout) { fixedLayout_ = std::move(layout); }

    bool recording() const { return recording_; }
    // The click: starts a recording, or cancels the one running.
    void beginRecording();
    // Ends a running recording without a result.
    void finish();
    // Completes a waiting recording once every key is up; for keys the button sees no event of, such as the
    // hyper key, whose owner calls this when that key changes.
    void retryCompletion();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void keyDown(const RecorderKeyReader::Event& key, const QKeyEvent& event);
    void keyUp(const RecorderKeyReader::Event& key);
    void flagsChanged(const RecorderKeyReader::Event& key);
    void completeAfterRelease();
    void setRecording(bool recording);
    void clearAttempt();

    QString idleTitle_;
    bool isCancelKey_ = false;
    bool requiresOrdinaryKey_ = false;
    bool isHyperShortcut_ = false;
    std::function<bool()> additionalKeyIsHeld_;
    std::optional<std::uint16_t> forbiddenKeyCode_;
    std::function<void(bool)> onRecording_;
    std::function<void(const KeyChord&)> onRecord_;
    bool recording_ = false;
    // The modifier set of a chord of modifiers alone being formed.
    ShortcutModifiers heldModifiers_;
    bool receivedOrdinaryKey_ = false;
    // By X11 keycode, so that a key without a virtual key code also holds the completion back.
    std::set<std::uint32_t> pressedKeys_;
    ShortcutModifiers currentModifiers_;
    // Accepted, waiting for every key to be released.
    std::optional<KeyChord> pendingCompletion_;
    bool cancelling_ = false;
    RecorderKeyReader reader_;
    std::shared_ptr<const KeyboardLayout> fixedLayout_;
    std::shared_ptr<const KeyboardLayout> layout_;
    QList<QMetaObject::Connection> recordingObservers_;
};

} // namespace corvelle
