/*
 * Draws the guide's buttons from a small style value that holds the role and the palette. The
 * button widget builds that value anew for each paint and passes it its rectangle, title and
 * pressed state, so a change of colour scheme shows at the next repaint.
 */
#include "guides/SuperKeyGuideButtonStyle.h"

#include "kit/SettingsKit.h"
#include "kit/SoftShadow.h"
#include "kit/UiEnvironment.h"

#include <QLinearGradient>
#include <QPainter>

namespace corvelle {

void SuperKeyGuideButtonStyle::paint(QPainter& painter, const QRectF& rect, const QString& label,
                                     bool pressed) const {
    // Saved and restored so that the opacity, pen and font set here do not leak into the caller's
    // later drawing.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(pressed ? pressedOpacity : 1.0);
    // The plate gives up the bottom row to the shadow, which is offset by 1: a button 41 high has
    // a plate of 40.
    const QRectF plate = rect.adjusted(0, 0, 0, -1);
    const QPainterPath shape = kit::roundedRect(plate, cornerRadius);
    SoftShadow{
        .color = QColor::fromRgbF(0, 0, 0, palette.isDark ? 0.075f : 0.03f), .radius = 1, .offset = {0, 1}}
        .paint(painter, shape);
    QLinearGradient fill(plate.topLeft(), plate.bottomLeft());
    // The secondary button has the same colour at both stops, so its gradient comes out flat.
    fill.setColorAt(0, primary ? palette.primaryTop() : palette.secondaryFill());
    fill.setColorAt(1, primary ? palette.primaryBottom() : palette.secondaryFill());
    painter.fillPath(shape, fill);
    kit::strokeInside(painter, plate, cornerRadius, border(), 1);
    painter.setPen(foreground());
    painter.setFont(kit::systemFont(13, QFont::Medium));
    painter.drawText(plate, Qt::AlignCenter, label);
    painter.restore();
}

SuperKeyGuideButton::SuperKeyGuideButton(const QString& title, bool primary, QWidget* parent)
    : QAbstractButton(parent), primary_(primary) {
    setTitle(title);
    setFixedHeight(SuperKeyGuideButtonStyle::height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    // Overload selection is needed because update also exists with arguments.
    connect(this, &QAbstractButton::pressed, this, qOverload<>(&QWidget::update));
    connect(this, &QAbstractButton::released, this, qOverload<>(&QWidget::update));
}

void SuperKeyGuideButton::setTitle(const QString& title) {
    setText(title);
    setAccessibleName(title);
    update();
}

SuperKeyGuideButtonStyle SuperKeyGuideButton::style() const {
    return {.primary = primary_,
            .palette = {.isDark = UiEnvironment::shared().colorScheme() == ColorScheme::dark}};
}

QSize SuperKeyGuideButton::sizeHint() const {
    // Measured in the font that the style paints with, not the widget's own font; the two must
    // change together. The extra 32 leaves 16 on each side of the title.
    return {QFontMetrics(kit::systemFont(13, QFont::Medium)).horizontalAdvance(text()) + 32,
            SuperKeyGuideButtonStyle::height};
}

void SuperKeyGuideButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    style().paint(painter, rect(), text(), isDown());
}

} // namespace corvelle
