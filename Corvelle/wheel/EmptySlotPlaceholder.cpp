/*
 * Paints a rounded tile, a plus sign and a dashed border, in that order, with every measure but
 * the line and dash sizes taken from the square's side. The drawing is a static function that
 * needs no widget; the widget only holds its emphasis and passes in the shared environment's
 * colour scheme, repainting when either changes.
 */
#include "wheel/EmptySlotPlaceholder.h"

#include "kit/SymbolIcon.h"
#include "kit/UiEnvironment.h"
#include "look/WheelColors.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <cmath>

namespace corvelle {

EmptySlotPlaceholder::EmptySlotPlaceholder(double size, bool emphasized, QWidget* parent)
    : QWidget(parent), emphasized_(emphasized) {
    // Rounded up so that a fractional size is not cut off: 40.2 gives a widget of 41 by 41.
    const int side = static_cast<int>(std::ceil(size));
    setFixedSize(side, side);
    setAttribute(Qt::WA_TranslucentBackground);
    connect(&UiEnvironment::shared(), &UiEnvironment::changed, this, qOverload<>(&QWidget::update));
}

void EmptySlotPlaceholder::setEmphasized(bool emphasized) {
    emphasized_ = emphasized;
    update();
}

void EmptySlotPlaceholder::paint(QPainter& painter, const QRectF& rect, bool emphasized, ColorScheme scheme) {
    const WheelColors colors = WheelColors::forScheme(scheme);
    // The shorter side decides, and the square is centred in the rectangle, so an oblong one is
    // not stretched. A side of 50 gives a corner radius of 14.
    const double size = std::min(rect.width(), rect.height());
    const QRectF square(rect.center().x() - size / 2, rect.center().y() - size / 2, size, size);
    const double radius = 0.28 * size;
    constexpr double lineWidth = 0.8;

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath tile;
    tile.addRoundedRect(square, radius, radius);
    painter.fillPath(tile, emphasized ? WheelColors::times(colors.accent, 0.055)
                                      : WheelColors::times(colors.primaryInk, 0.025));

    const double plus = SymbolIcon::boxSize(0.32 * size);
    SymbolIcon::paint(painter, QRectF(square.center() - QPointF(plus / 2, plus / 2), QSizeF(plus, plus)),
                      u"plus", emphasized ? colors.accent : WheelColors::times(colors.secondaryInk, 0.8));

    // Stroked inside the border; Qt's dash lengths count in line widths.
    const QRectF inset = square.adjusted(lineWidth / 2, lineWidth / 2, -lineWidth / 2, -lineWidth / 2);
    QPainterPath border;
    border.addRoundedRect(inset, radius - lineWidth / 2, radius - lineWidth / 2);
    QPen dashed(emphasized ? WheelColors::times(colors.accent, 0.40)
                           : WheelColors::times(colors.secondaryInk, 0.28),
                lineWidth, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
    dashed.setMiterLimit(5);
    // Dividing by the line width gives 3.125 and 4.375 widths, which Qt turns back into dashes of
    // 2.5 and gaps of 3.5.
    dashed.setDashPattern({2.5 / lineWidth, 3.5 / lineWidth});
    dashed.setDashOffset(0);
    painter.strokePath(border, dashed);
    painter.restore();
}

void EmptySlotPlaceholder::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, rect(), emphasized_, UiEnvironment::shared().colorScheme());
}

} // namespace corvelle
