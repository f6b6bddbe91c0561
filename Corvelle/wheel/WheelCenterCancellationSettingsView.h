#pragma once

#include <QWidget>

namespace corvelle {

class Store;
class WheelSettingSlider;

// How large the centre region is in which releasing cancels: a slider over 20 to 80 points.
class WheelCenterCancellationSettingsView : public QWidget {
    Q_OBJECT

public:
    explicit WheelCenterCancellationSettingsView(Store& store, QWidget* parent = nullptr);

    WheelSettingSlider* slider() const { return slider_; }

public Q_SLOTS:
    void refresh();

private:
    Store& store_;
    WheelSettingSlider* slider_;
};

} // namespace corvelle
