/*
 * Lets the user choose between a super key and an ordinary shortcut on first run, with the options
 * of each. The widgets are built once; their bindings read the model's draft and write through its
 * setters, and the model's changed signal leads to refresh, which updates the controls and decides
 * which parts are visible. When the model is review-only, the controls built here are disabled and
 * a badge takes the recorder's place. The destructor removes the recorder before the rest, while
 * the model is still reachable.
 */
#include "guides/FirstRunKeyboardPage.h"

#include "guides/FirstRunModel.h"
#include "guides/FirstRunParts.h"
#include "guides/FirstRunShortcutOptions.h"
#include "hyperkey/HyperKeyShortcutUsageView.h"
#include "hyperkey/OriginalKeyTapSettingsView.h"
#include "keys/HyperKeyRecorder.h"
#include "keys/ShortcutChoicePicker.h"
#include "kit/Hairline.h"
#include "kit/SettingsDisclosure.h"
#include "kit/SettingsSegmentedControl.h"
#include "kit/SettingsText.h"
#include "kit/UiEnvironment.h"

#include <QComboBox>
#include <QVBoxLayout>

namespace corvelle {

namespace {
// Shared by the source and trigger pickers, so that both get the same width.
constexpr int sourcePickerWidth = 205;
} // namespace

FirstRunKeyboardPage::FirstRunKeyboardPage(FirstRunModel& model, KeyboardLayout::Source layouts,
                                           QWidget* parent)
    : QWidget(parent), model_(model) {
    // Read once for building: whether the page holds a badge or a recorder is settled here for its
    // whole life.
    const bool review = model_.reviewOnly();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(18);

    input_ = new SettingsSegmentedControl(
        QStringLiteral("呼出方式"),
        Binding<FirstRunInput>{[this] { return model_.draft().input; },
                               [this](const FirstRunInput& input) { model_.setInput(input); }},
        QList<SettingsSegmentedControl::Option<FirstRunInput>>{
            {FirstRunInput::superKey, QStringLiteral("超级键")},
            {FirstRunInput::standardShortcut, QStringLiteral("普通快捷键 · 无需授权")}},
        this);
    input_->setEnabled(!review);
    layout->addWidget(input_);

    superKeyOptions_ = new QWidget(this);
    auto* options = new QVBoxLayout(superKeyOptions_);
    options->setContentsMargins(0, 0, 0, 0);
    options->setSpacing(15);

    sourcePicker_ = new ShortcutChoicePicker(QStringLiteral("超级键按键"),
                                             {[this] { return model_.sourceChoice(); },
                                              [this](const QString& tag) { model_.setSourceChoice(tag); }},
                                             sourcePickerWidth, superKeyOptions_);
    sourcePicker_->titleLabel()->setFont(kit::systemFont(13, QFont::Medium));
    QList<ShortcutChoicePicker::Entry> sources;
    // The tag of a preset is its key code in decimal, so a code of 57 gives "57"; the "custom" tag
    // added below can never equal one of these.
    for (const HyperKeySource& preset : HyperKeySource::presets()) {
        sources.append({QString::number(preset.code), preset.displayLabel(), preset.displayLabel()});
    }
    sources.append({QStringLiteral("custom"), QStringLiteral("自定义单键…"), QStringLiteral("自定义单键…")});
    sourcePicker_->setEntries(sources);
    // Only the inner picker is disabled, not the row with its title.
    sourcePicker_->picker()->setEnabled(!review);
    options->addWidget(sourcePicker_);

    customSource_ = new QWidget(superKeyOptions_);
    auto* custom = new QVBoxLayout(customSource_);
    custom->setContentsMargins(0, 0, 0, 0);
    custom->setSpacing(8);
    // Exactly one of sourceBadge_ and sourceRecorder_ is made. refresh relies on this: a null
    // badge means that the recorder exists.
    if (review) {
        sourceBadge_ = new firstrun::KeyBadge(QString(), customSource_);
        custom->addWidget(sourceBadge_);
    } else {
        auto* recorder = new HyperKeyRecorder::Button(layouts, customSource_);
        recorder->setFixedHeight(32);
        sourceRecorder_ = recorder;
        custom->addWidget(recorder);
        custom->addWidget(firstrun::note(QStringLiteral("这个键原本的输入会被替代，建议选不常用的功能键。"),
                                         customSource_));
    }
    options->addWidget(customSource_);

    triggerPicker_ = new ShortcutChoicePicker(
        QStringLiteral("轮盘呼出方式"),
        {[this] { return model_.draft().hyperKey.wheelTrigger.rawValue(); },
         [this](const QString& tag) {
             // A tag that names no trigger is dropped and the draft keeps the trigger it had.
             if (const std::optional<HyperWheelTrigger> trigger = HyperWheelTrigger::fromRawValue(tag)) {
                 model_.setWheelTrigger(*trigger);
             }
         }},
        sourcePickerWidth, superKeyOptions_);
    // The tags are the raw values themselves, the same strings that the getter above returns and
    // the setter parses back.
    triggerPicker_->setEntries(
        {{HyperWheelTrigger(HyperWheelTrigger::key).rawValue(), QStringLiteral("按住即可"),
          QStringLiteral("按住即可")},
         {HyperWheelTrigger(HyperWheelTrigger::keyAndSpace).rawValue(), QStringLiteral("按住后再按一下空格"),
          QStringLiteral("按住后再按一下空格")}});
    triggerPicker_->setEnabled(!review);
    options->addWidget(triggerPicker_);
    triggerNote_ = firstrun::note(QString(), superKeyOptions_);
    options->addWidget(triggerNote_);

    doubleTap_ = new OriginalKeyTapSettingsView(
        {[this] { return model_.draft().hyperKey.doubleTapOriginalKey; },
         [this](const bool& enabled) { model_.setDoubleTapOriginalKey(enabled); }},
        superKeyOptions_);
    doubleTap_->setEnabled(!review);
    options->addWidget(doubleTap_);

    usageView_ = new HyperKeyShortcutUsageView(
        {[this] { return model_.draft().hyperKey.includesShift; },
         [this](const bool& includesShift) { model_.setIncludesShift(includesShift); }},
        false);
    // Review disables the setting inside, while the disclosure around it can still be opened, as
    // its toggling depends on recording alone.
    usageView_->setEnabled(!review);
    usage_ = new SettingsDisclosure(QStringLiteral("更多快捷键用法"), model_.usageSummary(), std::nullopt,
                                    !model_.isRecording(), std::nullopt, usageView_, superKeyOptions_);
    options->addSpacing(2);
    options->addWidget(usage_);
    layout->addWidget(superKeyOptions_);

    // The line, the heading and the note are collected in one list because refresh shows and hides
    // them together.
    fallback_.append(new Hairline(this));
    fallbackHeading_ = settingsLabel(QStringLiteral("备用呼出快捷键"), 13, QFont::Medium, false, this);
    fallback_.append(fallbackHeading_);
    fallback_.append(
        firstrun::note(QStringLiteral("超级键暂不可用时使用；更换它不会改变上方的超级键选择。"), this));
    // as_const keeps the loop from detaching the Qt list, which a plain range-for over a non-const
    // member may do.
    for (QWidget* part : std::as_const(fallback_)) {
        layout->addWidget(part);
    }
    // The last use of layouts, so it can be moved from here; the recorder above has to be given it
    // earlier.
    shortcutOptions_ = new FirstRunShortcutOptions(model_, std::move(layouts), this);
    layout->addWidget(shortcutOptions_);

    connect(&model_, &FirstRunModel::changed, this, &FirstRunKeyboardPage::refresh);
    // The first refresh comes after every widget is made, since it uses nearly all of them without
    // a null check.
    refresh();
}

FirstRunKeyboardPage::~FirstRunKeyboardPage() {
    // A recording still running ends here, while the model can still hear of it.
    delete sourceRecorder_;
    // In review there is no recorder, and deleting the null pointer does nothing.
    sourceRecorder_ = nullptr;
    // Doubles as the mark that the page is going away: with it null, refresh returns at once, so a
    // change the model signals after this point touches none of the widgets.
    customSource_ = nullptr;
}

void FirstRunKeyboardPage::refresh() {
    if (customSource_ == nullptr) {
        return;
    }
    const FirstRunDraft& draft = model_.draft();
    const bool hyper = draft.input == FirstRunInput::superKey;
    // The fallback shortcut is offered only beside a super key, while the model says it is being
    // edited, and not in review.
    const bool fallback = hyper && model_.editingFallbackShortcut() && !model_.reviewOnly();
    input_->refresh();
    // Hiding the container hides the pickers, the double tap setting and the usage section with
    // it; they are still updated below, so they are current when shown again.
    superKeyOptions_->setVisible(hyper);
    for (QWidget* part : std::as_const(fallback_)) {
        part->setVisible(fallback);
    }
    // The same shortcut options serve both cases. With the ordinary shortcut chosen they appear
    // without the fallback heading; with a super key they appear under that heading while the
    // fallback is edited, and otherwise not at all.
    shortcutOptions_->setVisible(!hyper || fallback);

    sourcePicker_->refresh();
    customSource_->setVisible(model_.showsCustomSource());
    const QString label = draft.hyperKey.source.displayLabel();
    if (sourceBadge_ != nullptr) {
        sourceBadge_->setText(label);
    } else {
        // Only a description of the title and the handlers, applied to the button that already
        // exists; the button itself stays the same across refreshes, and a newly recorded source
        // shows up as its new title.
        HyperKeyRecorder recorder{
            .title = label,
            .onRecording = [this](bool recording) { model_.setRecording(recording); },
            .onRecord = [this](const HyperKeySource& source) { model_.recordSource(source); },
        };
        // The cast holds because the constructor puts nothing but a HyperKeyRecorder::Button into
        // sourceRecorder_.
        recorder.update(*static_cast<HyperKeyRecorder::Button*>(sourceRecorder_));
    }
    triggerPicker_->refresh();
    triggerNote_->setText(model_.triggerNote());
    doubleTap_->refresh();
    usageView_->refresh();
    usage_->setSummary(model_.usageSummary());
    // The same condition as at construction: the section can be neither opened nor closed while a
    // key is being recorded.
    usage_->setCanToggle(!model_.isRecording());

    const UiColors colors = UiEnvironment::shared().colors();
    setTextColor(sourcePicker_->titleLabel(), colors.primaryText);
    setTextColor(triggerPicker_->titleLabel(), colors.primaryText);
    setTextColor(fallbackHeading_, colors.primaryText);
}

} // namespace corvelle
