#include "wheel/WheelDiagram.h"

#include "kit/IconFit.h"
#include "kit/SoftShadow.h"
#include "kit/SymbolIcon.h"
#include "kit/UiEnvironment.h"
#include "look/WheelColors.h"
#include "settings/ConfigurationEdits.h"
#include "store/Store.h"
#include "wheel/EmptySlotPlaceholder.h"
#include "wheel/WheelButton.h"
#include "wheel/WheelLayout.h"
#include "wheel/WheelText.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <cmath>

namespace corvelle {

namespace {

constexpr QPointF diagramCenter{WheelDiagram::side / 2, WheelDiagram::side / 2};
constexpr double buttonWidth = 94;
constexpr double buttonHeight = 88;
constexpr double iconSide = 42;
constexpr double stackSpacing = 6;
constexpr double labelWidth = 84;
constexpr double placeholderSize = 34;
constexpr double symbolPoints = 29;
constexpr double labelBelowTile = 24; // the name's centre below the tile centre

double setLabelPoints(bool set) {
    return set ? 11.5 : 10.5;
}

QRectF centred(QPointF center, double width, double height) {
    return {center.x() - width / 2, center.y() - height / 2, width, height};
}

// The tile centre of a direction in the diagram.
QPointF restingCenter(Direction direction) {
    return WheelLayout::tileCenter(direction) * WheelDiagram::scale;
}

QPointF polar(double radius, double angle) {
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

} // namespace

WheelDiagram::WheelDiagram(Store& store, Binding<Direction> direction, QWidget* parent)
    : QWidget(parent), store_(store), direction_(std::move(direction)) {
    const int pixels = static_cast<int>(std::ceil(side));
    setFixedSize(pixels, pixels);
    setMouseTracking(true);
    connect(&highlight_, &HighlightTransition::changed, this, [this] { update(); });
    for (const Direction d : Direction::allCases()) {
        auto* button = new WheelButton(this);
        // The diagram sees every press first, so a drag can start on a button.
        button->setAttribute(Qt::WA_TransparentForMouseEvents);
        button->setGeometry(buttonFrame(d).toRect());
        connect(button, &QAbstractButton::clicked, this, [this, d] { setDirection(d); });
        buttons_[d] = button;
    }
    connect(&store_, &Store::changed, this, &WheelDiagram::refresh);
    connect(&UiEnvironment::shared(), &UiEnvironment::changed, this, &WheelDiagram::followEnvironment);
    highlight_.moveTo(direction_.get(), false);
    refresh();
}

WheelDiagram::~WheelDiagram() = default;

void WheelDiagram::refresh() {
    const Configuration& config = store_.config();
    Content content{.style = config.wheelStyle, .slots = {}};
    for (const Direction d : Direction::allCases()) {
        const std::optional<LaunchItem>& item =
            static_cast<std::size_t>(d.rawValue()) < config.slots.size() ? config.slots[d] : std::nullopt;
        if (item) {
            const LaunchItemIcon picture = store_.icon(item);
            content.slots[d] = {item, store_.displayName(*item), picture.image, picture.symbolName};
        }
    }
    content_ = content;
    updateButtons();
    updateLabelSizes();
    updateHighlight();
    update();
}

void WheelDiagram::followEnvironment() {
    if (UiEnvironment::shared().reduceMotion()) {
        highlight_.finish();
    }
    update();
}

void WheelDiagram::setDirection(Direction direction) {
    direction_.set(direction);
    refresh();
}

std::optional<Direction> WheelDiagram::slot(QPointF point) const {
    for (const Direction d : Direction::allCases()) {
        const std::optional<QSizeF>& size = labelSizes_[d];
        if (!size || !isSet(d)) {
            continue;
        }
        const QPointF tile = restingCenter(d);
        if (std::abs(point.x() - tile.x()) <= size->width() / 2 + 1 &&
            std::abs(point.y() - tile.y() - labelBelowTile) <= size->height() / 2 + 1) {
            return d;
        }
    }
    // The hit test works in screen orientation, y up.
    const QPointF design(point.x() / scale, WheelLayout::size - point.y() / scale);
    return WheelLayout::hoveredDirection(design, QRectF(0, 0, WheelLayout::size, WheelLayout::size),
                                         content_.style);
}

std::optional<WheelDiagram::SlotDrag> WheelDiagram::slotDrag(QPointF start, QPointF current) const {
    const std::optional<Direction> source = slot(start);
    if (!source || !isSet(*source)) {
        return std::nullopt;
    }
    const std::optional<Direction> under = slot(current);
    if (under == source) {
        return SlotDrag{*source, std::nullopt, current - start};
    }
    return SlotDrag{*source, under, current - start};
}

QPointF WheelDiagram::offset(Direction direction) const {
    double theta = direction.angle();
    QPointF translation;
    if (drag_) {
        if (direction == drag_->source) {
            translation = drag_->translation;
        } else if (direction == drag_->destination) {
            theta = drag_->source.angle();
        }
    }
    return translation + polar(scale * WheelLayout::orbitRadius, theta);
}

QString WheelDiagram::hint() const {
    if (!drag_) {
        return QStringLiteral("点击编辑\n拖动换位");
    }
    if (!drag_->destination) {
        return QStringLiteral("松开取消");
    }
    return isSet(*drag_->destination) ? QStringLiteral("松开互换") : QStringLiteral("松开移动");
}

QRectF WheelDiagram::buttonFrame(Direction direction) const {
    return centred(diagramCenter + offset(direction), buttonWidth, buttonHeight);
}

std::optional<Direction> WheelDiagram::buttonAt(QPointF point) const {
    for (const Direction d : Direction::allCases()) {
        if (buttonFrame(d).contains(point)) {
            return d;
        }
    }
    return std::nullopt;
}

void WheelDiagram::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    pressedAt_ = event->position();
    dragging_ = false;
}

void WheelDiagram::mouseMoveEvent(QMouseEvent* event) {
    const QPointF point = event->position();
    if (!pressedAt_) {
        setHovered(buttonAt(point));
        return;
    }
    const QPointF moved = point - *pressedAt_;
    if (!dragging_ && std::hypot(moved.x(), moved.y()) >= dragDistance) {
        dragging_ = true;
    }
    if (dragging_) {
        // The dragged entry is what the pointer carries; no slot is hovered meanwhile.
        setHovered(std::nullopt);
        setDrag(slotDrag(*pressedAt_, point));
    }
}

void WheelDiagram::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pressedAt_) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const QPointF start = *pressedAt_;
    const QPointF point = event->position();
    const bool dragged = dragging_;
    pressedAt_.reset();
    dragging_ = false;
    if (dragged) {
        const std::optional<SlotDrag> last = slotDrag(start, point);
        setDrag(std::nullopt);
        if (last && last->destination) {
            swap(last->source, *last->destination);
        }
        // The slots have moved under the pointer: only the one under it now is hovered.
        setHovered(buttonAt(point));
        return;
    }
    // A click: the button under the pointer, else the slot or region.
    std::optional<Direction> chosen = buttonAt(point);
    if (!chosen) {
        chosen = slot(point);
    }
    if (chosen) {
        setDirection(*chosen);
    }
}

void WheelDiagram::leaveEvent(QEvent* event) {
    setHovered(std::nullopt);
    QWidget::leaveEvent(event);
}

void WheelDiagram::setHovered(std::optional<Direction> direction) {
    if (direction == hoveredDirection_) {
        return;
    }
    hoveredDirection_ = direction;
    updateLabelSizes();
    update();
}

void WheelDiagram::setDrag(const std::optional<SlotDrag>& drag) {
    if (drag == drag_) {
        return;
    }
    drag_ = drag;
    updateHighlight();
    update();
}

void WheelDiagram::swap(Direction source, Direction destination) {
    store_.setConfig(ConfigurationEdits::swappingSlots(store_.config(), source, destination));
    setDirection(destination);
}

void WheelDiagram::updateButtons() {
    for (const Direction d : Direction::allCases()) {
        WheelButton* button = buttons_[d];
        const WheelSlot& s = content_.slots[d];
        const QString name = s.item ? s.name : QStringLiteral("未设置");
        button->setAccessibleName(QStringLiteral("编辑") + d.title() + QStringLiteral("方：") + name);
        button->setAccessibleValue(d == direction() ? QStringLiteral("已选择") : QStringLiteral("未选择"));
        button->setSymbolName(s.item ? s.symbolName.value_or(QString()) : QStringLiteral("plus"));

        QList<WheelButton::Action> actions;
        if (s.item) {
            for (const Direction t : Direction::allCases()) {
                if (t == d) {
                    continue;
                }
                const QString title = isSet(t) ? QStringLiteral("与") + t.title() + QStringLiteral("方互换")
                                               : QStringLiteral("移到") + t.title() + QStringLiteral("方");
                actions.append({title, [this, d, t] { swap(d, t); }});
            }
        }
        button->setAccessibilityActions(actions);
    }
}

void WheelDiagram::updateLabelSizes() {
    for (const Direction d : Direction::allCases()) {
        labelSizes_[d] = QSizeF(labelWidth, WheelText::lineHeight(setLabelPoints(isSet(d))));
    }
}

void WheelDiagram::updateHighlight() {
    const std::optional<Direction> selection =
        drag_ ? drag_->destination : std::optional<Direction>(direction());
    highlight_.moveTo(selection, !UiEnvironment::shared().reduceMotion());
}

void WheelDiagram::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const WheelBackdrop backdrop{.style = content_.style,
                                 .liquidGlass = false,
                                 .glassOpacity = 0.8,
                                 .selection = highlight_.target(),
                                 .colorScheme = UiEnvironment::shared().colorScheme(),
                                 .reduceTransparency = false};
    layers_.paint(painter, backdrop, QRectF(0, 0, side, side), highlight_.origin(), highlight_.progress());
    for (const Direction d : Direction::allCases()) {
        if (!drag_ || d != drag_->source) {
            paintSlot(painter, d);
        }
    }
    if (drag_) {
        paintSlot(painter, drag_->source);
    }
    paintHint(painter);
}

void WheelDiagram::paintSlot(QPainter& painter, Direction direction) const {
    const ColorScheme scheme = UiEnvironment::shared().colorScheme();
    const WheelColors colors = WheelColors::forScheme(scheme);
    const WheelSlot& s = content_.slots[direction];
    const bool set = s.item.has_value();
    const bool selected = direction == this->direction();
    const bool highlighted = !drag_ && (selected || hoveredDirection_ == direction);
    const QPointF center = diagramCenter + offset(direction);

    if (drag_ && drag_->source == direction) {
        const QRectF cardRect = centred(center, 90, 76);
        QPainterPath card;
        card.addRoundedRect(cardRect, 16, 16);
        SoftShadow{.color = QColor::fromRgbF(0, 0, 0, 0.18f), .radius = 6, .offset = QPointF(0, 3)}.paint(
            painter, card);
        painter.fillPath(card, colors.panelFill);
        QPainterPath border;
        border.addRoundedRect(cardRect.adjusted(0.5, 0.5, -0.5, -0.5), 15.5, 15.5);
        painter.strokePath(border, QPen(WheelColors::times(colors.accent, 0.4), 1));
    }

    const double labelHeight = WheelText::lineHeight(setLabelPoints(set));
    const double top = center.y() - (iconSide + stackSpacing + labelHeight) / 2;
    const QRectF icon(center.x() - iconSide / 2, top, iconSide, iconSide);
    if (!set) {
        EmptySlotPlaceholder::paint(painter, centred(icon.center(), placeholderSize, placeholderSize),
                                    highlighted, scheme);
    } else if (s.symbolName) {
        const double box = SymbolIcon::boxSize(symbolPoints);
        SymbolIcon::paint(painter, centred(icon.center(), box, box), *s.symbolName, colors.accent);
    } else {
        paintIconToFit(painter, s.icon, icon);
    }

    const QRectF label(center.x() - labelWidth / 2, top + iconSide + stackSpacing, labelWidth, labelHeight);
    if (set) {
        WheelText::drawLine(painter, label, s.name,
                            WheelText::font(this, 11.5, selected ? QFont::Medium : QFont::Normal),
                            colors.primaryInk);
    } else if (highlighted) {
        WheelText::drawLine(painter, label, QStringLiteral("添加入口"), WheelText::font(this, 10.5),
                            colors.accent);
    }
}

void WheelDiagram::paintHint(QPainter& painter) const {
    const WheelColors colors = WheelColors::forScheme(UiEnvironment::shared().colorScheme());
    const QStringList lines = hint().split(QLatin1Char('\n'));
    const QFont font = WheelText::font(this, 11);
    const double pitch = WheelText::lineHeight(11) + 3;
    const double block = pitch * static_cast<double>(lines.size()) - 3;
    double y = diagramCenter.y() - block / 2;
    const QColor color = drag_ && drag_->destination ? colors.accent : colors.secondaryInk;
    for (const QString& line : lines) {
        WheelText::drawLine(painter, QRectF(diagramCenter.x() - 50, y, 100, WheelText::lineHeight(11)), line,
                            font, color);
        y += pitch;
    }
}

} // namespace corvelle
