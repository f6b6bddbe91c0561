#pragma once

#include "kit/SettingsKit.h"

#include <QColor>
#include <QLabel>
#include <QPalette>
#include <QString>

namespace corvelle {

// A label of the settings pages: plain text, so markup in a name or a message is shown as typed.
inline QLabel* settingsLabel(const QString& text, qreal points, QFont::Weight weight, bool wraps,
                             QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(kit::systemFont(points, weight));
    label->setWordWrap(wraps);
    return label;
}

inline void setTextColor(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    widget->setPalette(palette);
}

} // namespace corvelle
