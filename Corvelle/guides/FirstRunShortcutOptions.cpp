/*
 * Shows the model's chord choice and sends edits back to it, keeping no copy of its own. A pick or
 * a recorded chord goes to the model, whose changed signal brings refresh, and that rebuilds the
 * entries and rewrites the recorder or badge and the summary. Review is fixed at construction: it
 * disables the picker and puts a key badge where the recorder would be.
 */
#include "guides/FirstRunShortcutOptions.h"

#include "guides/FirstRunModel.h"
#include "guides/FirstRunParts.h"
#include "keys/ChordRecorderBlock.h"
#include "keys/Shortcut.h"
#include "keys/ShortcutChoicePicker.h"
#include "kit/SettingsText.h"
#include "kit/UiEnvironment.h"
#include "store/Store.h"

#include <QVBoxLayout>

namespace corvelle {

namespace {
// The picker and the recorder block share this width.
constexpr int pickerWidth = 250;
} // namespace

FirstRunShortcutOptions::FirstRunShortcutOptions(FirstRunModel& model, KeyboardLayout::Source layouts,
                                                 QWidget* parent)
    : QWidget(parent), model_(model) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);

    // The picker reads and writes through these two functions, so the choice lives in the model
    // alone.
    picker_ = new ShortcutChoicePicker(QStringLiteral("呼出快捷键"),
                                       {[this] { return model_.shortcutChoice(); },
                                        [this](const QString& tag) { model_.setShortcutChoice(tag); }},
                                       pickerWidth, this);
    picker_->setEnabled(!model_.reviewOnly());
    layout->addWidget(picker_);

    // Exactly one of the badge and the recorder block is made; the other pointer stays null, and
    // refresh chooses its branch by it.
    if (model_.reviewOnly()) {
        customBadge_ = new firstrun::KeyBadge(QString(), this);
        layout->addWidget(customBadge_);
    } else {
        recorderBlock_ = new ChordRecorderBlock(
            std::nullopt, pickerWidth, QStringLiteral("点击录入后按住组合键，再松开完成。Esc 放弃录入。"),
            std::move(layouts), this);
        layout->addWidget(recorderBlock_);
    }

    summaryCard_ = new firstrun::Plate(
        12,
        [](const UiColors& colors) {
            return std::pair{colors.cardFill, QColor(Qt::transparent)};
        },
        this);
    auto* card = new QVBoxLayout(summaryCard_);
    card->setContentsMargins(20, 20, 20, 20);
    card->setSpacing(12);
    summaryBadge_ = new firstrun::KeyBadge(QString(), summaryCard_);
    card->addWidget(summaryBadge_);
    card->addWidget(firstrun::note(QStringLiteral("按住呼出，用鼠标或方向键选择，松开执行。"), summaryCard_));
    layout->addWidget(summaryCard_);
    summaryNote_ = firstrun::note(QString(), this);
    layout->addWidget(summaryNote_);

    // Connected and first refreshed only at the end, since refresh uses the widgets made above.
    connect(&model_, &FirstRunModel::changed, this, &FirstRunShortcutOptions::refresh);
    refresh();
}

FirstRunShortcutOptions::~FirstRunShortcutOptions() {
    // A recording still running ends here, while the model can still hear of it.
    delete recorderBlock_;
    recorderBlock_ = nullptr;
}

void FirstRunShortcutOptions::refresh() {
    // Outside review the block is made before the first refresh, so it is null here only once the
    // destructor has cleared it.
    if (!model_.reviewOnly() && recorderBlock_ == nullptr) {
        return;
    }
    const KeyLabeler labeler = model_.store().keyLabeler();
    QList<ShortcutChoicePicker::Entry> entries;
    // The entries are rebuilt each time because the model decides whether going without a chord is
    // offered. The order is none, the presets, then custom.
    if (model_.offersNoShortcut()) {
        entries.append({QStringLiteral("none"), QStringLiteral("不设置"), QStringLiteral("不设置")});
    }
    for (const Shortcut shortcut : Shortcut::allCases()) {
        entries.append({shortcut.rawValue(), shortcut.title(), shortcut.title()});
    }
    entries.append({QStringLiteral("custom"), QStringLiteral("自定义…"), QStringLiteral("自定义…")});
    picker_->setEntries(entries);
    picker_->refresh();
    setTextColor(picker_->titleLabel(), UiEnvironment::shared().colors().primaryText);

    const QString chord = model_.chordDisplayText();
    const bool custom = model_.showsCustomShortcut();
    if (customBadge_ != nullptr) {
        customBadge_->setVisible(custom);
        customBadge_->setText(chord);
    } else {
        recorderBlock_->setVisible(custom);
        // The recorder is described afresh on each refresh, so it has the draft's present chord
        // and the configured cancel key as the forbidden one.
        ShortcutRecorder recorder;
        recorder.title = chord;
        recorder.chord = model_.draft().shortcut;
        recorder.forbiddenKeyCode = model_.store().config().cancelKey.code;
        // The model is told of a running recording because the guide's buttons are disabled for as
        // long as it lasts.
        recorder.onRecording = [this](bool recording) { model_.setRecording(recording); };
        recorder.onRecord = [this](const KeyChord& recorded) { model_.recordShortcut(recorded); };
        recorderBlock_->apply(recorder, labeler);
    }

    // With the chord off, the card is hidden and the note explains that choice instead of the
    // default chord.
    const bool enabled = model_.draft().shortcutEnabled;
    summaryCard_->setVisible(enabled);
    summaryBadge_->setText(chord);
    summaryNote_->setText(
        enabled ? QStringLiteral("默认组合较少与常用快捷键冲突。若与你使用的工具重复，可随时更换。")
                : model_.noShortcutNote());
}

} // namespace corvelle
