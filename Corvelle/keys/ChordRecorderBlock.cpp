#include "keys/ChordRecorderBlock.h"

#include "kit/SettingsText.h"
#include "kit/UiEnvironment.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace corvelle {

ChordRecorderBlock::ChordRecorderBlock(const std::optional<QString>& title, int recorderWidth,
                                       const QString& note, KeyboardLayout::Source layouts, QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    recorder_ = new ShortcutRecorder::RecorderButton(std::move(layouts), this);
    if (title) {
        auto* row = new QHBoxLayout;
        row->setSpacing(12);
        title_ = settingsLabel(*title, 14, QFont::Normal, false, this);
        row->addWidget(title_, 0, Qt::AlignVCenter);
        row->addStretch(1);
        recorder_->setFixedSize(recorderWidth, recorderHeight);
        row->addWidget(recorder_, 0, Qt::AlignVCenter);
        layout->addLayout(row);
    } else {
        recorder_->setFixedHeight(recorderHeight);
        layout->addWidget(recorder_);
    }
    note_ = settingsLabel(note, 12, QFont::Normal, true, this);
    layout->addWidget(note_);
}

void ChordRecorderBlock::apply(const ShortcutRecorder& inputs, const KeyLabeler& labeler) {
    inputs.update(*recorder_, labeler);
    const UiColors colors = UiEnvironment::shared().colors();
    if (title_ != nullptr) {
        setTextColor(title_, colors.primaryText);
    }
    setTextColor(note_, colors.secondaryText);
}

} // namespace corvelle
