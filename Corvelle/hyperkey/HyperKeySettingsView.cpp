#include "hyperkey/HyperKeySettingsView.h"

#include "AccessibilityTrust.h"
#include "hyperkey/HyperKeyController.h"
#include "hyperkey/HyperKeyShortcutUsageView.h"
#include "hyperkey/OriginalKeyTapSettingsView.h"
#include "kit/SettingsActionButton.h"
#include "kit/SettingsDisclosure.h"
#include "kit/SettingsSegmentedControl.h"
#include "kit/SettingsText.h"
#include "kit/SettingsToggle.h"
#include "kit/SymbolIcon.h"
#include "kit/UiEnvironment.h"
#include "store/Store.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace corvelle {

namespace {

using Tone = SettingsActionButtonStyle::Tone;
using Size = SettingsActionButtonStyle::Size;

constexpr int controlWidth = 250;
constexpr int recorderHeight = 34;

const QString& customChoice() {
    static const QString value = QStringLiteral("custom");
    return value;
}

QVBoxLayout* stack(QWidget* widget, int spacing) {
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

// A row of a title, a flexible gap and a control at the trailing edge.
QHBoxLayout* labelledRow(QLabel* title, QWidget* control) {
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    row->addWidget(title, 0, Qt::AlignVCenter);
    row->addStretch(1);
    row->addWidget(control, 0, Qt::AlignVCenter);
    return row;
}

bool isPreset(const HyperKeySource& source) {
    const auto presets = HyperKeySource::presets();
    return std::find(presets.begin(), presets.end(), source) != presets.end();
}

} // namespace

HyperKeySettingsView::HyperKeySettingsView(Store& store, HyperKeyController& controller,
                                           AccessibilityTrust& trust, KeyboardLayout::Source keyboardLayout,
                                           QWidget* parent)
    : QWidget(parent), store_(store), controller_(controller), trust_(trust) {
    QVBoxLayout* layout = stack(this, 12);

    toggle_ = new SettingsToggle(QStringLiteral("启用超级键"), this);
    layout->addWidget(toggle_);
    connect(toggle_, &QAbstractButton::clicked, this, [this](bool checked) {
        store_.setHyperKeyEnabled(checked, trust_.isTrusted());
        // The switch mirrors the running key, which may not follow at once.
        refresh();
    });
    caption_ =
        settingsLabel(QStringLiteral("用一个按键代替复杂组合，既能呼出轮盘，也能搭配数字等按键设置快捷键。"),
                      12, QFont::Normal, true, this);
    layout->addWidget(caption_);

    enabledSection_ = new QWidget(this);
    QVBoxLayout* enabled = stack(enabledSection_, 12);
    layout->addWidget(enabledSection_);

    auto* status = new QHBoxLayout;
    status->setSpacing(6);
    statusIcon_ = new SymbolIcon(QStringLiteral("info.circle"), 12, enabledSection_);
    status->addWidget(statusIcon_, 0, Qt::AlignTop);
    statusLabel_ = settingsLabel(QString(), 12, QFont::Normal, true, enabledSection_);
    status->addWidget(statusLabel_, 1);
    enabled->addLayout(status);

    permissionSection_ = new QWidget(enabledSection_);
    QVBoxLayout* permission = stack(permissionSection_, 12);
    pendingSourceTitle_ =
        settingsLabel(QStringLiteral("待启用的超级键"), 13, QFont::Normal, false, permissionSection_);
    pendingSource_ = settingsLabel(QString(), 13, QFont::Medium, false, permissionSection_);
    permission->addLayout(labelledRow(pendingSourceTitle_, pendingSource_));
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    authorize_ = new SettingsActionButton(QStringLiteral("授权超级键…"), {Tone::secondary, Size::regular},
                                          permissionSection_);
    recheck_ = new SettingsActionButton(QStringLiteral("重新检查"), {Tone::quiet, Size::regular},
                                        permissionSection_);
    buttons->addWidget(authorize_);
    buttons->addWidget(recheck_);
    buttons->addStretch(1);
    permission->addLayout(buttons);
    permissionCaption_ = settingsLabel(QStringLiteral("普通快捷键和应用快捷键无需额外授权，可照常使用。"), 12,
                                       QFont::Normal, true, permissionSection_);
    permission->addWidget(permissionCaption_);
    enabled->addWidget(permissionSection_);
    connect(authorize_, &QAbstractButton::clicked, this,
            [this] { store_.setHyperKeyEnabled(true, trust_.isTrusted()); });
    connect(recheck_, &QAbstractButton::clicked, &controller_, &HyperKeyController::recheck);

    settingsSection_ = new QWidget(enabledSection_);
    QVBoxLayout* settings = stack(settingsSection_, 12);
    enabled->addWidget(settingsSection_);

    sourceTitle_ =
        settingsLabel(QStringLiteral("用作超级键的按键"), 13, QFont::Normal, false, settingsSection_);
    sourcePicker_ = new QComboBox(settingsSection_);
    sourcePicker_->setFixedWidth(controlWidth);
    sourcePicker_->setAccessibleName(QStringLiteral("用作超级键的按键"));
    for (const HyperKeySource& preset : HyperKeySource::presets()) {
        sourcePicker_->addItem(preset.displayLabel(), QString::number(preset.code));
    }
    sourcePicker_->addItem(QStringLiteral("自定义单键…"), customChoice());
    connect(sourcePicker_, &QComboBox::activated, this,
            [this](int index) { setSourceChoice(sourcePicker_->itemData(index).toString()); });
    settings->addLayout(labelledRow(sourceTitle_, sourcePicker_));
    sourceCaption_ =
        settingsLabel(QStringLiteral("设为超级键后，这个键原本的功能会被替代；停用超级键即可恢复。"), 12,
                      QFont::Normal, true, settingsSection_);
    settings->addWidget(sourceCaption_);

    customRow_ = new QWidget(settingsSection_);
    QVBoxLayout* custom = stack(customRow_, 12);
    customTitle_ = settingsLabel(QStringLiteral("自定义超级键"), 13, QFont::Normal, false, customRow_);
    recorder_ = new HyperKeyRecorder::Button(std::move(keyboardLayout), customRow_);
    recorder_->setFixedSize(controlWidth, recorderHeight);
    custom->addLayout(labelledRow(customTitle_, recorder_));
    customCaption_ = settingsLabel(
        QStringLiteral("这个按键原来的输入会被替代，建议选不常用的功能键；不支持空格、方向键或 Esc。"), 12,
        QFont::Normal, true, customRow_);
    custom->addWidget(customCaption_);
    settings->addWidget(customRow_);

    triggerTitle_ =
        settingsLabel(QStringLiteral("用超级键呼出轮盘"), 13, QFont::Normal, false, settingsSection_);
    triggerControl_ = new SettingsSegmentedControl(
        QStringLiteral("超级键如何呼出轮盘"),
        Binding<HyperWheelTrigger>{[this] { return store_.config().hyperKey.wheelTrigger; },
                                   [this](const HyperWheelTrigger& trigger) {
                                       changeHyperKey([trigger](HyperKeyConfiguration& hyperKey) {
                                           hyperKey.wheelTrigger = trigger;
                                       });
                                   }},
        QList<SettingsSegmentedControl::Option<HyperWheelTrigger>>{
            {HyperWheelTrigger::key, QStringLiteral("按住即可")},
            {HyperWheelTrigger::keyAndSpace, QStringLiteral("再按一下空格")}},
        settingsSection_);
    triggerControl_->setFixedWidth(controlWidth);
    settings->addLayout(labelledRow(triggerTitle_, triggerControl_));
    triggerCaption_ = settingsLabel(QString(), 12, QFont::Normal, true, settingsSection_);
    settings->addWidget(triggerCaption_);

    doubleTapView_ = new OriginalKeyTapSettingsView(
        {[this] { return store_.config().hyperKey.doubleTapOriginalKey; },
         [this](const bool& on) {
             changeHyperKey([on](HyperKeyConfiguration& hyperKey) { hyperKey.doubleTapOriginalKey = on; });
         }},
        settingsSection_);
    settings->addWidget(doubleTapView_);

    usageView_ =
        new HyperKeyShortcutUsageView({[this] { return store_.config().hyperKey.includesShift; },
                                       [this](const bool& includesShift) {
                                           changeHyperKey([includesShift](HyperKeyConfiguration& hyperKey) {
                                               hyperKey.includesShift = includesShift;
                                           });
                                       }},
                                      false);
    usageDisclosure_ = new SettingsDisclosure(QStringLiteral("更多快捷键用法"), std::nullopt, std::nullopt,
                                              true, std::nullopt, usageView_, settingsSection_);
    settings->addWidget(usageDisclosure_);

    recheckKey_ = new SettingsActionButton(QStringLiteral("重新检查超级键"), {Tone::secondary, Size::regular},
                                           settingsSection_);
    connect(recheckKey_, &QAbstractButton::clicked, &controller_, &HyperKeyController::recheck);
    auto* recheckRow = new QHBoxLayout;
    recheckRow->addWidget(recheckKey_);
    recheckRow->addStretch(1);
    settings->addLayout(recheckRow);

    layout->addStretch(1);

    connect(&store_, &Store::changed, this, &HyperKeySettingsView::refresh);
    connect(&controller_, &HyperKeyController::changed, this, &HyperKeySettingsView::refresh);
    connect(&UiEnvironment::shared(), &UiEnvironment::changed, this, &HyperKeySettingsView::refresh);
    refresh();
}

HyperKeySettingsView::~HyperKeySettingsView() {
    // A recording still running ends here, while this view can still hear of it.
    delete recorder_;
    recorder_ = nullptr;
}

template <typename Change> void HyperKeySettingsView::changeHyperKey(Change change) {
    Configuration updated = store_.config();
    change(updated.hyperKey);
    store_.setConfig(updated.validated());
}

bool HyperKeySettingsView::showsCustomSource() const {
    return customSource_ || !isPreset(store_.config().hyperKey.source);
}

QString HyperKeySettingsView::sourceChoice() const {
    return showsCustomSource() ? customChoice() : QString::number(store_.config().hyperKey.source.code);
}

void HyperKeySettingsView::setSourceChoice(const QString& value) {
    customSource_ = value == customChoice();
    for (const HyperKeySource& preset : HyperKeySource::presets()) {
        if (QString::number(preset.code) == value) {
            changeHyperKey([preset](HyperKeyConfiguration& hyperKey) { hyperKey.source = preset; });
            break;
        }
    }
    refresh();
}

QString HyperKeySettingsView::triggerCaption() const {
    return triggerCaption_->text();
}

void HyperKeySettingsView::refresh() {
    if (recorder_ == nullptr) {
        return;
    }
    const HyperKeyConfiguration& hyperKey = store_.config().hyperKey;
    const bool recording = store_.shortcutRecordingMode().isRecording();
    const bool active = controller_.isActive();
    const UiColors colors = UiEnvironment::shared().colors();

    toggle_->setChecked(hyperKey.enabled && active);
    enabledSection_->setVisible(hyperKey.enabled);
    statusIcon_->setSymbolName(active ? QStringLiteral("checkmark.circle") : QStringLiteral("info.circle"));
    statusIcon_->setColor(active ? colors.secondaryText : colors.warning);
    statusLabel_->setText(controller_.status());
    setTextColor(statusLabel_, active ? colors.secondaryText : colors.warning);

    permissionSection_->setVisible(controller_.needsPermission());
    settingsSection_->setVisible(!controller_.needsPermission());
    pendingSource_->setText(hyperKey.source.displayLabel());

    const int choice = sourcePicker_->findData(sourceChoice());
    sourcePicker_->setCurrentIndex(choice);
    customRow_->setVisible(showsCustomSource());
    HyperKeyRecorder{hyperKey.source.displayLabel(),
                     [this](bool started) {
                         store_.setShortcutRecordingMode(started ? ShortcutRecordingMode::standard
                                                                 : ShortcutRecordingMode::none);
                     },
                     [this](const HyperKeySource& source) {
                         changeHyperKey(
                             [source](HyperKeyConfiguration& updated) { updated.source = source; });
                     }}
        .update(*recorder_);

    triggerControl_->refresh();
    triggerControl_->setEnabled(!recording);
    triggerCaption_->setText(hyperKey.wheelTrigger == HyperWheelTrigger::keyAndSpace
                                 ? QStringLiteral("按住 ") + hyperKey.source.displayLabel() +
                                       QStringLiteral("，轻按空格呼出轮盘；选择后松开超级键。")
                                 : QStringLiteral("按住 ") + hyperKey.source.displayLabel() +
                                       QStringLiteral(" 呼出轮盘，选择后松开。经常搭配数字等按键使用时，可选“"
                                                      "再按一下空格”，减少轮盘误弹出。"));
    doubleTapView_->refresh();

    usageDisclosure_->setSummary(hyperKey.includesShift
                                     ? QStringLiteral("常规用法 · 只呼出轮盘无需调整")
                                     : QStringLiteral("扩展用法 · 搭配 Shift 多一组快捷键"));
    usageDisclosure_->setCanToggle(!recording);
    const Configuration& config = store_.config();
    usageView_->setHasSavedShortcuts(
        config.customShortcut.has_value() ||
        std::any_of(config.applicationShortcuts.begin(), config.applicationShortcuts.end(),
                    [](const ApplicationShortcut& entry) { return entry.shortcut.has_value(); }));
    usageView_->refresh();
    usageView_->setEnabled(!recording);
    recheckKey_->setVisible(!active);

    for (QLabel* label : {caption_, sourceCaption_, customCaption_, triggerCaption_, permissionCaption_}) {
        setTextColor(label, colors.secondaryText);
    }
    for (QLabel* label : {pendingSourceTitle_, pendingSource_, sourceTitle_, customTitle_, triggerTitle_}) {
        setTextColor(label, colors.primaryText);
    }
}

} // namespace corvelle
