#pragma once

#include "kit/Binding.h"

#include <QList>
#include <QString>
#include <QWidget>

class QComboBox;
class QLabel;

namespace corvelle {

// A labelled pop-up picker of the activation chord: the title leading, the picker at the trailing edge. Each
// entry is a tag with its text and the name accessibility reads for it; the binding holds the chosen tag.
// Only a choice of the user writes the binding.
class ShortcutChoicePicker : public QWidget {
    Q_OBJECT

public:
    struct Entry {
        QString tag;
        QString text;
        QString accessibilityLabel;
        bool operator==(const Entry&) const = default;
    };

    ShortcutChoicePicker(const QString& title, Binding<QString> choice, int pickerWidth,
                         QWidget* parent = nullptr);

    QLabel* titleLabel() const { return title_; }
    QComboBox* picker() const { return picker_; }
    // The tag shown.
    QString shownTag() const;

    // Replaces the entries when they differ (the keyboard layout may rename a key).
    void setEntries(const QList<Entry>& entries);
    void setPickerToolTip(const QString& text);

public Q_SLOTS:
    // Shows the binding's tag.
    void refresh();

private:
    Binding<QString> choice_;
    QList<Entry> entries_;
    QLabel* title_;
    QComboBox* picker_;
};

} // namespace corvelle
