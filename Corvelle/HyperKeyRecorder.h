#pragma once

#include "HyperKeySource.h"
#include "RecorderKeyReader.h"
#include "ShortcutRecorderControl.h"

#include <functional>
#include <memory>

namespace corvelle {

class KeyboardLayout;

// The hyper-key source recorder's inputs, applied to its button on every update of the embedding view.
struct HyperKeyRecorder {
    class Button;

    QString title;
    // True when a recording starts, false whenever it ends.
    std::function<void(bool)> onRecording;
    std::function<void(const HyperKeySource&)> onRecord;

    void update(Button& button) const;
};

// Records one key, without modifiers, as the hyper key's source; the modifier-like presets are taken from
// their own press. While recording it takes every key of the application.
class HyperKeyRecorder::Button final : public ShortcutRecorderControl {
public:
    explicit Button(QWidget* parent = nullptr);
    // A recording still running ends here, so that its end is reported.
    ~Button() override;

    const QString& idleTitle() const { return idleTitle_; }
    void setIdleTitle(const QString& title);
    void setOnRecording(std::function<void(bool)> callback) { onRecording_ = std::move(callback); }
    void setOnRecord(std::function<void(const HyperKeySource&)> callback) { onRecord_ = std::move(callback); }

    // Keys are named in this layout instead of the one on the desktop when a recording starts.
    void setKeyboardLayout(std::shared_ptr<const KeyboardLayout> layout) { fixedLayout_ = std::move(layout); }

    bool recording() const { return recording_; }
    // The click: starts a recording, or cancels the one running.
    void begin();
    // Ends a running recording without a result.
    void finish();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void record(const RecorderKeyReader::Event& key, const QKeyEvent& event);
    void setRecording(bool recording);

    QString idleTitle_;
    std::function<void(bool)> onRecording_;
    std::function<void(const HyperKeySource&)> onRecord_;
    bool recording_ = false;
    RecorderKeyReader reader_;
    std::shared_ptr<const KeyboardLayout> fixedLayout_;
    std::shared_ptr<const KeyboardLayout> layout_;
};

} // namespace corvelle
