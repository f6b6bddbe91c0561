#pragma once

#include "kit/Binding.h"

#include <QWidget>

class QLabel;

namespace corvelle {

class SettingsToggle;

// The switch for the double tap that gives the hyper key's own function back, with its explanation.
class OriginalKeyTapSettingsView : public QWidget {
    Q_OBJECT

public:
    explicit OriginalKeyTapSettingsView(Binding<bool> doubleTapOriginalKey, QWidget* parent = nullptr);

    SettingsToggle* toggle() const { return toggle_; }
    QString explanation() const;

public Q_SLOTS:
    // Re-reads the binding after the owner changed the value.
    void refresh();

private:
    Binding<bool> doubleTapOriginalKey_;
    SettingsToggle* toggle_;
    QLabel* explanation_;
};

} // namespace corvelle
