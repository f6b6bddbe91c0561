/*
 * Lays out one button for each wheel style and lets the selection binding decide which one is
 * chosen. A click writes the card's style into the binding, then the owner's `refresh` re-reads it
 * and updates the checked state, accessibility texts and painting of every card. The cards hold no
 * selection of their own and take their measures from the owner's `Look`, so they depend on the
 * owner throughout.
 */
#include "wheel/WheelStyleCards.h"

#include "kit/SettingsKit.h"
#include "kit/SymbolIcon.h"
#include "kit/UiEnvironment.h"
#include "wheel/WheelLayout.h"
#include "wheel/WheelStyleSwatch.h"

#include <QFontMetricsF>
#include <QGridLayout>
#include <QPainter>

#include <cmath>

namespace corvelle {

namespace {

constexpr int columns = 3;
constexpr int spacing = 10;
constexpr qreal cornerRadius = 12;
constexpr qreal verticalPadding = 12;
constexpr qreal contentSpacing = 8;
constexpr qreal checkmarkPoints = 12;

QFont titleFont(qreal points) {
    return kit::systemFont(points, QFont::Medium);
}

} // namespace

WheelStyleCards::WheelStyleCards(Binding<WheelStyle> selection, Look look, QWidget* parent)
    : QWidget(parent), selection_(std::move(selection)), look_(std::move(look)) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(spacing);
    grid->setVerticalSpacing(spacing);
    int index = 0;
    for (const WheelStyle style : WheelStyle::allCases()) {
        auto* card = new WheelStyleCard(this, style);
        cards_[static_cast<std::size_t>(index)] = card;
        // Fills row by row: index 4 lands in row 1, column 1.
        grid->addWidget(card, index / columns, index % columns);
        grid->setColumnStretch(index % columns, 1);
        ++index;
    }
    // Colours are read while painting, so a change of the environment only needs the repaint that
    // `refresh` asks for.
    connect(&UiEnvironment::shared(), &UiEnvironment::changed, this, &WheelStyleCards::refresh);
    refresh();
}

WheelStyleCard* WheelStyleCards::card(WheelStyle style) const {
    // The style's enum value serves as the array index, which holds only while the values count up
    // from 0 in the order of `allCases()`, the order the constructor filled the array in.
    return cards_[static_cast<std::size_t>(static_cast<WheelStyle::Value>(style))];
}

void WheelStyleCards::refresh() {
    for (WheelStyleCard* card : cards_) {
        const bool selected = card->isSelected();
        // Checked is how accessibility reports the chosen card.
        card->setChecked(selected);
        // Either callback may be left empty in the `Look`; the matching accessibility text is then
        // not touched.
        if (look_.accessibleName) {
            card->setAccessibleName(look_.accessibleName(card->style()));
        }
        if (look_.accessibleValue) {
            card->setAccessibleDescription(look_.accessibleValue(selected));
        }
        card->update();
    }
}

WheelStyleCard::WheelStyleCard(WheelStyleCards* owner, WheelStyle style)
    : QAbstractButton(owner), owner_(owner), style_(style) {
    setText(style.title());
    // Checkable only so that `refresh` can set the checked state. The empty `nextCheckState` keeps
    // a click from toggling it, so clicking the chosen card again leaves it checked.
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, owner_, [this] {
        // The binding has to be written before the refresh, which reads the selection back from it
        // for all the cards.
        owner_->selection_.set(style_);
        owner_->refresh();
    });
}

bool WheelStyleCard::isSelected() const {
    return owner_->selection_.get() == style_;
}

// With the default look the height is 2 * 12 + 68 + 8 = 100 plus the title's line height, rounded
// up so that the title is not cut. It must follow the same measures as `paintEvent`.
QSize WheelStyleCard::sizeHint() const {
    const WheelStyleCards::Look& look = owner_->look();
    const qreal height = 2 * verticalPadding + look.swatchFrameHeight + contentSpacing +
                         QFontMetricsF(titleFont(look.titlePoints)).height();
    return {static_cast<int>(WheelStyleSwatch::side * look.swatchScale + 2 * spacing),
            static_cast<int>(std::ceil(height))};
}

QSize WheelStyleCard::minimumSizeHint() const {
    // The small width lets the grid squeeze the columns below the hint, while the height stays
    // whole.
    return {10, sizeHint().height()};
}

bool WheelStyleCard::hitButton(const QPoint& position) const {
    // Clicks in the corners outside the rounding do not count, matching the shape that is painted.
    return kit::roundedRect(rect(), cornerRadius).contains(position);
}

void WheelStyleCard::paintEvent(QPaintEvent*) {
    const UiEnvironment& environment = UiEnvironment::shared();
    const UiColors colors = environment.colors();
    const WheelStyleCards::Look& look = owner_->look();
    const bool selected = isSelected();
    kit::paintLayer(this, isEnabled() ? 1.0 : 0.45, [&](QPainter& painter) {
        const QRectF bounds = rect();
        painter.setPen(Qt::NoPen);
        painter.setBrush(selected ? kit::withOpacity(colors.accent, look.selectedFillOpacity)
                                  : colors.cardFill);
        painter.drawPath(kit::roundedRect(bounds, cornerRadius));
        kit::strokeInside(
            painter, bounds, cornerRadius,
            selected ? kit::withOpacity(colors.accent, look.selectedBorderOpacity) : colors.hairline, 1);

        const QRectF swatchFrame(0, verticalPadding, width(), look.swatchFrameHeight);
        const qreal side = WheelStyleSwatch::side * look.swatchScale;
        painter.save();
        // The painter applies these to a point in reverse order: the wheel's middle moves to the
        // origin, the wheel shrinks from its layout size to `side`, and the result lands on the
        // frame's centre. Scaling therefore never shifts the thumbnail off centre. The frame does
        // not clip, so a larger `swatchScale` can reach beyond it.
        painter.translate(swatchFrame.center());
        painter.scale(side / WheelLayout::size, side / WheelLayout::size);
        painter.translate(-WheelLayout::size / 2, -WheelLayout::size / 2);
        WheelStyleSwatch::paint(painter, style_, environment.colorScheme());
        painter.restore();

        const QFont font = titleFont(look.titlePoints);
        painter.setFont(font);
        painter.setPen(colors.primaryText);
        // By default the frame ends at 12 + 68 = 80, which puts the title's top at 88.
        const qreal titleTop = swatchFrame.bottom() + contentSpacing;
        painter.drawText(QRectF(0, titleTop, width(), QFontMetricsF(font).height()),
                         Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, text());

        if (selected) {
            const qreal box = SymbolIcon::boxSize(checkmarkPoints);
            // Sits in the top right corner, inset by the same padding from both edges, and is
            // drawn last so that it lies over the thumbnail.
            const QRectF mark(width() - look.checkmarkPadding - box, look.checkmarkPadding, box, box);
            SymbolIcon::paint(painter, mark, u"checkmark.circle.fill", colors.accent);
        }
    });
}

} // namespace corvelle
