/*
 * Binds one slider to the store's dead zone: moving it writes a changed configuration, and the
 * store's change signal refreshes the slider from the stored value.
 */
#include "wheel/WheelCenterCancellationSettingsView.h"

#include "kit/UiEnvironment.h"
#include "store/Store.h"
#include "wheel/WheelSettingSlider.h"

#include <QVBoxLayout>

namespace corvelle {

WheelCenterCancellationSettingsView::WheelCenterCancellationSettingsView(Store& store, QWidget* parent)
    : QWidget(parent), store_(store) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    slider_ = new WheelSettingSlider(
        QStringLiteral("回到中心时的取消范围"),
        {[this] { return store_.config().deadZone; },
         [this](const double& deadZone) {
             // Copied from the store at the moment of the change, so the other settings keep their
             // current values.
             Configuration updated = store_.config();
             updated.deadZone = deadZone;
             store_.setConfig(updated);
         }},
        20, 80, QStringLiteral("把鼠标移回轮盘中心，再松开呼出键即可放弃选择。向右调大范围，会更容易取消。"),
        this);
    layout->addWidget(slider_);
    connect(&store_, &Store::configChanged, this, &WheelCenterCancellationSettingsView::refresh);
    connect(&UiEnvironment::shared(), &UiEnvironment::changed, this,
            &WheelCenterCancellationSettingsView::refresh);
    // The signals report later changes only, so the slider is brought up to date once here.
    refresh();
}

void WheelCenterCancellationSettingsView::refresh() {
    // The size itself is never shown as a number.
    slider_->refresh(QStringLiteral("小 → 大"));
}

} // namespace corvelle
