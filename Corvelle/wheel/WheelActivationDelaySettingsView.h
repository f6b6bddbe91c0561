#pragma once

#include <QWidget>

namespace corvelle {

class Store;
class WheelSettingSlider;

// How long the activation input is held before the wheel shows: a slider over 0.08 to 0.6 s.
class WheelActivationDelaySettingsView : public QWidget {
    Q_OBJECT

public:
    explicit WheelActivationDelaySettingsView(Store& store, QWidget* parent = nullptr);

    WheelSettingSlider* slider() const { return slider_; }

public Q_SLOTS:
    void refresh();

private:
    Store& store_;
    WheelSettingSlider* slider_;
};

} // namespace corvelle
