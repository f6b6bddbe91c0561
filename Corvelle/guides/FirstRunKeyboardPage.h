#pragma once

#include "KeyboardLayout.h"

#include <QWidget>

class QLabel;

namespace corvelle {

class FirstRunModel;
class FirstRunShortcutOptions;
class HyperKeyShortcutUsageView;
class OriginalKeyTapSettingsView;
class SettingsDisclosure;
class SettingsSegmentedControl;
class ShortcutChoicePicker;
namespace firstrun {
class KeyBadge;
}

// The second step: the hyper key or an ordinary chord, and that choice's options: for the hyper key its
// source, its trigger, the double tap and the usage, with the fallback chord when the guide came back for
// it; for the ordinary chord the chord options. In review every control is disabled and recorders are key
// chips.
class FirstRunKeyboardPage : public QWidget {
    Q_OBJECT

public:
    FirstRunKeyboardPage(FirstRunModel& model, KeyboardLayout::Source layouts, QWidget* parent = nullptr);
    ~FirstRunKeyboardPage() override;

    SettingsSegmentedControl* inputControl() const { return input_; }
    QWidget* superKeyOptions() const { return superKeyOptions_; }
    ShortcutChoicePicker* sourcePicker() const { return sourcePicker_; }
    QWidget* sourceRecorder() const { return sourceRecorder_; }
    firstrun::KeyBadge* sourceBadge() const { return sourceBadge_; }
    ShortcutChoicePicker* triggerPicker() const { return triggerPicker_; }
    QLabel* triggerNote() const { return triggerNote_; }
    SettingsDisclosure* usageDisclosure() const { return usage_; }
    QWidget* fallbackHeading() const { return fallbackHeading_; }
    FirstRunShortcutOptions* shortcutOptions() const { return shortcutOptions_; }

public Q_SLOTS:
    void refresh();

private:
    FirstRunModel& model_;
    SettingsSegmentedControl* input_;
    QWidget* superKeyOptions_;
    ShortcutChoicePicker* sourcePicker_;
    QWidget* customSource_;
    QWidget* sourceRecorder_ = nullptr;
    firstrun::KeyBadge* sourceBadge_ = nullptr;
    ShortcutChoicePicker* triggerPicker_;
    QLabel* triggerNote_;
    OriginalKeyTapSettingsView* doubleTap_;
    HyperKeyShortcutUsageView* usageView_;
    SettingsDisclosure* usage_;
    QList<QWidget*> fallback_;
    QWidget* fallbackHeading_;
    FirstRunShortcutOptions* shortcutOptions_;
};

} // namespace corvelle
