#include "keys/ShortcutChoicePicker.h"

#include "kit/PlainToolTip.h"
#include "kit/SettingsText.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QSignalBlocker>

namespace corvelle {

ShortcutChoicePicker::ShortcutChoicePicker(const QString& title, Binding<QString> choice, int pickerWidth,
                                           QWidget* parent)
    : QWidget(parent), choice_(std::move(choice)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    title_ = settingsLabel(title, 14, QFont::Normal, false, this);
    row->addWidget(title_, 0, Qt::AlignVCenter);
    row->addStretch(1);
    picker_ = new QComboBox(this);
    picker_->setFixedWidth(pickerWidth);
    picker_->setAccessibleName(title);
    row->addWidget(picker_, 0, Qt::AlignVCenter | Qt::AlignRight);
    // `activated` comes from the user alone, never from showing a tag.
    connect(picker_, &QComboBox::activated, this, [this](int index) {
        choice_.set(picker_->itemData(index).toString());
        refresh();
    });
}

QString ShortcutChoicePicker::shownTag() const {
    return picker_->currentData().toString();
}

void ShortcutChoicePicker::setEntries(const QList<Entry>& entries) {
    if (entries == entries_) {
        return;
    }
    entries_ = entries;
    const QSignalBlocker blocker(picker_);
    picker_->clear();
    for (const Entry& entry : entries_) {
        picker_->addItem(entry.text, entry.tag);
        picker_->setItemData(picker_->count() - 1, entry.accessibilityLabel, Qt::AccessibleTextRole);
    }
    refresh();
}

void ShortcutChoicePicker::setPickerToolTip(const QString& text) {
    picker_->setToolTip(plainToolTip(text));
}

void ShortcutChoicePicker::refresh() {
    const QSignalBlocker blocker(picker_);
    picker_->setCurrentIndex(picker_->findData(choice_.get()));
}

} // namespace corvelle
