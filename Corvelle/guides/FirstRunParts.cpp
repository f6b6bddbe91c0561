/*
 * Supplies the labels, plates, key chips, icon and text buttons of the guide's pages. The plates
 * and the buttons look their colours up while painting and keep none, so a repaint is enough to
 * follow a change of scheme.
 */
#include "guides/FirstRunParts.h"

#include "kit/SettingsKit.h"
#include "kit/SettingsText.h"
#include "kit/UiEnvironment.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QSvgRenderer>

namespace corvelle::firstrun {

QLabel* note(const QString& text, QWidget* parent) {
    QLabel* label = settingsLabel(text, 12, QFont::Normal, true, parent);
    setTextColor(label, UiEnvironment::shared().colors().secondaryText);
    return label;
}

Plate::Plate(qreal radius, Colors colors, QWidget* parent)
    : QWidget(parent), radius_(radius), colors_(std::move(colors)) {
    // update has several overloads; the empty qOverload selects the one without arguments.
    connect(&UiEnvironment::shared(), &UiEnvironment::changed, this, qOverload<>(&QWidget::update));
}

void Plate::paintEvent(QPaintEvent*) {
    const auto [fill, outline] = colors_(UiEnvironment::shared().colors());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(rect());
    painter.fillPath(kit::roundedRect(bounds, radius_), fill);
    // A fully transparent outline means none, so the stroke is skipped.
    if (outline.alpha() > 0) {
        kit::strokeInside(painter, bounds, radius_, outline, 1);
    }
}

KeyBadge::KeyBadge(const QString& text, QWidget* parent)
    : Plate(
          8,
          [](const UiColors& colors) {
              return std::pair{kit::withOpacity(colors.primaryText, 0.055), colors.hairline};
          },
          parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(14, 10, 14, 10);
    label_ = settingsLabel(text, 17, QFont::Medium, false, this);
    layout->addWidget(label_);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The accessible name repeats the label's text, so setText has to change both.
    setAccessibleName(text);
}

QString KeyBadge::text() const {
    return label_->text();
}

void KeyBadge::setText(const QString& text) {
    label_->setText(text);
    setAccessibleName(text);
}

ApplicationIcon::ApplicationIcon(int side, QWidget* parent) : QWidget(parent) {
    setFixedSize(side, side);
}

void ApplicationIcon::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The drawing is scaled to the widget's whole rectangle, which the constructor makes square.
    QSvgRenderer(QStringLiteral(":/linux/com.marrowfell.corvelle.svg")).render(&painter, QRectF(rect()));
}

LinkButton::LinkButton(const QString& title, QWidget* parent) : QAbstractButton(parent) {
    setText(title);
    setAccessibleName(title);
    setFont(kit::systemFont(12, QFont::Normal));
    setCursor(Qt::PointingHandCursor);
    // The button is reached with Tab, and a click does not move the focus to it.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// Two spare points each way: text 80 wide and 15 high asks for 82 by 17. The fixed size policy
// makes this the actual size in a layout.
QSize LinkButton::sizeHint() const {
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(text()) + 2, metrics.height() + 2};
}

void LinkButton::paintEvent(QPaintEvent*) {
    const QColor accent = UiEnvironment::shared().colors().accent;
    // Disabled is tested first, so it gives 0.4 whether or not the button is down.
    kit::paintLayer(this, isEnabled() ? (isDown() ? 0.7 : 1.0) : 0.4, [&](QPainter& painter) {
        painter.setPen(accent);
        painter.setFont(font());
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, text());
    });
}

} // namespace corvelle::firstrun
