#pragma once

#include "kit/Binding.h"

#include <QString>
#include <QWidget>

class QLabel;

namespace corvelle {

class SettingsSlider;

// A slider row of the wheel's behaviour: the title with the value's text at the trailing edge, the slider,
// and a sentence on what the setting does. Only the user's moves write the binding.
class WheelSettingSlider : public QWidget {
    Q_OBJECT

public:
    WheelSettingSlider(const QString& title, Binding<double> value, double minimum, double maximum,
                       const QString& detail, QWidget* parent = nullptr);

    SettingsSlider* slider() const { return slider_; }
    QLabel* valueLabel() const { return valueText_; }
    QLabel* detailLabel() const { return detail_; }

    // Shows the binding's value with this text beside the title.
    void refresh(const QString& valueText);

private:
    Binding<double> value_;
    QLabel* title_;
    QLabel* valueText_;
    SettingsSlider* slider_;
    QLabel* detail_;
};

} // namespace corvelle
