/*
 * Builds a settings row around a binding and keeps no copy of the number. A move of the slider
 * goes straight into the binding, while the way back, from binding to slider and text, runs only
 * through `refresh`, which the owner calls.
 */
#include "wheel/WheelSettingSlider.h"

#include "kit/SettingsSlider.h"
#include "kit/SettingsText.h"
#include "kit/UiEnvironment.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace corvelle {

WheelSettingSlider::WheelSettingSlider(const QString& title, Binding<double> value, double minimum,
                                       double maximum, const QString& detail, QWidget* parent)
    : QWidget(parent), value_(std::move(value)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    title_ = settingsLabel(title, 14, QFont::Normal, false, this);
    header->addWidget(title_, 0, Qt::AlignVCenter);
    header->addStretch(1);
    valueText_ = settingsLabel(QString(), 12, QFont::Normal, false, this);
    // Only the families are swapped for the system's fixed-width ones, so the label keeps the size
    // and weight it was made with.
    QFont monospaced = valueText_->font();
    monospaced.setFamilies(QFontDatabase::systemFont(QFontDatabase::FixedFont).families());
    valueText_->setFont(monospaced);
    header->addWidget(valueText_, 0, Qt::AlignVCenter);
    layout->addLayout(header);

    slider_ = new SettingsSlider(minimum, maximum, this);
    slider_->setAccessibleName(title);
    layout->addWidget(slider_);
    // This writes the value but leaves the text beside the title alone, since the wording comes
    // from the caller of `refresh`.
    connect(slider_, &SettingsSlider::moved, this, [this](double moved) { value_.set(moved); });

    detail_ = settingsLabel(detail, 12, QFont::Normal, true, this);
    layout->addWidget(detail_);
}

// Needed once after construction as well, because the constructor leaves the value text empty and
// sets neither the slider's position nor these colours.
void WheelSettingSlider::refresh(const QString& valueText) {
    slider_->setCurrentValue(value_.get());
    valueText_->setText(valueText);
    const UiColors colors = UiEnvironment::shared().colors();
    setTextColor(title_, colors.primaryText);
    setTextColor(valueText_, colors.secondaryText);
    setTextColor(detail_, colors.secondaryText);
}

} // namespace corvelle
