/*
 * Builds a row of a symbol and a label and recolours it later, finding the icon by the object name
 * given at creation, so both places must use the same name.
 */
#include "kit/SymbolLine.h"

#include "kit/SettingsText.h"
#include "kit/SymbolIcon.h"

#include <QHBoxLayout>
#include <QLabel>

namespace corvelle {

QWidget* symbolLine(const QString& symbol, QLabel* label, qreal points, int leadingInset, QWidget* parent) {
    auto* line = new QWidget(parent);
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(leadingInset, 0, 0, 0);
    layout->setSpacing(5);
    auto* icon = new SymbolIcon(symbol, points, line);
    icon->setObjectName(QStringLiteral("symbol"));
    // Top alignment keeps the symbol beside the first line when the label wraps.
    layout->addWidget(icon, 0, Qt::AlignTop);
    label->setParent(line);
    layout->addWidget(label, 1);
    return line;
}

void setLineColor(QWidget* line, const QColor& color) {
    if (auto* icon = line->findChild<SymbolIcon*>(QStringLiteral("symbol"))) {
        icon->setColor(color);
    }
    for (QLabel* label : line->findChildren<QLabel*>()) {
        setTextColor(label, color);
    }
}

} // namespace corvelle
