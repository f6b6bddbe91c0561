#pragma once

#include <QColor>
#include <QString>

class QLabel;
class QWidget;

namespace corvelle {

// A symbol beside a label, as one line of a page; the label moves into the line.
QWidget* symbolLine(const QString& symbol, QLabel* label, qreal points, int leadingInset, QWidget* parent);

// Tints a symbol line's symbol and text.
void setLineColor(QWidget* line, const QColor& color);

} // namespace corvelle
