#pragma once

#include "kit/Binding.h"
#include "kit/HighlightTransition.h"
#include "look/ColorScheme.h"
#include "wheel/Direction.h"
#include "wheel/WheelBackdrop.h"
#include "wheel/WheelSlot.h"
#include "wheel/WheelStyle.h"

#include <QPointF>
#include <QSizeF>
#include <QWidget>

#include <array>
#include <optional>

namespace corvelle {

class Store;
class WheelButton;

// The interactive picture of the wheel in the main window, at 0.68 of the panel's size: a click on a slot or
// a region chooses the direction being edited, and dragging a slot's entry onto another direction moves it
// there or swaps the two. Every change goes into the store's configuration at once. It never shows glass.
class WheelDiagram : public QWidget {
    Q_OBJECT

public:
    static constexpr double scale = 0.68;
    static constexpr double side = 520 * scale;
    // A press that moves this far is a drag, not a click.
    static constexpr double dragDistance = 5;

    struct SlotDrag {
        Direction source;
        // The slot under the pointer, never the source.
        std::optional<Direction> destination;
        // The pointer's movement since the drag began, in diagram points.
        QPointF translation;
        bool operator==(const SlotDrag&) const = default;
    };

    // `direction` is the direction being edited, owned by the window; call refresh() after changing it there.
    WheelDiagram(Store& store, Binding<Direction> direction, QWidget* parent = nullptr);
    ~WheelDiagram() override;

    void refresh();

    // The slot under a point of the diagram (origin top left, y down): a set slot's name first, then the
    // style's regions; none in the hub and outside the outline.
    std::optional<Direction> slot(QPointF point) const;
    // The drag from `start` to `current`; none when it does not start on a set slot.
    std::optional<SlotDrag> slotDrag(QPointF start, QPointF current) const;
    // Where slot d's button sits relative to the diagram's centre.
    QPointF offset(Direction direction) const;
    // The line of help in the middle.
    QString hint() const;

    const std::optional<SlotDrag>& drag() const { return drag_; }
    std::optional<Direction> hoveredDirection() const { return hoveredDirection_; }
    WheelButton* slotButton(Direction direction) const { return buttons_[direction]; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    struct Content {
        WheelStyle style = WheelStyle::compass;
        WheelSlots slots;
        bool operator==(const Content&) const = default;
    };

    Direction direction() const { return direction_.get(); }
    void setDirection(Direction direction);
    void followEnvironment();
    bool isSet(Direction direction) const { return content_.slots[direction].item.has_value(); }
    QRectF buttonFrame(Direction direction) const;
    std::optional<Direction> buttonAt(QPointF point) const;
    void setHovered(std::optional<Direction> direction);
    void setDrag(const std::optional<SlotDrag>& drag);
    void swap(Direction source, Direction destination);
    void updateButtons();
    void updateLabelSizes();
    void updateHighlight();
    void paintSlot(QPainter& painter, Direction direction) const;
    void paintHint(QPainter& painter) const;

    Store& store_;
    Binding<Direction> direction_;
    Content content_;
    std::optional<Direction> hoveredDirection_;
    std::array<std::optional<QSizeF>, 8> labelSizes_;
    std::optional<SlotDrag> drag_;

    // The press of the gesture in progress, and whether it has become a drag.
    std::optional<QPointF> pressedAt_;
    bool dragging_ = false;

    std::array<WheelButton*, 8> buttons_{};
    HighlightTransition highlight_;
    WheelBackdropLayers layers_;
};

} // namespace corvelle
