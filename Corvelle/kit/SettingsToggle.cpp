/*
 * Draws a labelled switch and gives layouts its size, while the checkable button base keeps the
 * on/off state and handles clicks. The size hint and the painting share the same track and gap
 * constants, so they must change together. Colours are read from the shared environment at each
 * paint, and its change signal only schedules a repaint.
 */
#include "kit/SettingsToggle.h"

#include "kit/SettingsKit.h"
#include "kit/UiEnvironment.h"

#include <QFontMetricsF>
#include <QPainter>

namespace corvelle {

namespace {

constexpr QSizeF track(36, 20);
constexpr qreal gap = 12;
constexpr qreal titlePoints = 13;

} // namespace

SettingsToggle::SettingsToggle(const QString& title, QWidget* parent) : QAbstractButton(parent) {
    setText(title);
    setCheckable(true);
    setFont(kit::systemFont(titlePoints, QFont::Normal));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(&UiEnvironment::shared(), &UiEnvironment::changed, this, qOverload<>(&QWidget::update));
}

// A font 16 high gives max(20, 16) + 4 = 24, which leaves 2 above and below the track.
QSize SettingsToggle::sizeHint() const {
    const QFontMetricsF metrics(font());
    return QSizeF(metrics.horizontalAdvance(text()) + gap + track.width(),
                  std::max(track.height(), metrics.height()) + 4)
        .toSize();
}

QSize SettingsToggle::minimumSizeHint() const {
    return sizeHint();
}

// The whole widget toggles, including the empty stretch between title and switch.
bool SettingsToggle::hitButton(const QPoint& position) const {
    return rect().contains(position);
}

void SettingsToggle::paintEvent(QPaintEvent*) {
    const UiColors colors = UiEnvironment::shared().colors();
    const bool dark = UiEnvironment::shared().colorScheme() == ColorScheme::dark;
    kit::paintLayer(this, isEnabled() ? 1.0 : 0.4, [&](QPainter& painter) {
        painter.setRenderHint(QPainter::Antialiasing);
        // In bounds of 200 x 24 the track starts at 164 and the title may take 164 - 12 = 152; a
        // longer one is elided.
        const QRectF bounds = rect();
        const QRectF switchRect(bounds.right() - track.width(), bounds.center().y() - track.height() / 2,
                                track.width(), track.height());
        painter.setFont(font());
        painter.setPen(colors.primaryText);
        const QRectF titleRect(bounds.left(), bounds.top(), switchRect.left() - gap - bounds.left(),
                               bounds.height());
        painter.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetricsF(font()).elidedText(text(), Qt::ElideRight, titleRect.width()));

        const qreal radius = track.height() / 2;
        const QColor off = dark ? QColor::fromRgbF(1, 1, 1, 0.16f) : QColor::fromRgbF(0, 0, 0, 0.12f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(isChecked() ? colors.accent : off);
        painter.drawRoundedRect(switchRect, radius, radius);
        const qreal knob = track.height() - 4;
        // With a margin of 2, the knob starts 2 into the track when off and 36 - 2 - 16 = 18 when
        // on.
        const qreal x = isChecked() ? switchRect.right() - 2 - knob : switchRect.left() + 2;
        painter.setBrush(QColor(255, 255, 255));
        painter.drawEllipse(QRectF(x, switchRect.top() + 2, knob, knob));
    });
}

} // namespace corvelle
