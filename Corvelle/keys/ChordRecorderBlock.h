#pragma once

#include "keys/ShortcutRecorder.h"

#include <QString>
#include <QWidget>

#include <optional>

class QLabel;

namespace corvelle {

// A chord recorder with its explanation under it, and a title beside it when one is given: the block in
// which a user records a chord of their own.
class ChordRecorderBlock : public QWidget {
    Q_OBJECT

public:
    // Without a title the recorder takes the full width; with one it is `recorderWidth` wide at the trailing
    // edge. Recordings read their keys in the layout `layouts` gives when they start.
    ChordRecorderBlock(const std::optional<QString>& title, int recorderWidth, const QString& note,
                       KeyboardLayout::Source layouts, QWidget* parent = nullptr);

    ShortcutRecorder::RecorderButton* recorder() const { return recorder_; }
    QLabel* titleLabel() const { return title_; }
    QLabel* noteLabel() const { return note_; }

    // Applies the recorder's inputs and the colours of the scheme.
    void apply(const ShortcutRecorder& inputs, const KeyLabeler& labeler);

    static constexpr int recorderHeight = 34;

private:
    QLabel* title_ = nullptr;
    ShortcutRecorder::RecorderButton* recorder_;
    QLabel* note_;
};

} // namespace corvelle
