#include "applications/SlotEditorView.h"

#include "kit/FittedText.h"
#include "kit/IconFit.h"
#include "kit/PlainToolTip.h"
#include "kit/SymbolIcon.h"
#include "kit/UiEnvironment.h"
#include "settings/LocationSummary.h"
#include "wheel/EmptySlotPlaceholder.h"

#include <QEnterEvent>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace corvelle {

namespace {

constexpr int viewHeight = 356;
constexpr int horizontalPadding = 24;
constexpr int stackSpacing = 28;
constexpr int iconSide = 88;
constexpr int placeholderSide = 70;
constexpr qreal globePoints = 60;
constexpr int titleTop = 14;
constexpr int locationTop = 7;
constexpr int locationHeight = 16;
constexpr QSize buttonSize(146, 34);
constexpr qreal buttonRadius = 8;
constexpr qreal hairlineWidth = 0.75;
constexpr qreal focusRingRadius = 6;
constexpr qreal focusRingInset = 2;
constexpr qreal focusRingWidth = 1.5;
constexpr qreal labelSpacing = 6;
constexpr qreal symbolPoints = 11;
constexpr qreal textPoints = 12;

bool isDark(ColorScheme scheme) {
    return scheme == ColorScheme::dark;
}

} // namespace

qreal SlotEditorActionButtonStyle::ActionBody::opacity() const {
    if (!isEnabled) {
        return 0.4;
    }
    return pressed ? 0.7 : 1;
}

SlotEditorActionButton::SlotEditorActionButton(QWidget* parent)
    : kit::KeyboardFocusButton(parent),
      active_(this, SlotEditorActionButtonStyle::activeAnimationMilliseconds, kit::easeOut(), 0) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    setFixedSize(buttonSize);
    connect(this, &QAbstractButton::pressed, this, &SlotEditorActionButton::refreshMotion);
    connect(this, &QAbstractButton::released, this, &SlotEditorActionButton::refreshMotion);
    connect(&UiEnvironment::shared(), &UiEnvironment::changed, this, qOverload<>(&QWidget::update));
}

void SlotEditorActionButton::setSymbol(const QString& symbolName) {
    Q_ASSERT_X(symbolName.isEmpty() || SymbolIcon::exists(symbolName), "SlotEditorActionButton",
               qPrintable(symbolName));
    symbol_ = symbolName;
    update();
}

SlotEditorActionButtonStyle::ActionBody SlotEditorActionButton::body() const {
    const UiEnvironment& environment = UiEnvironment::shared();
    return {environment.colorScheme(),  isEnabled(), hasFocus() && isKeyboardFocusVisible(),
            environment.reduceMotion(), hovering_,   isDown()};
}

QSize SlotEditorActionButton::sizeHint() const {
    return buttonSize;
}

void SlotEditorActionButton::refreshMotion() {
    const SlotEditorActionButtonStyle::ActionBody body = this->body();
    active_.animateTo(body.isActive() ? 1 : 0, !body.reduceMotion);
    update();
}

void SlotEditorActionButton::enterEvent(QEnterEvent* event) {
    hovering_ = true;
    refreshMotion();
    QAbstractButton::enterEvent(event);
}

void SlotEditorActionButton::leaveEvent(QEvent* event) {
    hovering_ = false;
    refreshMotion();
    QAbstractButton::leaveEvent(event);
}

void SlotEditorActionButton::paintEvent(QPaintEvent*) {
    const SlotEditorActionButtonStyle::ActionBody body = this->body();
    const UiColors colors = UiColors::forScheme(body.colorScheme);
    const bool dark = isDark(body.colorScheme);
    const QRectF frame(rect());
    const QPainterPath plate = kit::roundedRect(frame, buttonRadius);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.fillPath(plate, QColor::fromRgbF(1, 1, 1, dark ? 0.025f : 0.78f));
    painter.setClipPath(plate);

    // The styled button, as one layer at its opacity.
    const qreal ratio = devicePixelRatioF();
    QImage layer(size() * ratio, QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(ratio);
    layer.fill(Qt::transparent);
    {
        QPainter styled(&layer);
        styled.setRenderHint(QPainter::Antialiasing);
        styled.setRenderHint(QPainter::TextAntialiasing);
        const qreal active = active_.value();
        styled.fillRect(frame, kit::withOpacity(kit::withOpacity(colors.primaryText, 0.045), active));
        const QColor ink = kit::mix(colors.primaryText, colors.accent, active);

        const QFont font = kit::systemFont(textPoints, QFont::Medium);
        const QFontMetricsF metrics(font);
        const qreal textWidth = metrics.horizontalAdvance(text());
        const qreal symbolSide = symbol_.isEmpty() ? 0 : SymbolIcon::boxSize(symbolPoints);
        const qreal labelWidth = textWidth + (symbol_.isEmpty() ? 0 : symbolSide + labelSpacing);
        qreal x = (frame.width() - labelWidth) / 2;
        if (!symbol_.isEmpty()) {
            SymbolIcon::paint(styled, QRectF(x, (frame.height() - symbolSide) / 2, symbolSide, symbolSide),
                              symbol_, ink);
            x += symbolSide + labelSpacing;
        }
        styled.setFont(font);
        styled.setPen(ink);
        styled.drawText(QRectF(x, 0, textWidth + 1, frame.height()), Qt::AlignLeft | Qt::AlignVCenter,
                        text());
        if (body.showsFocusRing()) {
            kit::strokeInside(
                styled, frame.adjusted(focusRingInset, focusRingInset, -focusRingInset, -focusRingInset),
                focusRingRadius, colors.accent, focusRingWidth);
        }
    }
    painter.setOpacity(body.opacity());
    painter.drawImage(QPointF(0, 0), layer);
    painter.setOpacity(1);

    const QColor hairline = dark ? QColor::fromRgbF(1, 1, 1, 0.075f) : QColor::fromRgbF(0, 0, 0, 0.085f);
    kit::strokeInside(painter, frame, buttonRadius, kit::withOpacity(hairline, 0.75), hairlineWidth);
}

SlotEditorView::SlotEditorView(Direction direction, std::optional<LaunchItem> item, LaunchItemIcon icon,
                               OnEdit onEdit, QWidget* parent)
    : QWidget(parent), direction_(direction), item_(std::move(item)), icon_(std::move(icon)),
      onEdit_(std::move(onEdit)), iconFrame_(new QStackedWidget(this)),
      placeholder_(new EmptySlotPlaceholder(placeholderSide, false)),
      symbol_(new SymbolIcon(QStringLiteral("globe"), globePoints)), image_(new QLabel),
      title_(new FittedText({}, this)), location_(new FittedText({}, this)),
      button_(new SlotEditorActionButton(this)) {
    setFixedHeight(viewHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(horizontalPadding, 0, horizontalPadding, 0);
    layout->setSpacing(0);
    layout->addStretch(1);

    iconFrame_->setFixedSize(iconSide, iconSide);
    for (QWidget* picture : {static_cast<QWidget*>(placeholder_), static_cast<QWidget*>(symbol_),
                             static_cast<QWidget*>(image_)}) {
        auto* cell = new QWidget;
        auto* centred = new QVBoxLayout(cell);
        centred->setContentsMargins(0, 0, 0, 0);
        centred->addWidget(picture, 0, Qt::AlignCenter);
        iconFrame_->addWidget(cell);
    }
    placeholder_->setFixedSize(placeholderSide, placeholderSide);
    image_->setFixedSize(iconSide, iconSide);
    image_->setAlignment(Qt::AlignCenter);
    layout->addWidget(iconFrame_, 0, Qt::AlignHCenter);

    layout->addSpacing(titleTop);
    title_->setMaximumLines(2);
    title_->setMinimumScale(0.85);
    title_->setTextAlignment(Qt::AlignHCenter);
    title_->setAccessibleRole(QAccessible::Heading);
    title_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    layout->addWidget(title_);

    layout->addSpacing(locationTop);
    location_->setTextFont(kit::systemFont(11, QFont::Normal));
    location_->setElideMode(Qt::ElideMiddle);
    location_->setTextAlignment(Qt::AlignHCenter);
    location_->setFixedHeight(locationHeight);
    layout->addWidget(location_);

    layout->addSpacing(stackSpacing);
    button_->setToolTip(plainToolTip(QStringLiteral("选择应用、文件夹或网页")));
    layout->addWidget(button_, 0, Qt::AlignHCenter);
    layout->addStretch(1);

    connect(button_, &QAbstractButton::clicked, this, [this] {
        if (onEdit_) {
            onEdit_();
        }
    });
    connect(&UiEnvironment::shared(), &UiEnvironment::changed, this, &SlotEditorView::applyColors);
    applyColors();
}

void SlotEditorView::setSlot(Direction direction, const std::optional<LaunchItem>& item,
                             const LaunchItemIcon& icon) {
    direction_ = direction;
    item_ = item;
    icon_ = icon;
    refresh();
}

void SlotEditorView::applyColors() {
    const UiColors colors = UiEnvironment::shared().colors();
    symbol_->setColor(colors.accent);
    title_->setColor(colors.primaryText);
    location_->setColor(colors.secondaryText);
    refresh();
}

void SlotEditorView::refresh() {
    if (!item_) {
        iconFrame_->setCurrentIndex(0);
    } else if (item_->kind == LaunchItem::Kind::website) {
        symbol_->setSymbolName(QStringLiteral("globe"));
        iconFrame_->setCurrentIndex(1);
    } else if (icon_.symbolName) {
        symbol_->setSymbolName(*icon_.symbolName);
        iconFrame_->setCurrentIndex(1);
    } else {
        iconFrame_->setCurrentIndex(2);
        const qreal ratio = devicePixelRatioF();
        QPixmap pixmap(QSize(iconSide, iconSide) * ratio);
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paintIconToFit(painter, icon_.image, QRectF(0, 0, iconSide, iconSide));
        painter.end();
        image_->setPixmap(pixmap);
    }

    QFont titleFont = kit::systemFont(item_ ? 22 : 18, QFont::Medium);
    titleFont.setLetterSpacing(QFont::AbsoluteSpacing, -0.5);
    title_->setTextFont(titleFont);
    title_->setText(item_ ? item_->name : QStringLiteral("这个方向还空着"));

    if (item_) {
        location_->setText(locationSummary(*item_));
        location_->setToolTip(plainToolTip(item_->target));
        const QString role =
            item_->kind == LaunchItem::Kind::website ? QStringLiteral("网址") : QStringLiteral("位置");
        location_->setAccessibleName(role + QStringLiteral("：") + item_->target);
    } else {
        location_->setText(QStringLiteral("添加应用、文件夹或网页"));
        location_->setToolTip(QString());
        location_->setAccessibleName(QString());
    }

    button_->setText(item_ ? QStringLiteral("更换入口…") : QStringLiteral("添加入口…"));
    button_->setSymbol(item_ ? QString() : QStringLiteral("plus"));
    button_->setAccessibleName((item_ ? QStringLiteral("更换") : QStringLiteral("添加")) +
                               direction_.title() + QStringLiteral("方入口"));
    updateGeometry();
}

} // namespace corvelle
