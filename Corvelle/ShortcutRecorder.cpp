/*
 * Records key chords, or a single key in cancel-key mode, through an application-wide event
 * filter. Presses build up an attempt, but nothing is delivered until all keys and modifiers are
 * up again, so the releases are swallowed as well. A chord is set aside on the press that
 * completes it, or when the last modifier of a modifiers-only chord is released. A refused attempt
 * leaves its message showing and lets the user try again. Every end of a recording goes through
 * finish(), which clears the attempt and reports the end.
 */
#include "ShortcutRecorder.h"

#include "KeyCodeTable.h"
#include "KeyboardLayout.h"

#include <QApplication>
#include <QFocusEvent>
#include <QTextDocument>
#include <QWindow>

#include <bit>

namespace corvelle {

namespace {

constexpr std::uint16_t escape = 53;

const QString& defaultToolTip() {
    static const QString text = QStringLiteral("点击后按下所需按键，Esc 放弃录入");
    return text;
}

// Tooltips are shown as plain text, whatever they hold.
QString plainToolTip(const QString& text) {
    // Qt guesses whether a tooltip is rich text. Converting escapes markup characters, so "<b>"
    // appears as typed, and normal white space lets long text wrap.
    return Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal);
}

// Each modifier is one bit, so the number of set bits tells whether a set grew or shrank.
int count(ShortcutModifiers modifiers) {
    return std::popcount(modifiers.rawValue);
}

} // namespace

// Copies the inputs to the button. Explicit keycaps win over the chord's own, and a cancel key
// without either shows its title; otherwise the list is empty, which clears the keycaps of an
// earlier update.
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
    // A chord with an ordinary key has its last keycap emphasized; for a modifiers-only chord, or
    // none, the cancel-key mode decides.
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

ShortcutRecorder::RecorderButton::RecorderButton(QWidget* parent)
    : ShortcutRecorderControl(parent), idleTitle_(QStringLiteral("录入快捷键")) {
    setText(idleTitle_);
    setToolTip(plainToolTip(defaultToolTip()));
    connect(this, &QAbstractButton::clicked, this, &RecorderButton::beginRecording);
}

ShortcutRecorder::RecorderButton::~RecorderButton() {
    finish();
}

// Names a key from its scan code and the given layout, not from Qt's key value, so held modifiers
// do not change the key's identity. Gives nothing when the table has no code for the scan code.
// The hyper key recorder uses it too.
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

void ShortcutRecorder::RecorderButton::setIdleTitle(const QString& title) {
    idleTitle_ = title;
    if (!recording_) {
        setText(title);
    }
}

void ShortcutRecorder::RecorderButton::beginRecording() {
    if (recording_) {
        finish();
        return;
    }
    setFocus(Qt::OtherFocusReason);
    setRecording(true);
    clearAttempt();
    reader_.reset();
    // Held until finish(), so one recording names its keys in one layout; a fixed layout takes
    // precedence over the current one.
    layout_ = fixedLayout_ ? fixedLayout_ : KeyboardLayout::current();
    if (isCancelKey_) {
        setText(QStringLiteral("按一个键…"));
    } else if (isHyperShortcut_) {
        setText(QStringLiteral("按搭配按键…"));
    } else {
        setText(QStringLiteral("请按下快捷键…"));
    }
    qApp->installEventFilter(this);
    // The connections are kept so that finish() can remove them; otherwise each new recording
    // would add another pair.
    recordingObservers_.append(
        connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state != Qt::ApplicationActive) {
                finish();
            }
        }));
    recordingObservers_.append(
        connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* focus) {
            // Once another window has the focus, key releases may no longer arrive, and the
            // attempt would wait for keys that are already up.
            if (focus == nullptr || focus != window()->windowHandle()) {
                finish();
            }
        }));
    if (const std::function<void(bool)> callback = onRecording_) {
        callback(true);
    }
}

void ShortcutRecorder::RecorderButton::finish() {
    // Focus loss, hiding and the two observers can all fire for one event. The first call clears
    // the flag, the others return here, and the callback hears false once.
    if (!recording_) {
        return;
    }
    qApp->removeEventFilter(this);
    for (const QMetaObject::Connection& observer : std::as_const(recordingObservers_)) {
        disconnect(observer);
    }
    recordingObservers_.clear();
    setRecording(false);
    setText(idleTitle_);
    // This also drops the pending chord, so completeAfterRelease() copies it before calling
    // finish().
    clearAttempt();
    layout_.reset();
    // Last, because the callback may destroy the button.
    if (const std::function<void(bool)> callback = onRecording_) {
        callback(false);
    }
}

bool ShortcutRecorder::RecorderButton::eventFilter(QObject* watched, QEvent* event) {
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
    // X11 repeats a held key as release and press pairs; the key stays down throughout.
    if (key->isAutoRepeat && !key->isPress) {
        // Passing this release on would empty pressedKeys_ and complete the chord while the key is
        // still held.
        return true;
    }
    // Tested before isPress, because presses of modifier keys must go to flagsChanged() and not
    // count as ordinary keys.
    if (key->changesModifiers) {
        flagsChanged(*key);
    } else if (key->isPress) {
        keyDown(*key, static_cast<const QKeyEvent&>(*event));
    } else {
        keyUp(*key);
    }
    return true;
}

void ShortcutRecorder::RecorderButton::focusOutEvent(QFocusEvent* event) {
    ShortcutRecorderControl::focusOutEvent(event);
    // The window losing focus or a popup opening keeps the button the focus of its window.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason) {
        finish();
    }
}

void ShortcutRecorder::RecorderButton::hideEvent(QHideEvent* event) {
    ShortcutRecorderControl::hideEvent(event);
    // Otherwise the filter would keep taking keys for a button nobody can see.
    finish();
}

// Judges an ordinary key and, if it is accepted, sets a chord aside for completeAfterRelease().
// Every refusal returns with recording_ still true and a message as the title.
void ShortcutRecorder::RecorderButton::keyDown(const RecorderKeyReader::Event& key, const QKeyEvent& event) {
    if (key.isAutoRepeat) {
        return;
    }
    // Entered before any key can be refused, so that refused keys are waited for as well. keyUp()
    // removes the key by the same native code.
    pressedKeys_.insert(key.nativeKeyCode);
    currentModifiers_ = key.modifiers;
    if (key.keyCode == escape) {
        // Escape overrides a chord already set aside. The recording ends when everything is
        // released, so the release of Escape is still swallowed here.
        cancelling_ = true;
        pendingCompletion_.reset();
        setText(QStringLiteral("松开按键后取消…"));
        return;
    }
    // The first accepted chord stands; further keys merely have to be released too.
    if (pendingCompletion_ || cancelling_) {
        return;
    }
    // Set even if the key is refused below. Otherwise, after Control with a refused arrow key,
    // releasing Control would look like a modifiers-only chord.
    receivedOrdinaryKey_ = true;
    const std::optional<KeyInput> input = RecorderButton::input(event, *layout_);
    if (!input || !input->isValid() || input->isArrow()) {
        setText(QStringLiteral("方向键用于选择，请换一个"));
        return;
    }
    if (forbiddenKeyCode_ == input->code) {
        setText(isCancelKey_ ? QStringLiteral("请与呼出按键区分")
                             : QStringLiteral("此键用于关闭轮盘，请换一个"));
        return;
    }
    // A cancel key is a single key: modifiers held with it are dropped, and the modifier check
    // below is skipped. Other recorders need a chord that passes the test for their kind.
    const KeyChord chord{isCancelKey_ ? ShortcutModifiers::none() : currentModifiers_, *input};
    if (!isCancelKey_ && !(isHyperShortcut_ ? chord.isHyperApplicationShortcut() : chord.isValid())) {
        setText(QStringLiteral("请同时按住修饰键"));
        return;
    }
    pendingCompletion_ = chord;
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
        // With Control then Shift pressed, heldModifiers_ grows to both. Releasing Shift leaves
        // one against two, so the larger set is kept. Releasing Control leaves none, and the chord
        // becomes Control and Shift, unless an ordinary key is required.
        if (!currentModifiers_.isEmpty() || heldModifiers_.isEmpty()) {
            // A release keeps the larger set.
            if (count(currentModifiers_) < count(heldModifiers_)) {
                completeAfterRelease();
                return;
            }
            heldModifiers_ = currentModifiers_;
            setText(currentModifiers_.symbols());
        } else if (requiresOrdinaryKey_) {
            // No chord is set aside, so the call below resets the attempt and this message stays.
            setText(QStringLiteral("请加一个普通按键"));
        } else {
            pendingCompletion_ = KeyChord{heldModifiers_, std::nullopt};
        }
    }
    // Also reached when an ordinary key has been accepted and its modifiers are released last;
    // that release completes the chord.
    completeAfterRelease();
}

// For an additional key whose release brings no key event here: once additionalKeyIsHeld_ answers
// false, this completes what it held back.
void ShortcutRecorder::RecorderButton::retryCompletion() {
    if (recording_) {
        completeAfterRelease();
    }
}

// The single place where an attempt is settled, run after each release and modifier change. It
// waits until no key, modifier or additional key is held, then cancels, starts over or delivers.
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
        // The other fields of the attempt are already empty at this point, so these two are enough
        // to start over.
        receivedOrdinaryKey_ = false;
        return;
    }
    // Chord and callback are copied because finish() clears the one and may, through its callback,
    // destroy the button that holds the other.
    const KeyChord chord = *pendingCompletion_;
    const std::function<void(const KeyChord&)> deliver = onRecord_;
    // The end of the recording is reported before its result.
    finish();
    if (deliver) {
        deliver(chord);
    }
}

void ShortcutRecorder::RecorderButton::setRecording(bool recording) {
    recording_ = recording;
    setRecordingShortcut(recording);
}

// Resets everything belonging to one attempt and leaves the title alone. It runs at both ends of a
// recording, so no key counted as held carries over into the next.
void ShortcutRecorder::RecorderButton::clearAttempt() {
    heldModifiers_ = ShortcutModifiers::none();
    receivedOrdinaryKey_ = false;
    pressedKeys_.clear();
    currentModifiers_ = ShortcutModifiers::none();
    pendingCompletion_.reset();
    cancelling_ = false;
}

} // namespace corvelle
