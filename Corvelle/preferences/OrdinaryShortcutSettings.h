#pragma once

#include "KeyboardLayout.h"

#include <QWidget>

class QLabel;

namespace corvelle {

class ChordRecorderBlock;
class PreferencesModel;
class ShortcutChoicePicker;

// The card "普通组合键" of the keys-and-actions section: what the ordinary chord is for, the picker of no
// chord, a preset or a custom chord, the custom chord's recorder, and a warning while there is no chord.
class OrdinaryShortcutSettings : public QWidget {
    Q_OBJECT

public:
    OrdinaryShortcutSettings(PreferencesModel& model, KeyboardLayout::Source layouts,
                             QWidget* parent = nullptr);
    ~OrdinaryShortcutSettings() override;

    QLabel* introduction() const { return introduction_; }
    ShortcutChoicePicker* picker() const { return picker_; }
    ChordRecorderBlock* recorderBlock() const { return recorderBlock_; }
    QLabel* warning() const { return warning_; }

public Q_SLOTS:
    void refresh();

private:
    PreferencesModel& model_;
    QLabel* introduction_;
    ShortcutChoicePicker* picker_;
    ChordRecorderBlock* recorderBlock_;
    QLabel* warning_;
};

} // namespace corvelle
