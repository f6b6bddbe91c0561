/*
 * Draws a push button from the colours and metrics its style gives for the present state. body()
 * gathers that state from the widget and the shared environment; refreshMotion() turns its hover
 * and press flags into targets for two animated values, with which paintEvent() blends colours and
 * shrinks the button. labelSize() serves both the size hints and the painting, so the room asked
 * for agrees with what is drawn. The focus ring is a separate overlay that refreshFocusRing()
 * makes when first needed.
 */
#include "kit/SettingsActionButton.h"

#include "kit/SymbolIcon.h"
#include "kit/UiEnvironment.h"

#include <QFocusEvent>
#include <QPainter>

#include <cmath>

namespace corvelle {

namespace {

using Size = SettingsActionButtonStyle::Size;
using Style = SettingsActionButtonStyle;

constexpr qreal symbolSpacing = 5;

} // namespace

SettingsActionButton::SettingsActionButton(const QString& text, SettingsActionButtonStyle style,
                                           QWidget* parent)
    : kit::KeyboardFocusButton(parent), style_(style),
      hover_(this, Style::activeAnimationMilliseconds, kit::easeOut(), 0),
      press_(this, Style::pressAnimationMilliseconds, kit::easeOut(), 0) {
    setText(text);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);
    // Both signals come after isDown() has changed, so body() already reads the new press state.
    connect(this, &QAbstractButton::pressed, this, &SettingsActionButton::refreshMotion);
    connect(this, &QAbstractButton::released, this, &SettingsActionButton::refreshMotion);
    connect(&UiEnvironment::shared(), &UiEnvironment::changed, this, [this] {
        refreshFocusRing();
        update();
    });
}

SettingsActionButton::~SettingsActionButton() {
    // If the ring has already been deleted elsewhere, the QPointer is null and this does nothing.
    delete focusRing_;
}

void SettingsActionButton::setButtonStyle(SettingsActionButtonStyle style) {
    style_ = style;
    // A new style can bring other metrics, so the layout has to ask for the size hints again; a
    // repaint alone would keep the old size.
    updateGeometry();
    update();
}

void SettingsActionButton::setSymbol(const QString& symbolName, qreal points) {
    Q_ASSERT_X(SymbolIcon::exists(symbolName), "SettingsActionButton", qPrintable(symbolName));
    symbol_ = symbolName;
    symbolPoints_ = points;
    // Tests and accessibility tools read which symbol a button shows.
    setProperty("symbolName", symbolName);
    updateGeometry();
    update();
}

bool SettingsActionButton::isFocusRingVisible() const {
    return body().showsFocusRing();
}

SettingsActionButtonStyle::ActionBody SettingsActionButton::body() const {
    const UiEnvironment& environment = UiEnvironment::shared();
    // The values are matched by position, several of them bools in a row, so a change of order in
    // ActionBody must be followed here.
    return {style_.tone,
            style_.size,
            environment.colorScheme(),
            isEnabled(),
            hasFocus() && isKeyboardFocusVisible(),
            environment.reduceMotion(),
            hovering_,
            isDown()};
}

qreal SettingsActionButton::symbolPoints() const {
    return symbolPoints_ > 0 ? symbolPoints_ : style_.metrics().fontSize;
}

QSizeF SettingsActionButton::labelSize() const {
    const Style::Metrics metrics = style_.metrics();
    const QFontMetricsF fontMetrics(kit::systemFont(metrics.fontSize, metrics.weight));
    const qreal symbolSide = symbol_.isEmpty() ? 0 : SymbolIcon::boxSize(symbolPoints());
    // Beside a symbol the icon size gives the text no room; without a symbol it is measured as
    // text like the other sizes.
    if (style_.size == Size::icon && !symbol_.isEmpty()) {
        return {symbolSide, symbolSide};
    }
    qreal width = fontMetrics.horizontalAdvance(text());
    if (!symbol_.isEmpty()) {
        // A text 40 wide with a symbol box of 16 needs 40 + 16 + 5 = 61.
        width += symbolSide + symbolSpacing;
    }
    return {width, std::max(fontMetrics.height(), symbolSide)};
}

QSize SettingsActionButton::sizeHint() const {
    const Style::Metrics metrics = style_.metrics();
    const QSizeF label = labelSize();
    // A label 50 wide with a padding of 12 asks for 74, or for the minimum width if that is
    // larger. Rounding up below keeps a fraction of a pixel from eliding the text.
    const qreal width = std::max(metrics.minimumWidth, label.width() + 2 * metrics.horizontalPadding);
    const qreal height = std::max(metrics.minimumHeight, label.height());
    return {static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height))};
}

QSize SettingsActionButton::minimumSizeHint() const {
    const Style::Metrics metrics = style_.metrics();
    const QSize hint = sizeHint();
    // Lets a layout squeeze the button to its padding plus three font sizes, with the text elided,
    // but not below the style's minimum. With a padding of 12, a font size of 13 and a hint of 120
    // that is min(120, 24 + 39) = 63.
    const int minimumWidth = static_cast<int>(std::ceil(
        std::max(metrics.minimumWidth,
                 std::min<qreal>(hint.width(), 2 * metrics.horizontalPadding + 3 * metrics.fontSize))));
    return {minimumWidth, hint.height()};
}

void SettingsActionButton::paintEvent(QPaintEvent*) {
    const Style::ActionBody body = this->body();
    // Colours ease between the looks of the four hover and press states; the animated levels pick the blend.
    const auto at = [&](bool hovering, bool pressed) {
        Style::ActionBody corner = body;
        corner.hovering = hovering;
        corner.pressed = pressed;
        return corner;
    };
    const qreal hoverLevel = hover_.value();
    const qreal pressLevel = press_.value();
    // Hover is mixed first, once for the released and once for the pressed look, and the press
    // level then mixes those two results. The role is a member pointer, so all three colours go
    // through the same steps.
    const auto blend = [&](QColor (Style::ActionBody::*role)() const) {
        const QColor resting = kit::mix((at(false, false).*role)(), (at(true, false).*role)(), hoverLevel);
        const QColor pressed = kit::mix((at(false, true).*role)(), (at(true, true).*role)(), hoverLevel);
        return kit::mix(resting, pressed, pressLevel);
    };
    const QColor foreground = blend(&Style::ActionBody::foreground);
    const QColor background = blend(&Style::ActionBody::background);
    const QColor border = blend(&Style::ActionBody::border);
    // A full press shrinks the button to 0.98 of its size; a disabled button, or one under reduced
    // motion, stays at 1.
    const qreal scale = body.isEnabled && !body.reduceMotion ? 1.0 - 0.02 * pressLevel : 1.0;

    kit::paintLayer(this, body.opacity(), [&](QPainter& painter) {
        const QRectF bounds = rect();
        // Moving the origin to the centre and back makes the scaling shrink towards the middle
        // instead of the top left corner.
        painter.translate(bounds.center());
        painter.scale(scale, scale);
        painter.translate(-bounds.center());
        painter.setPen(Qt::NoPen);
        painter.setBrush(background);
        painter.drawPath(kit::roundedRect(bounds, Style::cornerRadius));
        kit::strokeInside(painter, bounds, Style::cornerRadius, border, Style::borderWidth);

        const Style::Metrics metrics = style_.metrics();
        const QFont font = kit::systemFont(metrics.fontSize, metrics.weight);
        const QFontMetricsF fontMetrics(font);
        const QRectF content = bounds.adjusted(metrics.horizontalPadding, 0, -metrics.horizontalPadding, 0);
        const QSizeF label = labelSize();
        const qreal symbolSide = symbol_.isEmpty() ? 0 : SymbolIcon::boxSize(symbolPoints());
        // Centres the label: 60 of content and a label of 40 leave 10 on the left. A label of 80
        // starts at the left edge, so only its end is lost.
        qreal x = content.left() + std::max<qreal>(0, (content.width() - label.width()) / 2);
        if (!symbol_.isEmpty()) {
            SymbolIcon::paint(painter,
                              QRectF(x, bounds.center().y() - symbolSide / 2, symbolSide, symbolSide),
                              symbol_, foreground);
            x += symbolSide + symbolSpacing;
        }
        if (style_.size == Size::icon && !symbol_.isEmpty()) {
            // Leaves only the drawing lambda; the text is not drawn beside the lone symbol.
            return;
        }
        painter.setFont(font);
        painter.setPen(foreground);
        // A symbol can use up the whole content width, so the room for the text is held at 0 or
        // more.
        const QRectF textRect(x, bounds.top(), std::max<qreal>(0, content.right() - x), bounds.height());
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         fontMetrics.elidedText(text(), Qt::ElideRight, textRect.width()));
    });
}

bool SettingsActionButton::hitButton(const QPoint& position) const {
    // Presses in the cut-off corners miss the button, in line with the shape painted.
    return kit::roundedRect(rect(), Style::cornerRadius).contains(position);
}

void SettingsActionButton::enterEvent(QEnterEvent* event) {
    hovering_ = true;
    refreshMotion();
    QAbstractButton::enterEvent(event);
}

void SettingsActionButton::leaveEvent(QEvent* event) {
    hovering_ = false;
    refreshMotion();
    QAbstractButton::leaveEvent(event);
}

void SettingsActionButton::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) {
        refreshMotion();
        // The ring's state takes in isEnabled(), so it is worked out again here even when focus
        // has not moved.
        refreshFocusRing();
    }
    QAbstractButton::changeEvent(event);
}

void SettingsActionButton::refreshMotion() {
    const Style::ActionBody body = this->body();
    // Under reduced motion the levels are set without easing, and the colours still answer to
    // hover and press.
    const bool animated = !body.reduceMotion;
    hover_.animateTo(body.hovering ? 1 : 0, animated);
    press_.animateTo(body.pressed ? 1 : 0, animated);
    update();
}

void SettingsActionButton::refreshFocusRing() {
    const bool visible = isFocusRingVisible();
    // Made the first time it has to show and then kept for reuse. A button without a parent gets
    // no ring.
    if (visible && focusRing_ == nullptr && parentWidget() != nullptr) {
        focusRing_ = new kit::FocusRingOverlay(this, Style::focusRingRadius, Style::focusRingOutset,
                                               Style::focusRingWidth);
    }
    // The colour is set even while the ring is hidden, so an existing ring follows each
    // environment change.
    if (focusRing_ != nullptr) {
        focusRing_->setColor(
            kit::withOpacity(UiEnvironment::shared().colors().accent, Style::focusRingOpacity));
        focusRing_->setRingVisible(visible);
    }
}

} // namespace corvelle
