#include "keys/ShortcutRecorder.h"

#include "KeyboardLayout.h"
#include "keys/KeyCode.h"
#include "keys/KeyCodeTable.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTextDocument>
#include <QWindow>

#include <bit>

namespace corvelle {

namespace {

const QString& defaultToolTip() {
    static const QString text = QStringLiteral("点击后按下所需按键，Esc 放弃录入");
    return text;
}

// Tooltips are shown as plain text, whatever they hold.
QString plainToolTip(const QString& text) {
    return Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal);
}

int count(ShortcutModifiers modifiers) {
    return std::popcount(modifiers.rawValue);
}

} // namespace

void ShortcutRecorder::update(RecorderButton& button, const KeyLabeler& labeler) const {
    QStringList keycaps;
    if (keycapLabels) {
        keycaps = *keycapLabels;
    } else if (chord) {
        keycaps = chord->displayKeycaps(labeler);
    } else if (isCancelKey) {
        keycaps = QStringList{title};
    }
    button.setKeycapLabels(keycaps);
    button.setToolTip(plainToolTip(toolTip.value_or(defaultToolTip())));
    button.setEmphasizesLastKey(chord && chord->key ? true : isCancelKey);
    button.setCompactKeycaps(requiresOrdinaryKey);
    button.setSingleKeyAppearance(isCancelKey);
    button.setIdleTitle(title);
    button.setCancelKey(isCancelKey);
    button.setForbiddenKeyCode(forbiddenKeyCode);
    button.setRequiresOrdinaryKey(requiresOrdinaryKey);
    button.setHyperShortcut(isHyperShortcut);
    button.setAdditionalKeyIsHeld(additionalKeyIsHeld);
    button.setOnRecording(onRecording);
    button.setOnRecord(onRecord);
    if (accessibilityLabel) {
        button.setAccessibleName(*accessibilityLabel);
    } else if (isCancelKey) {
        button.setAccessibleName(QStringLiteral("录入关闭轮盘的按键：") + title);
    } else {
        button.setAccessibleName(QStringLiteral("录入自定义呼出快捷键：") + title);
    }
}

ShortcutRecorder::RecorderButton::RecorderButton(KeyboardLayout::Source layouts, QWidget* parent)
    : KeyRecordingButton(QStringLiteral("录入快捷键"), std::move(layouts), parent) {
    setToolTip(plainToolTip(defaultToolTip()));
}

ShortcutRecorder::RecorderButton::~RecorderButton() {
    finish();
}

std::optional<KeyInput> ShortcutRecorder::RecorderButton::input(const QKeyEvent& event,
                                                                const KeyboardLayout& layout) {
    const std::optional<std::uint16_t> code = KeyCodeTable::macKeyCode(event.nativeScanCode());
    if (!code) {
        return std::nullopt;
    }
    // The event's own text has the modifiers applied; it stands in only where the layout types nothing.
    std::optional<QString> typed;
    if (!event.text().isEmpty()) {
        typed = event.text();
    }
    return KeyLabels::input(*code, layout.characters(*code), typed);
}

QString ShortcutRecorder::RecorderButton::recordingPrompt() const {
    if (isCancelKey_) {
        return QStringLiteral("按一个键…");
    }
    if (isHyperShortcut_) {
        return QStringLiteral("按搭配按键…");
    }
    return QStringLiteral("请按下快捷键…");
}

void ShortcutRecorder::RecorderButton::recordingStarted() {
    clearAttempt();
    recordingObservers_.append(
        connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state != Qt::ApplicationActive) {
                finish();
            }
        }));
    recordingObservers_.append(
        connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* focus) {
            if (focus == nullptr || focus != window()->windowHandle()) {
                finish();
            }
        }));
}

void ShortcutRecorder::RecorderButton::recordingEnded() {
    for (const QMetaObject::Connection& observer : std::as_const(recordingObservers_)) {
        disconnect(observer);
    }
    recordingObservers_.clear();
    clearAttempt();
}

void ShortcutRecorder::RecorderButton::readKey(const RecorderKeyReader::Event& key, const QKeyEvent& event) {
    // X11 repeats a held key as release and press pairs; the key stays down throughout.
    if (key.isAutoRepeat && !key.isPress) {
        return;
    }
    if (key.changesModifiers) {
        flagsChanged(key);
    } else if (key.isPress) {
        keyDown(key, event);
    } else {
        keyUp(key);
    }
}

void ShortcutRecorder::RecorderButton::keyDown(const RecorderKeyReader::Event& key, const QKeyEvent& event) {
    if (key.isAutoRepeat) {
        return;
    }
    pressedKeys_.insert(key.nativeKeyCode);
    currentModifiers_ = key.modifiers;
    if (key.keyCode == KeyCode::escape) {
        cancelling_ = true;
        pendingCompletion_.reset();
        setText(QStringLiteral("松开按键后取消…"));
        return;
    }
    if (pendingCompletion_ || cancelling_) {
        return;
    }
    receivedOrdinaryKey_ = true;
    const std::optional<KeyInput> input = RecorderButton::input(event, recordingLayout());
    if (!input || !input->isValid() || input->isArrow()) {
        setText(QStringLiteral("方向键用于选择，请换一个"));
        return;
    }
    if (forbiddenKeyCode_ == input->code) {
        setText(isCancelKey_ ? QStringLiteral("请与呼出按键区分")
                             : QStringLiteral("此键用于关闭轮盘，请换一个"));
        return;
    }
    const KeyChord typed{isCancelKey_ ? ShortcutModifiers::none() : currentModifiers_, *input};
    if (!isCancelKey_ && !(isHyperShortcut_ ? typed.isHyperApplicationShortcut() : typed.isValid())) {
        setText(QStringLiteral("请同时按住修饰键"));
        return;
    }
    pendingCompletion_ = typed;
    setText(QStringLiteral("松开按键完成…"));
}

void ShortcutRecorder::RecorderButton::keyUp(const RecorderKeyReader::Event& key) {
    pressedKeys_.erase(key.nativeKeyCode);
    currentModifiers_ = key.modifiers;
    completeAfterRelease();
}

void ShortcutRecorder::RecorderButton::flagsChanged(const RecorderKeyReader::Event& key) {
    currentModifiers_ = key.modifiers;
    if (!isCancelKey_ && !receivedOrdinaryKey_ && !cancelling_) {
        if (!currentModifiers_.isEmpty() || heldModifiers_.isEmpty()) {
            // A release keeps the larger set.
            if (count(currentModifiers_) < count(heldModifiers_)) {
                completeAfterRelease();
                return;
            }
            heldModifiers_ = currentModifiers_;
            setText(currentModifiers_.symbols());
        } else if (requiresOrdinaryKey_) {
            setText(QStringLiteral("请加一个普通按键"));
        } else {
            pendingCompletion_ = KeyChord{heldModifiers_, std::nullopt};
        }
    }
    completeAfterRelease();
}

void ShortcutRecorder::RecorderButton::retryCompletion() {
    if (recording()) {
        completeAfterRelease();
    }
}

void ShortcutRecorder::RecorderButton::completeAfterRelease() {
    if (!pressedKeys_.empty() || !currentModifiers_.isEmpty()) {
        return;
    }
    if (additionalKeyIsHeld_ && additionalKeyIsHeld_()) {
        return;
    }
    if (cancelling_) {
        finish();
        return;
    }
    if (!pendingCompletion_) {
        // A refused attempt: the title keeps its message and the next attempt starts.
        heldModifiers_ = ShortcutModifiers::none();
        receivedOrdinaryKey_ = false;
        return;
    }
    const KeyChord recorded = *pendingCompletion_;
    const std::function<void(const KeyChord&)> deliver = onRecord_;
    // The end of the recording is reported before its result.
    finish();
    if (deliver) {
        deliver(recorded);
    }
}

void ShortcutRecorder::RecorderButton::clearAttempt() {
    heldModifiers_ = ShortcutModifiers::none();
    receivedOrdinaryKey_ = false;
    pressedKeys_.clear();
    currentModifiers_ = ShortcutModifiers::none();
    pendingCompletion_.reset();
    cancelling_ = false;
}

} // namespace corvelle
