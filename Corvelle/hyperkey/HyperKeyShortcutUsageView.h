#pragma once

#include "kit/Binding.h"

#include <QAbstractButton>
#include <QWidget>

class QLabel;

namespace corvelle {

class SymbolIcon;

// One choice of HyperKeyShortcutUsageView: a card with a radio mark, a title and a detail; the whole card is
// the button. Checked while it is the selected choice.
class HyperKeyUsageChoiceCard : public QAbstractButton {
    Q_OBJECT

public:
    HyperKeyUsageChoiceCard(const QString& title, const QString& detail, QWidget* parent = nullptr);

    void setSelected(bool selected);
    bool isSelected() const { return isChecked(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& position) const override;

private:
    void applyColors();

    SymbolIcon* mark_;
    QLabel* title_;
    QLabel* detail_;
};

// Chooses what the hyper key sends to other applications: the four modifiers (regular use), or three with
// Shift left free for a second set of chords (extended use).
class HyperKeyShortcutUsageView : public QWidget {
    Q_OBJECT

public:
    HyperKeyShortcutUsageView(Binding<bool> includesShift, bool hasSavedShortcuts, QWidget* parent = nullptr);

    void setHasSavedShortcuts(bool hasSavedShortcuts);
    HyperKeyUsageChoiceCard* regularCard() const { return regular_; }
    HyperKeyUsageChoiceCard* extendedCard() const { return extended_; }
    // The items shown, top to bottom.
    QList<QWidget*> items() const;

public Q_SLOTS:
    void refresh();

private:
    Binding<bool> includesShift_;
    QLabel* introduction_;
    HyperKeyUsageChoiceCard* regular_;
    HyperKeyUsageChoiceCard* extended_;
    QLabel* companionNote_;
    QLabel* savedNote_;
};

} // namespace corvelle
