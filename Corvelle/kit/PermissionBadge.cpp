/*
 * Draws a tinted capsule behind a plain-text label. The ink is set again whenever the shared
 * environment changes, while the fill is read at paint time.
 */
#include "kit/PermissionBadge.h"

#include "kit/SettingsKit.h"
#include "kit/SettingsText.h"
#include "kit/UiEnvironment.h"

#include <QPainter>

namespace corvelle {

PermissionBadge::PermissionBadge(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setTextFormat(Qt::PlainText);
    setFont(kit::systemFont(10, QFont::DemiBold));
    setContentsMargins(6, 3, 6, 3);
    const auto applyColors = [this] { setTextColor(this, UiEnvironment::shared().colors().warningText); };
    connect(&UiEnvironment::shared(), &UiEnvironment::changed, this, applyColors);
    applyColors();
}

void PermissionBadge::paintEvent(QPaintEvent* event) {
    const QColor orange = UiEnvironment::shared().colors().warning;
    const bool dark = UiEnvironment::shared().colorScheme() == ColorScheme::dark;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half the height makes both ends semicircles: a badge 20 pixels high has a radius of 10.
    const qreal radius = height() / 2.0;
    painter.setPen(Qt::NoPen);
    painter.setBrush(kit::withOpacity(orange, dark ? 0.16 : 0.12));
    painter.drawRoundedRect(rect(), radius, radius);
    // This painter must end before QLabel opens its own on the same widget; the text then lands on
    // top of the capsule.
    painter.end();
    QLabel::paintEvent(event);
}

} // namespace corvelle
