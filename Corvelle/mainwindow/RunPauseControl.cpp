/*
 * Draws a dot and a text as one clickable button. setLabel() stores the label that the text, the
 * dot's colour and the width all derive from, and colours are read from UiEnvironment at each
 * paint, so a change there needs only a repaint.
 */
#include "mainwindow/RunPauseControl.h"

#include "kit/PlainToolTip.h"
#include "kit/SettingsKit.h"
#include "kit/UiEnvironment.h"

#include <QPainter>

#include <cmath>

namespace corvelle {

namespace {
constexpr int spacing = 6;
} // namespace

RunPauseControl::RunPauseControl(QWidget* parent) : QAbstractButton(parent) {
    setFont(kit::systemFont(11.5, QFont::Normal));
    setToolTip(plainToolTip(QStringLiteral("暂停或恢复轮盘")));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(&UiEnvironment::shared(), &UiEnvironment::changed, this, qOverload<>(&QWidget::update));
}

void RunPauseControl::setLabel(const RunPauseLabel& label) {
    label_ = label;
    setText(label.text);
    setAccessibleName(label.text);
    // The size policy is fixed, so the layout gives a new text its width only after it is told
    // that sizeHint() changed.
    updateGeometry();
    update();
}

QColor RunPauseControl::dotColor() const {
    const UiColors colors = UiEnvironment::shared().colors();
    return label_.accentDot ? colors.accent : colors.secondaryText;
}

// Must match the geometry in paintEvent(): a text 40 pixels wide gives 5 + 6 + 40 = 51. The height
// is at least 30, more when the font needs it.
QSize RunPauseControl::sizeHint() const {
    const QFontMetrics metrics(font());
    const int textWidth = metrics.horizontalAdvance(text());
    return {static_cast<int>(std::ceil(dotSide)) + spacing + textWidth,
            std::max(minimumHeight, metrics.height())};
}

void RunPauseControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Disabled wins over pressed, and the opacity covers dot and text alike.
    painter.setOpacity(!isEnabled() ? 0.4 : isDown() ? 0.7 : 1.0);
    const QRectF dot(0, (height() - dotSide) / 2, dotSide, dotSide);
    painter.setPen(Qt::NoPen);
    painter.setBrush(dotColor());
    painter.drawEllipse(dot);
    painter.setPen(UiEnvironment::shared().colors().secondaryText);
    painter.setFont(font());
    painter.drawText(QRectF(dotSide + spacing, 0, width() - dotSide - spacing, height()),
                     Qt::AlignLeft | Qt::AlignVCenter, text());
}

} // namespace corvelle
