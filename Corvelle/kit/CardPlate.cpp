/*
 * Fills a rounded rectangle and then strokes its outline over the edge of the fill; the colours
 * are fetched at each paint, so a repaint picks up a new scheme.
 */
#include "kit/CardPlate.h"

#include "kit/SettingsKit.h"
#include "kit/UiEnvironment.h"

#include <QPainter>

namespace corvelle {

CardPlate::CardPlate(qreal cornerRadius, QWidget* parent) : QWidget(parent), cornerRadius_(cornerRadius) {}

void CardPlate::paintEvent(QPaintEvent*) {
    const UiColors colors = UiEnvironment::shared().colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(kit::roundedRect(rect(), cornerRadius_), colors.cardFill);
    kit::strokeInside(painter, rect(), cornerRadius_, colors.hairline, 1);
}

} // namespace corvelle
