/*
 * Binds one slider to the activation delay in the store: the slider reads and writes the value
 * through two callbacks, and refresh gives it the matching text.
 */
#include "wheel/WheelActivationDelaySettingsView.h"

#include "kit/UiEnvironment.h"
#include "preferences/PreferencesText.h"
#include "store/Store.h"
#include "wheel/WheelSettingSlider.h"

#include <QVBoxLayout>

namespace corvelle {

WheelActivationDelaySettingsView::WheelActivationDelaySettingsView(Store& store, QWidget* parent)
    : QWidget(parent), store_(store) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    slider_ = new WheelSettingSlider(
        QStringLiteral("轮盘出现前的等待"),
        {[this] { return store_.config().activationDelay; },
         [this](const double& delay) {
             // setConfig takes a whole configuration, so the current one is copied and one field
             // changed; the other settings keep their values.
             Configuration updated = store_.config();
             updated.activationDelay = delay;
             store_.setConfig(updated);
         }},
        0.08, 0.6, QStringLiteral("按住呼出键后，等待这段时间再显示轮盘。向左更快，向右可减少误触。"), this);
    layout->addWidget(slider_);
    // Also keeps the slider right when something else changes the configuration.
    connect(&store_, &Store::configChanged, this, &WheelActivationDelaySettingsView::refresh);
    connect(&UiEnvironment::shared(), &UiEnvironment::changed, this,
            &WheelActivationDelaySettingsView::refresh);
    // The signals report only later changes, so the first text has to be set here.
    refresh();
}

void WheelActivationDelaySettingsView::refresh() {
    slider_->refresh(PreferencesText::activationDelayText(store_.config().activationDelay));
}

} // namespace corvelle
