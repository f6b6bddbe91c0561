/*
 * Lays out the settings for the extra way of closing the wheel and keeps them in step with the
 * store. The segmented control and the key recorder write a changed configuration to the store,
 * and the store's change signal leads to refresh(), which sets the rows again from what the store
 * holds. The view keeps no copy of the settings itself.
 */
#include "wheel/WheelCancellationSettingsView.h"

#include "keys/ShortcutRecorderControl.h"
#include "kit/SettingsSegmentedControl.h"
#include "kit/SettingsText.h"
#include "kit/UiEnvironment.h"
#include "preferences/PreferencesText.h"
#include "store/Store.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <cmath>

namespace corvelle {

namespace {

constexpr int modeControlWidth = 250;
constexpr int recorderHeight = 34;

QLabel* caption(const QString& text, QWidget* parent) {
    return settingsLabel(text, 12, QFont::Normal, true, parent);
}

} // namespace

WheelCancellationSettingsView::WheelCancellationSettingsView(Store& store, KeyboardLayout::Source layouts,
                                                             QWidget* parent)
    : QWidget(parent), store_(store) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);

    caption_ = caption(QStringLiteral("按 Esc、右键或点击轮盘中心，都能关闭轮盘，不执行所选操作。"), this);
    layout->addWidget(caption_);

    auto* modeRow = new QHBoxLayout;
    modeRow->setSpacing(12);
    modeTitle_ = settingsLabel(QStringLiteral("也可以使用"), 14, QFont::Normal, false, this);
    modeRow->addWidget(modeTitle_, 0, Qt::AlignVCenter);
    modeRow->addStretch(1);
    modeControl_ = new SettingsSegmentedControl(
        QStringLiteral("额外关闭轮盘的方式"),
        Binding<CancellationMode>{[this] { return store_.config().cancellationMode; },
                                  [this](const CancellationMode& mode) {
                                      // The whole configuration is replaced, so the copy is taken
                                      // at the moment of the choice; one taken earlier would undo
                                      // changes made to other settings since.
                                      Configuration updated = store_.config();
                                      updated.cancellationMode = mode;
                                      store_.setConfig(updated);
                                  }},
        QList<SettingsSegmentedControl::Option<CancellationMode>>{
            {CancellationMode::key, QStringLiteral("指定按键")},
            {CancellationMode::oppositeDirection, QStringLiteral("反向方向键")}},
        this);
    modeControl_->setFixedWidth(modeControlWidth);
    modeRow->addWidget(modeControl_, 0, Qt::AlignVCenter);
    layout->addLayout(modeRow);

    keyRow_ = new QWidget(this);
    auto* keyRow = new QHBoxLayout(keyRow_);
    keyRow->setContentsMargins(0, 0, 0, 0);
    keyRow->setSpacing(12);
    keyTitle_ = settingsLabel(QStringLiteral("关闭轮盘的按键"), 14, QFont::Normal, false, keyRow_);
    keyRow->addWidget(keyTitle_, 0, Qt::AlignVCenter);
    keyRow->addStretch(1);
    recorder_ = new ShortcutRecorder::RecorderButton(std::move(layouts), keyRow_);
    keyRow->addWidget(recorder_, 0, Qt::AlignVCenter);
    layout->addWidget(keyRow_);

    example_ = caption(QStringLiteral("例如先选上，再按 ↓ 放弃选择；斜角则按相反的两个方向键。"), this);
    layout->addWidget(example_);

    connect(&store_, &Store::configChanged, this, &WheelCancellationSettingsView::refresh);
    connect(&UiEnvironment::shared(), &UiEnvironment::changed, this, &WheelCancellationSettingsView::refresh);
    // Neither signal has reached the view yet, so this first call gives the rows their visibility,
    // recorder inputs and colours.
    refresh();
}

WheelCancellationSettingsView::~WheelCancellationSettingsView() {
    // A recording still running ends here, while this view can still hear of it.
    delete recorder_;
    // From here on refresh() stops at its null check instead of reaching the deleted button.
    recorder_ = nullptr;
}

// Built anew on each refresh, so the label, the accessible text and the forbidden key follow the
// configuration. The callbacks capture this view, which therefore has to outlive the recorder; the
// destructor deletes the recorder first.
ShortcutRecorder WheelCancellationSettingsView::recorderInputs() {
    const Configuration& config = store_.config();
    ShortcutRecorder inputs;
    inputs.title = config.cancelKey.label;
    inputs.toolTip =
        QStringLiteral("轮盘显示时，按此键关闭轮盘，不执行本次选择。点击可重新录入，Esc 放弃录入。");
    inputs.isCancelKey = true;
    inputs.accessibilityLabel = QStringLiteral("设置关闭轮盘且不执行操作的按键：") + config.cancelKey.label;
    inputs.forbiddenKeyCode = PreferencesText::cancelKeyForbiddenKeyCode(config);
    inputs.onRecording = [this](bool recording) {
        // While the mode is not `none`, the wheel controller's tick follows no activation, so keys
        // pressed for the recording do not open the wheel.
        store_.setShortcutRecordingMode(recording ? ShortcutRecordingMode::standard
                                                  : ShortcutRecordingMode::none);
    };
    inputs.onRecord = [this](const KeyChord& chord) { record(chord); };
    return inputs;
}

void WheelCancellationSettingsView::record(const KeyChord& chord) {
    // A chord of modifiers alone has no key to store. Of a chord with both, only the key is kept:
    // Control with K stores K.
    if (!chord.key) {
        return;
    }
    Configuration updated = store_.config();
    updated.cancelKey = *chord.key;
    store_.setConfig(updated);
    // The store is read again instead of using `updated`, so whatever the first write led to goes
    // into the validated configuration too.
    store_.setConfig(store_.config().validated());
}

void WheelCancellationSettingsView::refresh() {
    if (recorder_ == nullptr) {
        return;
    }
    const Configuration& config = store_.config();
    const bool byKey = config.cancellationMode == CancellationMode::key;
    modeControl_->refresh();
    // One of the two shows at a time: the key row in key mode, the example in opposite-direction
    // mode.
    keyRow_->setVisible(byKey);
    example_->setVisible(!byKey);
    recorderInputs().update(*recorder_, store_.keyLabeler());
    // The button is as wide as its label needs, rounded up so that no fraction is cut off: a width
    // of 41.2 becomes 42.
    recorder_->setFixedSize(
        static_cast<int>(std::ceil(ShortcutRecorderControl::singleKeyWidth(config.cancelKey.label))),
        recorderHeight);

    const UiColors colors = UiEnvironment::shared().colors();
    for (QLabel* label : {caption_, example_}) {
        setTextColor(label, colors.secondaryText);
    }
    for (QLabel* label : {modeTitle_, keyTitle_}) {
        setTextColor(label, colors.primaryText);
    }
}

} // namespace corvelle
