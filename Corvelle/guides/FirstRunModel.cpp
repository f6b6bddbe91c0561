/*
 * Drives the first-run guide from one draft: the setters copy it, change a field and pass it to
 * setDraft, which saves it outside review and emits changed, whereupon the widgets read the
 * getters again. The wait for the permission starts in primaryAction, is followed up by
 * checkPermission from a timer and from application activation, and ends in finish, which hands
 * the draft to the store. Changes in the store are relayed as changed as well, so a page has one
 * signal to follow.
 */
#include "guides/FirstRunModel.h"

#include "AccessibilityTrust.h"
#include "SystemInfo.h"
#include "Workspace.h"
#include "hyperkey/HyperKeyController.h"
#include "keys/Shortcut.h"
#include "store/Store.h"

#include <QCoreApplication>
#include <QGuiApplication>

namespace corvelle {

namespace {

// In milliseconds: a permission granted during the wait is noticed within about half a second.
constexpr int permissionInterval = 500;

// Compares the chord itself, so a recorded chord that equals a preset counts as that preset. The
// callers consult customShortcut_ too, to keep such a chord under the custom choice.
std::optional<Shortcut> matchingPreset(const KeyChord& chord) {
    for (const Shortcut shortcut : Shortcut::allCases()) {
        if (shortcut.chord() == chord) {
            return shortcut;
        }
    }
    return std::nullopt;
}

bool isPreset(const HyperKeySource& source) {
    for (const HyperKeySource& preset : HyperKeySource::presets()) {
        if (preset == source) {
            return true;
        }
    }
    return false;
}

// The store is only read here: switching the chord on below changes the returned draft, and the
// store learns of it with the next save.
FirstRunDraft initialDraft(const Store& store, bool reviewOnly) {
    if (reviewOnly) {
        return FirstRunDraft(store.config());
    }
    FirstRunDraft draft = store.firstRunDraft().value_or(FirstRunDraft(store.config()));
    // Finishing switches the ordinary chord on whenever it is the way in, so the guide shows it on.
    if (draft.input == FirstRunInput::standardShortcut) {
        draft.shortcutEnabled = true;
    }
    return draft;
}

} // namespace

FirstRunModel::FirstRunModel(Store& store, AccessibilityTrust& trust, Workspace& workspace, bool reviewOnly,
                             Actions actions, QObject* parent)
    : QObject(parent), store_(store), trust_(trust), workspace_(workspace), reviewOnly_(reviewOnly),
      actions_(std::move(actions)), draft_(initialDraft(store, reviewOnly)),
      permissionGranted_(trust.isTrusted()) {
    permissionTimer_.setInterval(permissionInterval);
    // The timer ticks without a request too, but asks for the trust only while one is pending.
    connect(&permissionTimer_, &QTimer::timeout, this, [this] {
        if (requestedPermission_) {
            checkPermission();
        }
    });
    permissionTimer_.start();
    // Returning from the system settings activates the application, so a grant is seen at once and
    // not at the next tick. No request is needed here, which keeps permissionGranted_ current for
    // a user who changed the setting unasked.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive) {
            checkPermission();
        }
    });
    // The braced list deduces a single pointer type, so a signal added here must have the same
    // signature as the others. setRecording relies on this relay, since it emits nothing itself.
    for (const auto signal : {&Store::configChanged, &Store::firstRunErrorChanged,
                              &Store::shortcutIssueChanged, &Store::shortcutRecordingModeChanged}) {
        connect(&store_, signal, this, &FirstRunModel::changed);
    }
}

FirstRunModel::~FirstRunModel() = default;

// The change runs before the signal, so listeners that read the getters find the new value.
void FirstRunModel::update(const std::function<void()>& change) {
    change();
    Q_EMIT changed();
}

void FirstRunModel::setRequestedPermission(bool requested) {
    if (requestedPermission_ != requested) {
        update([&] { requestedPermission_ = requested; });
    }
}

// An equal draft returns before both the save and the signal. Methods that change flags along with
// the draft therefore emit changed themselves.
void FirstRunModel::setDraft(const FirstRunDraft& draft) {
    if (draft == draft_) {
        return;
    }
    // The old draft is kept for the comparison. The request is dropped before the signal goes out,
    // so a page does not show the new step together with the old wait.
    const FirstRunDraft old = std::exchange(draft_, draft);
    if (old.step != draft.step || old.input != draft.input) {
        requestedPermission_ = false;
    }
    if (!reviewOnly_) {
        store_.saveFirstRunDraft(draft_);
    }
    Q_EMIT changed();
}

// Recording is a mode of the store and not a flag of the model, so a mode other than none blocks
// primaryAction, whoever set it.
bool FirstRunModel::isRecording() const {
    return store_.shortcutRecordingMode() != ShortcutRecordingMode::none;
}

void FirstRunModel::setRecording(bool recording) {
    store_.setShortcutRecordingMode(recording ? ShortcutRecordingMode::standard
                                              : ShortcutRecordingMode::none);
}

// The permission step leaves the switch because its text depends on the input as well;
// pageSubtitle is built the same way.
QString FirstRunModel::pageTitle() const {
    switch (draft_.step) {
    case FirstRunStep::style:
        return QStringLiteral("选一个喜欢的样式");
    case FirstRunStep::keyboard:
        return QStringLiteral("用哪个按键呼出？");
    case FirstRunStep::permission:
        break;
    }
    return draft_.input == FirstRunInput::superKey ? QStringLiteral("选择你的使用方式")
                                                   : QStringLiteral("准备好了，即刻使用");
}

QString FirstRunModel::pageSubtitle() const {
    switch (draft_.step) {
    case FirstRunStep::style:
        return QStringLiteral("推荐从罗盘开始，清晰、容易上手。");
    case FirstRunStep::keyboard:
        return QStringLiteral("普通快捷键无需额外授权；超级键可用单键代替复杂组合。");
    case FirstRunStep::permission:
        break;
    }
    return draft_.input == FirstRunInput::superKey
               ? QStringLiteral("超级键需要系统授权，也可使用普通快捷键继续。")
               : QStringLiteral("普通快捷键无需额外授权，之后也可以开启超级键。");
}

// The branches follow those of primaryAction, so the label names what a press will do; change the
// two together. This one uses the cached trust, while primaryAction asks for it again.
QString FirstRunModel::primaryTitle() const {
    if (draft_.step != FirstRunStep::permission) {
        return QStringLiteral("下一步");
    }
    if (reviewOnly_) {
        return QStringLiteral("完成");
    }
    if (draft_.input == FirstRunInput::standardShortcut) {
        return QStringLiteral("开始使用");
    }
    return permissionGranted_ ? QStringLiteral("开启并开始使用") : QStringLiteral("打开系统设置");
}

// A sum that is no valid step gives no value, so moving past either end leaves the draft alone. A
// pending request is dropped even then.
void FirstRunModel::navigate(int delta) {
    setRequestedPermission(false);
    const std::optional<FirstRunStep> step = FirstRunStep::fromRawValue(draft_.step.rawValue() + delta);
    if (step) {
        FirstRunDraft draft = draft_;
        draft.step = *step;
        setDraft(draft);
    }
}

// Clearing the request first keeps later timer ticks from finishing again: if the store reports
// failure, another attempt needs a new press. The trust is read afresh, not taken from
// permissionGranted_.
bool FirstRunModel::finish(bool enableHyperKey) {
    setRequestedPermission(false);
    return store_.finishFirstRun(draft_, enableHyperKey, trust_.isTrusted());
}

void FirstRunModel::primaryAction() {
    if (isRecording()) {
        return;
    }
    // Review passes through here too, so its pages advance as usual and only the last step closes
    // it.
    if (draft_.step != FirstRunStep::permission) {
        navigate(1);
        return;
    }
    if (reviewOnly_) {
        close();
        return;
    }
    if (draft_.input == FirstRunInput::standardShortcut) {
        finish(false);
        return;
    }
    if (trust_.isTrusted()) {
        finish(true);
        return;
    }
    // The wait is set before the system is asked, so the next check can already pick up a grant.
    // The draft is saved explicitly because setting the request flag does not go through setDraft.
    setRequestedPermission(true);
    store_.saveFirstRunDraft(draft_);
    trust_.requestTrust();
    store_.hyperKey().recheck();
    // The order of the operands matters: the settings are opened on each request, and the
    // explanation follows only when that fails and a callback was supplied.
    if (!trust_.openSettings() && actions_.explainPermission) {
        actions_.explainPermission();
    }
}

void FirstRunModel::close() {
    if (reviewOnly_ && actions_.onClose) {
        actions_.onClose();
    }
}

void FirstRunModel::checkPermission() {
    const bool granted = trust_.isTrusted();
    // The flag is updated ahead of the conditions below, so the pages also show a grant or a
    // withdrawal that finishes nothing.
    if (granted != permissionGranted_) {
        update([&] { permissionGranted_ = granted; });
    }
    // Each condition can stop the finish. If the user goes back a step while waiting, for example,
    // a grant that arrives later must not close the guide under them.
    if (!isPresented_ || reviewOnly_ || !requestedPermission_ || draft_.step != FirstRunStep::permission ||
        draft_.input != FirstRunInput::superKey || !permissionGranted_) {
        return;
    }
    finish(true);
}

// The custom flags are cleared before setDraft because its signal makes the pages read them. The
// last signal covers a draft that already equals the recommended one, where setDraft stays silent.
void FirstRunModel::useRecommended() {
    FirstRunDraft draft = FirstRunDraft::recommended();
    draft.step = FirstRunStep::permission;
    requestedPermission_ = false;
    customSource_ = false;
    customShortcut_ = false;
    setDraft(draft);
    Q_EMIT changed();
}

void FirstRunModel::finishWithOrdinaryShortcut() {
    finish(false);
}

std::optional<QString> FirstRunModel::errorText() const {
    return reviewOnly_ ? std::nullopt : store_.firstRunError();
}

// An error without a chord issue shows its message and no button, since editing the chord would
// not help there.
std::optional<QString> FirstRunModel::errorButtonTitle() const {
    if (!errorText() || !store_.shortcutIssue()) {
        return std::nullopt;
    }
    return draft_.input == FirstRunInput::superKey ? QStringLiteral("修改备用快捷键")
                                                   : QStringLiteral("修改呼出快捷键");
}

// With the guide already on the keyboard page the draft does not change and setDraft emits
// nothing; the signal at the end still announces editingFallbackShortcut_.
void FirstRunModel::editShortcutAfterError() {
    requestedPermission_ = false;
    editingFallbackShortcut_ = draft_.input == FirstRunInput::superKey;
    FirstRunDraft draft = draft_;
    draft.step = FirstRunStep::keyboard;
    setDraft(draft);
    Q_EMIT changed();
}

// Choosing the hyper key leaves shortcutEnabled as it was, so a chord switched on for ordinary use
// stays as the fallback.
void FirstRunModel::setInput(FirstRunInput input) {
    FirstRunDraft draft = draft_;
    draft.input = input;
    setDraft(draft);
    if (input == FirstRunInput::standardShortcut) {
        draft.shortcutEnabled = true;
        setDraft(draft);
    }
}

// The flag outranks a match: after "custom" is picked the draft still holds the former preset
// until a key is recorded, and without the flag the picker would jump back to it.
QString FirstRunModel::sourceChoice() const {
    if (!customSource_ && isPreset(draft_.hyperKey.source)) {
        return QString::number(draft_.hyperKey.source.code);
    }
    return QStringLiteral("custom");
}

// The choice "57" clears the flag and records the preset whose code is 57. "custom" equals no
// number, so the loop ends without a match and the source stays.
void FirstRunModel::setSourceChoice(const QString& choice) {
    update([&] { customSource_ = choice == QStringLiteral("custom"); });
    for (const HyperKeySource& preset : HyperKeySource::presets()) {
        if (QString::number(preset.code) == choice) {
            recordSource(preset);
            return;
        }
    }
}

// The second test matters for a new model: its flag starts false, yet a draft with a source
// outside the presets must still show the recorder.
bool FirstRunModel::showsCustomSource() const {
    return customSource_ || !isPreset(draft_.hyperKey.source);
}

// Leaves customSource_ alone, so recording a key that is also a preset keeps the picker on
// "custom".
void FirstRunModel::recordSource(const HyperKeySource& source) {
    FirstRunDraft draft = draft_;
    draft.hyperKey.source = source;
    setDraft(draft);
}

void FirstRunModel::setWheelTrigger(HyperWheelTrigger trigger) {
    FirstRunDraft draft = draft_;
    draft.hyperKey.wheelTrigger = trigger;
    setDraft(draft);
}

void FirstRunModel::setDoubleTapOriginalKey(bool enabled) {
    FirstRunDraft draft = draft_;
    draft.hyperKey.doubleTapOriginalKey = enabled;
    setDraft(draft);
}

void FirstRunModel::setIncludesShift(bool includesShift) {
    FirstRunDraft draft = draft_;
    draft.hyperKey.includesShift = includesShift;
    setDraft(draft);
}

QString FirstRunModel::triggerNote() const {
    return QStringLiteral("按住 ") + draft_.hyperKey.source.displayLabel() +
           (draft_.hyperKey.wheelTrigger == HyperWheelTrigger::key
                ? QStringLiteral(" 呼出，用鼠标或方向键选择，松开执行。")
                : QStringLiteral("，再按一下空格呼出；选择后松开超级键执行。"));
}

QString FirstRunModel::usageSummary() const {
    return draft_.hyperKey.includesShift ? QStringLiteral("常规用法 · 只呼出轮盘无需调整")
                                         : QStringLiteral("扩展用法 · 搭配 Shift 多一组快捷键");
}

// Switched off comes first, then the custom flag, then the match. A chord that equals no preset is
// "custom" even with the flag down.
QString FirstRunModel::shortcutChoice() const {
    if (!draft_.shortcutEnabled) {
        return QStringLiteral("none");
    }
    if (!customShortcut_) {
        if (const std::optional<Shortcut> preset = matchingPreset(draft_.shortcut)) {
            return preset->rawValue();
        }
    }
    return QStringLiteral("custom");
}

// "none" only clears shortcutEnabled; the chord stays in the draft, and a later "custom" starts
// from it. A preset takes two passes, the second building on the same local copy so that the
// switch is kept.
void FirstRunModel::setShortcutChoice(const QString& choice) {
    update([&] { customShortcut_ = choice == QStringLiteral("custom"); });
    FirstRunDraft draft = draft_;
    draft.shortcutEnabled = choice != QStringLiteral("none");
    setDraft(draft);
    if (const std::optional<Shortcut> preset = Shortcut::fromRawValue(choice)) {
        draft.shortcut = preset->chord();
        setDraft(draft);
    }
}

// An ordinary chord that is switched off still gets the entry, as shortcutChoice then returns
// "none" and the picker needs it to show.
bool FirstRunModel::offersNoShortcut() const {
    return !(draft_.input == FirstRunInput::standardShortcut && draft_.shortcutEnabled);
}

bool FirstRunModel::showsCustomShortcut() const {
    return draft_.shortcutEnabled && (customShortcut_ || !matchingPreset(draft_.shortcut));
}

void FirstRunModel::recordShortcut(const KeyChord& chord) {
    FirstRunDraft draft = draft_;
    draft.shortcut = chord;
    setDraft(draft);
}

QString FirstRunModel::chordDisplayText() const {
    return draft_.shortcut.displaySymbols(store_.keyLabeler());
}

QString FirstRunModel::noShortcutNote() const {
    return draft_.input == FirstRunInput::standardShortcut
               ? QStringLiteral("未设置呼出快捷键，可在偏好设置中选择。")
               : QStringLiteral("未设置备用快捷键，仅使用超级键呼出轮盘。暂不开启超级键时会使用普通快捷键。");
}

QString FirstRunModel::keySummary() const {
    if (draft_.input == FirstRunInput::superKey) {
        return draft_.hyperKey.source.displayLabel() +
               (draft_.hyperKey.wheelTrigger == HyperWheelTrigger::keyAndSpace ? QStringLiteral(" + 空格")
                                                                               : QString());
    }
    return draft_.shortcutEnabled ? chordDisplayText() : QStringLiteral("未设置呼出快捷键");
}

// A pending request outranks the grant, so the waiting note stays until the request is cleared.
std::optional<QString> FirstRunModel::permissionNote() const {
    if (requestedPermission_) {
        return QStringLiteral("等待超级键授权；也可直接使用普通快捷键。");
    }
    if (permissionGranted_) {
        return std::nullopt;
    }
    return QStringLiteral("暂不开启也能使用：") + chordDisplayText() + QStringLiteral("。");
}

void FirstRunModel::customizeWheelShortcut() {
    requestedPermission_ = false;
    // Set before the draft changes, so the keyboard page opens with the recorder even if the chord
    // equals a preset.
    customShortcut_ = true;
    FirstRunDraft draft = draft_;
    draft.input = FirstRunInput::standardShortcut;
    draft.shortcutEnabled = true;
    draft.step = FirstRunStep::keyboard;
    setDraft(draft);
    Q_EMIT changed();
}

// finish stands on the left so that it runs even without a callback; the page opens only after it
// succeeds.
void FirstRunModel::setUpApplicationShortcuts() {
    if (finish(false) && actions_.onShowApplicationShortcuts) {
        actions_.onShowApplicationShortcuts();
    }
}

void FirstRunModel::revealApplication() {
    workspace_.revealFile(QCoreApplication::applicationFilePath());
}

// The comparison is strict: major version 26 gives the second name, 27 the first.
QString FirstRunModel::permissionListName() {
    return SystemInfo::operatingSystemVersion().majorVersion > 26 ? QStringLiteral("设备控制和数据访问")
                                                                  : QStringLiteral("辅助功能");
}

// The trust may have changed off screen. Unlike checkPermission this never finishes, so showing
// the guide cannot end it.
void FirstRunModel::appeared() {
    isPresented_ = true;
    const bool granted = trust_.isTrusted();
    if (granted != permissionGranted_) {
        update([&] { permissionGranted_ = granted; });
    }
}

// Recording is switched off here because the mode belongs to the store and would outlast the page.
// With isPresented_ false, a later activation can still refresh the trust but not finish.
void FirstRunModel::disappeared() {
    isPresented_ = false;
    requestedPermission_ = false;
    permissionTimer_.stop();
    setRecording(false);
    Q_EMIT changed();
}

} // namespace corvelle
