#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

class QPaintDevice;
class QPainter;

namespace corvelle {

// Text of the wheel's pictures. Sizes are points, drawn as that many device-independent pixels; every text
// is plain text.
namespace WheelText {

// The program's font at a size in points (fractions allowed) for a paint device.
QFont font(const QPaintDevice* device, double points, QFont::Weight weight = QFont::Normal);
QFont monospacedFont(const QPaintDevice* device, double points, QFont::Weight weight = QFont::Normal);

// The height of one line of text of a size.
double lineHeight(double points);

// One line in `frame`, truncated at the end when too long, centred vertically.
void drawLine(QPainter& painter, const QRectF& frame, const QString& text, const QFont& font,
              const QColor& color, Qt::Alignment horizontal = Qt::AlignHCenter);

// The width one line of text takes.
double width(const QPainter& painter, const QFont& font, const QString& text);

} // namespace WheelText

} // namespace corvelle
