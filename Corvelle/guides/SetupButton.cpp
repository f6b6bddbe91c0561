/*
 * Draws a button whose fixed size comes from its title: the size hint measures the text, and the
 * fixed size policy holds layouts to it.
 */
#include "guides/SetupButton.h"

#include "kit/SettingsKit.h"
#include "kit/UiEnvironment.h"

#include <QFontMetrics>
#include <QPainter>

namespace corvelle {

namespace {
constexpr int buttonHeight = 36;
constexpr int horizontalPadding = 17;
constexpr qreal radius = 9;
} // namespace

SetupButton::SetupButton(const QString& title, bool primary, QWidget* parent)
    : QAbstractButton(parent), primary_(primary) {
    setText(title);
    setAccessibleName(title);
    setFont(kit::systemFont(12.5, QFont::Medium));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setFixedHeight(buttonHeight);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize SetupButton::sizeHint() const {
    // Padding is added on both sides: a title 60 wide gives 60 + 2 * 17 = 94 by 36.
    return {QFontMetrics(font()).horizontalAdvance(text()) + 2 * horizontalPadding, buttonHeight};
}

void SetupButton::paintEvent(QPaintEvent*) {
    const UiColors colors = UiEnvironment::shared().colors();
    // Disabled is tested first, so it wins over pressed. The opacity is handed to the layer as a
    // whole, and the plate and title inside are given their ordinary colours.
    const qreal opacity = !isEnabled() ? 0.4 : isDown() ? 0.7 : 1.0;
    kit::paintLayer(this, opacity, [&](QPainter& painter) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(kit::roundedRect(QRectF(rect()), radius),
                         primary_ ? colors.accent : kit::withOpacity(colors.primaryText, 0.045));
        painter.setPen(primary_ ? colors.windowBackground : colors.primaryText);
        painter.setFont(font());
        painter.drawText(rect(), Qt::AlignCenter, text());
    });
}

} // namespace corvelle
