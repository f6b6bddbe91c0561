#pragma once

#include "KeyboardLayout.h"
#include "keys/RecorderKeyReader.h"
#include "keys/ShortcutRecorderControl.h"

#include <functional>
#include <memory>

class QKeyEvent;

namespace corvelle {

// The recording of both recorder buttons: a click starts it, and while it runs the button takes every key of
// the application and no shortcut of any window fires. Subclasses read the keys and decide what is recorded.
class KeyRecordingButton : public ShortcutRecorderControl {
public:
    const QString& idleTitle() const { return idleTitle_; }
    void setIdleTitle(const QString& title);
    // True when a recording starts, false whenever it ends.
    void setOnRecording(std::function<void(bool)> callback) { onRecording_ = std::move(callback); }

    // Keys are named in this layout instead of the one the source gives when a recording starts.
    void setKeyboardLayout(std::shared_ptr<const KeyboardLayout> layout) {
        layouts_ = [layout = std::move(layout)] { return layout; };
    }

    bool recording() const { return recording_; }
    // The click: starts a recording, or cancels the one running.
    void beginRecording();
    // Ends a running recording without a result.
    void finish();

protected:
    // Each recording reads its keys in the layout that the source gives when it starts.
    KeyRecordingButton(const QString& idleTitle, KeyboardLayout::Source layouts, QWidget* parent);

    // The title shown while a recording runs.
    virtual QString recordingPrompt() const = 0;
    // A key event of the recording, taken from the application.
    virtual void readKey(const RecorderKeyReader::Event& key, const QKeyEvent& event) = 0;
    // Run once the recording has started, before its start is reported.
    virtual void recordingStarted() {}
    // Run once the application's keys are released, before the end is reported.
    virtual void recordingEnded() {}

    // The layout the running recording names its keys in.
    const KeyboardLayout& recordingLayout() const { return *layout_; }

    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void setRecording(bool recording);

    QString idleTitle_;
    std::function<void(bool)> onRecording_;
    bool recording_ = false;
    RecorderKeyReader reader_;
    KeyboardLayout::Source layouts_;
    std::shared_ptr<const KeyboardLayout> layout_;
};

} // namespace corvelle
