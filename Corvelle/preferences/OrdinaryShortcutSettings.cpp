/*
 * Shows the ordinary chord's picker, recorder and warning, and sets them all from the store's
 * configuration in refresh(). The picker and the recorder write through PreferencesModel, whose
 * changed() signal leads back to refresh(), so the card keeps no copy of the choice. The recorder
 * block is torn down before the other children, and refresh() does nothing once it is gone.
 */
#include "preferences/OrdinaryShortcutSettings.h"

#include "keys/ChordRecorderBlock.h"
#include "keys/ShortcutChoicePicker.h"
#include "kit/SettingsText.h"
#include "kit/UiEnvironment.h"
#include "preferences/PreferencesModel.h"
#include "preferences/PreferencesText.h"
#include "preferences/ShortcutChoice.h"
#include "store/Store.h"

#include <QVBoxLayout>

namespace corvelle {

namespace {

constexpr int controlWidth = 250;

} // namespace

OrdinaryShortcutSettings::OrdinaryShortcutSettings(PreferencesModel& model, KeyboardLayout::Source layouts,
                                                   QWidget* parent)
    : QWidget(parent), model_(model) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);

    introduction_ = settingsLabel(QString(), 12, QFont::Normal, true, this);
    layout->addWidget(introduction_);

    // The picker gets a reader and a writer instead of a value, so the model stays the one holder
    // of the chosen tag.
    picker_ = new ShortcutChoicePicker(QStringLiteral("呼出组合键"),
                                       {[this] { return model_.shortcutChoice(); },
                                        [this](const QString& tag) { model_.setShortcutChoice(tag); }},
                                       controlWidth, this);
    layout->addWidget(picker_);

    recorderBlock_ = new ChordRecorderBlock(
        QStringLiteral("自定义按键"), controlWidth,
        QStringLiteral("点击录入后按下组合键，全部松开后完成；Esc 放弃录入。"), std::move(layouts), this);
    layout->addWidget(recorderBlock_);

    warning_ = settingsLabel(QString(), 12, QFont::Normal, true, this);
    layout->addWidget(warning_);

    connect(&model_, &PreferencesModel::changed, this, &OrdinaryShortcutSettings::refresh);
    connect(&UiEnvironment::shared(), &UiEnvironment::changed, this, &OrdinaryShortcutSettings::refresh);
    refresh();
}

// Left to the QWidget destructor, the recorder would outlive this class's own members, which its
// callbacks use through the captured pointer.
OrdinaryShortcutSettings::~OrdinaryShortcutSettings() {
    // A recording still running ends here, while the model can still hear of it.
    delete recorderBlock_;
    // Connections to this object last until the QObject destructor, so a late changed() can still
    // call refresh(); the null pointer makes it return at once.
    recorderBlock_ = nullptr;
}

void OrdinaryShortcutSettings::refresh() {
    if (recorderBlock_ == nullptr) {
        return;
    }
    Store& store = model_.store();
    const Configuration& config = store.config();
    const KeyLabeler labeler = store.keyLabeler();
    // Read once for both the introduction and the warning, so the two texts agree within a pass.
    const bool active = model_.hyperKeyIsActive();
    const UiColors colors = UiEnvironment::shared().colors();

    introduction_->setText(PreferencesText::ordinaryShortcutIntroduction(active));

    // Rebuilt on each pass because the entries' texts come from the current key labeler.
    QList<ShortcutChoicePicker::Entry> entries;
    for (const ShortcutChoice::Item& item : ShortcutChoice::items(labeler)) {
        entries.append({item.tag, item.text, item.accessibilityLabel});
    }
    picker_->setEntries(entries);
    picker_->refresh();
    picker_->setPickerToolTip(PreferencesText::chordPickerToolTip(config, labeler));

    // The model's flag counts beside the configuration, since the choice to customize is sheet
    // state that the configuration does not hold.
    recorderBlock_->setVisible(ShortcutChoice::showsRecorder(config, model_.customizeShortcut()));
    // A fresh description on each pass, handed over whole by apply(), so no title, chord or
    // tooltip of an earlier configuration lingers.
    ShortcutRecorder recorder;
    recorder.title = PreferencesText::customRecorderTitle(config, labeler);
    recorder.chord = config.customShortcut;
    recorder.toolTip = PreferencesText::customRecorderToolTip(config, labeler);
    recorder.forbiddenKeyCode = PreferencesText::chordForbiddenKeyCode(config);
    // Puts the store in its standard recording mode while keys are captured and back to none
    // afterwards.
    recorder.onRecording = [this](bool recording) { model_.setRecording(recording); };
    recorder.onRecord = [this](const KeyChord& chord) { model_.recordCustomShortcut(chord); };
    recorderBlock_->apply(recorder, labeler);

    const std::optional<QString> warning = PreferencesText::ordinaryShortcutWarning(config, active);
    // Without a warning the label is hidden and its text cleared as well, so no old wording stays
    // behind.
    warning_->setVisible(warning.has_value());
    warning_->setText(warning.value_or(QString()));

    setTextColor(introduction_, colors.secondaryText);
    setTextColor(picker_->titleLabel(), colors.primaryText);
    setTextColor(warning_, colors.secondaryText);
}

} // namespace corvelle
