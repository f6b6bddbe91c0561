#pragma once

#include "KeyboardLayout.h"
#include "keys/ShortcutRecorder.h"

#include <QWidget>

class QLabel;

namespace corvelle {

class SettingsSegmentedControl;
class Store;

// The extra way of cancelling a shown wheel besides Esc, the right button and the centre: a key of the
// user's choice, recorded here, or the arrow opposite the selection.
class WheelCancellationSettingsView : public QWidget {
    Q_OBJECT

public:
    // The cancel-key recorder reads its keys in the layout `layouts` gives when a recording starts.
    WheelCancellationSettingsView(Store& store, KeyboardLayout::Source layouts, QWidget* parent = nullptr);
    ~WheelCancellationSettingsView() override;

    SettingsSegmentedControl* modeControl() const { return modeControl_; }
    QWidget* keyRow() const { return keyRow_; }
    ShortcutRecorder::RecorderButton* recorder() const { return recorder_; }
    QLabel* exampleCaption() const { return example_; }

    // The recorder's inputs for the configuration in force.
    ShortcutRecorder recorderInputs();

public Q_SLOTS:
    void refresh();

private:
    void record(const KeyChord& chord);

    Store& store_;
    QLabel* caption_;
    QLabel* modeTitle_;
    SettingsSegmentedControl* modeControl_;
    QWidget* keyRow_;
    QLabel* keyTitle_;
    ShortcutRecorder::RecorderButton* recorder_;
    QLabel* example_;
};

} // namespace corvelle
