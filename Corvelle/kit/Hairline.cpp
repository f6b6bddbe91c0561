/*
 * Fills the whole one-pixel strip with the shared environment's hairline colour, read afresh at
 * each paint.
 */
#include "kit/Hairline.h"

#include "kit/UiEnvironment.h"

#include <QPainter>

namespace corvelle {

Hairline::Hairline(QWidget* parent) : QWidget(parent) {
    setFixedHeight(1);
}

void Hairline::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), UiEnvironment::shared().colors().hairline);
}

} // namespace corvelle
