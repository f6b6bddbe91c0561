/*
 * Makes fonts whose size in pixels follows from the points whatever the device's resolution, and
 * measures, truncates and draws single lines with them. A font fits the device it was made for, so
 * the painter should draw on one of the same vertical dpi.
 */
#include "wheel/WheelText.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QPainter>

namespace corvelle::WheelText {

namespace {

QFont sized(QFont font, const QPaintDevice* device, double points, QFont::Weight weight) {
    const double dpi = device != nullptr ? device->logicalDpiY() : 72.0;
    // Qt turns points into pixels by dpi / 72, which this cancels: 12 points at 96 dpi become 9,
    // drawn as 12 pixels. Without a device the size stays as given.
    font.setPointSizeF(points * 72.0 / dpi);
    font.setWeight(weight);
    return font;
}

} // namespace

QFont font(const QPaintDevice* device, double points, QFont::Weight weight) {
    return sized(QGuiApplication::font(), device, points, weight);
}

QFont monospacedFont(const QPaintDevice* device, double points, QFont::Weight weight) {
    return sized(QFontDatabase::systemFont(QFontDatabase::FixedFont), device, points, weight);
}

double lineHeight(double points) {
    return points * 1.2;
}

void drawLine(QPainter& painter, const QRectF& frame, const QString& text, const QFont& font,
              const QColor& color, Qt::Alignment horizontal) {
    // Measured for the painter's device, so that the text is cut by the widths it is drawn with.
    const QFontMetricsF metrics(font, painter.device());
    const QString shown = metrics.elidedText(text, Qt::ElideRight, frame.width(), Qt::TextSingleLine);
    painter.save();
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(frame, static_cast<int>(horizontal | Qt::AlignVCenter | Qt::TextSingleLine), shown);
    painter.restore();
}

double width(const QPainter& painter, const QFont& font, const QString& text) {
    return QFontMetricsF(font, painter.device()).horizontalAdvance(text);
}

} // namespace corvelle::WheelText
