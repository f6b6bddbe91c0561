/*
 * Records a single key for use as the hyper key. A click starts a recording, which installs an
 * event filter on the whole application; the filter turns events into key readings and passes
 * presses and modifier changes on to be judged. A refused key leaves the recording running with a
 * message as its title. A good key, Escape, a second click, lost focus, hiding or destruction ends
 * it through finish(), which reports the end before any result is delivered.
 */
#include "HyperKeyRecorder.h"

#include "KeyboardLayout.h"
#include "ShortcutRecorder.h"

#include <QApplication>
#include <QFocusEvent>

#include <algorithm>

namespace corvelle {

namespace {

// Compared with the reader's keyCode, so it belongs to that numbering and is not a Qt::Key value.
constexpr std::uint16_t escape = 53;

} // namespace

// May run during a recording: setIdleTitle() then stores the title without replacing the prompt,
// and the callbacks set here are the ones used when the recording ends.
void HyperKeyRecorder::update(Button& button) const {
    button.setKeycapLabels(QStringList{title});
    button.setEmphasizesLastKey(true);
    button.setIdleTitle(title);
    button.setOnRecording(onRecording);
    button.setOnRecord(onRecord);
    button.setAccessibleName(QStringLiteral("录入超级键单键：") + title);
}

HyperKeyRecorder::Button::Button(QWidget* parent)
    : ShortcutRecorderControl(parent), idleTitle_(QStringLiteral("点击录入单键")) {
    setText(idleTitle_);
    connect(this, &QAbstractButton::clicked, this, &Button::begin);
}

HyperKeyRecorder::Button::~Button() {
    finish();
}

void HyperKeyRecorder::Button::setIdleTitle(const QString& title) {
    idleTitle_ = title;
    if (!recording_) {
        setText(title);
    }
}

void HyperKeyRecorder::Button::begin() {
    if (recording_) {
        finish();
        return;
    }
    // The button must hold the focus, because losing it is one of the ways a recording ends.
    setFocus(Qt::OtherFocusReason);
    setRecording(true);
    reader_.reset();
    // The layout is chosen once per recording, so switching layouts midway does not change how
    // keys are named.
    layout_ = fixedLayout_ ? fixedLayout_ : KeyboardLayout::current();
    setText(QStringLiteral("按一个键，Esc 放弃…"));
    qApp->installEventFilter(this);
    // A local copy is called, so the function survives even if the callback replaces onRecording_
    // or destroys the button.
    if (const std::function<void(bool)> callback = onRecording_) {
        callback(true);
    }
}

void HyperKeyRecorder::Button::finish() {
    // Several paths lead here, some one after another. This guard, with the flag cleared before
    // the callback runs, makes each recording report its end once.
    if (!recording_) {
        return;
    }
    qApp->removeEventFilter(this);
    setRecording(false);
    layout_.reset();
    setText(idleTitle_);
    // Last, because the callback may destroy the button.
    if (const std::function<void(bool)> callback = onRecording_) {
        callback(false);
    }
}

bool HyperKeyRecorder::Button::eventFilter(QObject* watched, QEvent* event) {
    if (!recording_) {
        return ShortcutRecorderControl::eventFilter(watched, event);
    }
    if (event->type() == QEvent::ShortcutOverride) {
        // Claimed, so that no shortcut or menu command of any window fires.
        event->accept();
        return true;
    }
    const std::optional<RecorderKeyReader::Event> key = reader_.read(*event);
    if (!key) {
        return ShortcutRecorderControl::eventFilter(watched, event);
    }
    event->accept();
    // Key downs and modifier changes count; releases of ordinary keys are only swallowed.
    if (key->isPress || key->changesModifiers) {
        record(*key, static_cast<const QKeyEvent&>(*event));
    }
    return true;
}

void HyperKeyRecorder::Button::focusOutEvent(QFocusEvent* event) {
    ShortcutRecorderControl::focusOutEvent(event);
    // The window losing focus or a popup opening keeps the button the focus of its window.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason) {
        finish();
    }
}

void HyperKeyRecorder::Button::hideEvent(QHideEvent* event) {
    ShortcutRecorderControl::hideEvent(event);
    // A hidden button left recording would go on swallowing the application's keys.
    finish();
}

// Tests run from special to general. Presets are matched by code before modifiers are refused,
// because a preset may itself be a modifier key and would otherwise be turned away by the next
// branch.
void HyperKeyRecorder::Button::record(const RecorderKeyReader::Event& key, const QKeyEvent& event) {
    if (key.isAutoRepeat) {
        return;
    }
    if (key.isPress && key.keyCode == escape) {
        finish();
        return;
    }
    const auto presets = HyperKeySource::presets();
    const auto* preset = std::find_if(presets.begin(), presets.end(), [&](const HyperKeySource& source) {
        return source.code == key.keyCode;
    });
    // Stays at its default when the key has no input, and then has to pass the same isValid() test
    // as the others.
    HyperKeySource candidate;
    if (preset != presets.end()) {
        candidate = *preset;
    } else if (key.changesModifiers || !key.modifiers.isEmpty()) {
        setText(QStringLiteral("只按一个键，请重试"));
        return;
    } else if (const std::optional<KeyInput> input =
                   ShortcutRecorder::RecorderButton::input(event, *layout_)) {
        candidate = {input->code, input->label};
    }
    if (!candidate.isValid()) {
        setText(QStringLiteral("这个键需要保留，请换一个"));
        return;
    }
    // Copied first, because finish() runs a callback that may destroy the button; from there on
    // the code uses locals.
    const std::function<void(const HyperKeySource&)> deliver = onRecord_;
    finish();
    if (deliver) {
        deliver(candidate);
    }
}

void HyperKeyRecorder::Button::setRecording(bool recording) {
    recording_ = recording;
    setRecordingShortcut(recording);
}

} // namespace corvelle
