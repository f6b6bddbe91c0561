#pragma once

#include "look/ColorScheme.h"

#include <QWidget>

class QPainter;

namespace corvelle {

// The dashed square with a plus sign that stands for an empty slot, in the colour scheme of the UI
// environment.
class EmptySlotPlaceholder : public QWidget {
    Q_OBJECT

public:
    explicit EmptySlotPlaceholder(double size, bool emphasized = false, QWidget* parent = nullptr);

    bool isEmphasized() const { return emphasized_; }
    void setEmphasized(bool emphasized);

    // Draws the placeholder as the square `rect`; emphasized draws it in the accent colour.
    static void paint(QPainter& painter, const QRectF& rect, bool emphasized, ColorScheme scheme);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool emphasized_;
};

} // namespace corvelle
