#include "keys/KeyRecordingButton.h"

#include <QApplication>
#include <QFocusEvent>

namespace corvelle {

KeyRecordingButton::KeyRecordingButton(const QString& idleTitle, KeyboardLayout::Source layouts,
                                       QWidget* parent)
    : ShortcutRecorderControl(parent), idleTitle_(idleTitle), layouts_(std::move(layouts)) {
    setText(idleTitle_);
    connect(this, &QAbstractButton::clicked, this, &KeyRecordingButton::beginRecording);
}

void KeyRecordingButton::setIdleTitle(const QString& title) {
    idleTitle_ = title;
    if (!recording_) {
        setText(title);
    }
}

void KeyRecordingButton::beginRecording() {
    if (recording_) {
        finish();
        return;
    }
    setFocus(Qt::OtherFocusReason);
    setRecording(true);
    reader_.reset();
    layout_ = layouts_();
    setText(recordingPrompt());
    qApp->installEventFilter(this);
    recordingStarted();
    if (const std::function<void(bool)> callback = onRecording_) {
        callback(true);
    }
}

void KeyRecordingButton::finish() {
    if (!recording_) {
        return;
    }
    qApp->removeEventFilter(this);
    recordingEnded();
    setRecording(false);
    layout_.reset();
    setText(idleTitle_);
    // Last, because the callback may destroy the button.
    if (const std::function<void(bool)> callback = onRecording_) {
        callback(false);
    }
}

bool KeyRecordingButton::eventFilter(QObject* watched, QEvent* event) {
    if (!recording_) {
        return ShortcutRecorderControl::eventFilter(watched, event);
    }
    if (event->type() == QEvent::ShortcutOverride) {
        // Claimed, so that no shortcut or menu command of any window fires.
        event->accept();
        return true;
    }
    const std::optional<RecorderKeyReader::Event> key = reader_.read(*event, *layout_);
    if (!key) {
        return ShortcutRecorderControl::eventFilter(watched, event);
    }
    event->accept();
    readKey(*key, static_cast<const QKeyEvent&>(*event));
    return true;
}

void KeyRecordingButton::focusOutEvent(QFocusEvent* event) {
    ShortcutRecorderControl::focusOutEvent(event);
    // The window losing focus or a popup opening keeps the button the focus of its window.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason) {
        finish();
    }
}

void KeyRecordingButton::hideEvent(QHideEvent* event) {
    ShortcutRecorderControl::hideEvent(event);
    finish();
}

void KeyRecordingButton::setRecording(bool recording) {
    recording_ = recording;
    setRecordingShortcut(recording);
}

} // namespace corvelle
