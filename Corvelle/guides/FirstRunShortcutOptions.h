#pragma once

#include "KeyboardLayout.h"
#include "guides/FirstRunParts.h"

#include <QWidget>

class QLabel;

namespace corvelle {

class ChordRecorderBlock;
class FirstRunModel;
class ShortcutChoicePicker;

// The ordinary chord of the first-run guide, as the main activation or as the hyper key's fallback: the
// picker of no chord, a preset or a custom chord, the custom chord's recorder (a key chip in review), and
// the summary of the chord chosen.
class FirstRunShortcutOptions : public QWidget {
    Q_OBJECT

public:
    FirstRunShortcutOptions(FirstRunModel& model, KeyboardLayout::Source layouts, QWidget* parent = nullptr);
    ~FirstRunShortcutOptions() override;

    ShortcutChoicePicker* picker() const { return picker_; }
    ChordRecorderBlock* recorderBlock() const { return recorderBlock_; }
    firstrun::KeyBadge* customBadge() const { return customBadge_; }
    QWidget* summaryCard() const { return summaryCard_; }
    firstrun::KeyBadge* summaryBadge() const { return summaryBadge_; }
    QLabel* summaryNote() const { return summaryNote_; }

public Q_SLOTS:
    void refresh();

private:
    FirstRunModel& model_;
    ShortcutChoicePicker* picker_;
    ChordRecorderBlock* recorderBlock_ = nullptr;
    firstrun::KeyBadge* customBadge_ = nullptr;
    firstrun::Plate* summaryCard_;
    firstrun::KeyBadge* summaryBadge_;
    QLabel* summaryNote_;
};

} // namespace corvelle
