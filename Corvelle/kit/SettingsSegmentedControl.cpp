/*
 * Lays out equal-width buttons on a rounded track and keeps them in step with an index binding. A
 * click or arrow key writes the index through the binding, then refresh() reads it back and hands
 * each segment its selected state, which the segment eases into its colours. Hover is stored once
 * in the control and read by the segments as they paint. There is no layout object: segments are
 * positioned by hand when the control is resized. A selection that matches no option is allowed
 * and leaves every segment unselected.
 */
#include "kit/SettingsSegmentedControl.h"

#include "kit/SettingsKit.h"
#include "kit/UiEnvironment.h"

#include <QAbstractButton>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace corvelle {

namespace {

constexpr qreal trackPadding = 3;
constexpr qreal segmentSpacing = 4;
constexpr qreal trackRadius = 10;
constexpr qreal segmentRadius = 7;
constexpr qreal labelPadding = 10;
constexpr qreal minimumSegmentHeight = 30;
constexpr qreal labelPoints = 12.5;
constexpr int selectionAnimationMilliseconds = 120;

// The control dims its track and each segment dims itself. Disabling the control disables its
// child segments too, so all of them reach 0.45 and none is dimmed twice.
qreal controlOpacity(const QWidget* widget) {
    return widget->isEnabled() ? 1.0 : 0.45;
}

QFont labelFont(bool selected) {
    return kit::systemFont(labelPoints, selected ? QFont::DemiBold : QFont::Medium);
}

} // namespace

// One segment: a button whose look is the segment style (accent text on a tinted plate when selected).
class SegmentButton : public kit::KeyboardFocusButton {
public:
    SegmentButton(SettingsSegmentedControl* control, int index, const QString& title)
        : kit::KeyboardFocusButton(control), control_(control), index_(index),
          selectedLevel_(this, selectionAnimationMilliseconds, kit::easeOut(), 0) {
        setText(title);
        setAccessibleName(title);
        // Checked is how accessibility reports the selected segment; the binding alone decides it.
        setCheckable(true);
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_Hover);
        connect(this, &QAbstractButton::clicked, this, [this] { control_->choose(index_); });
    }

    // The checked state, and with it the label's weight, changes at once, while the plate,
    // hairline and label colours follow selectedLevel_.
    void setSelected(bool selected, bool animated) {
        setChecked(selected);
        selectedLevel_.animateTo(selected ? 1 : 0, animated);
        update();
    }

    QSize sizeHint() const override {
        // Measured in the DemiBold font even when unselected, so the hint stays the same as the
        // selection moves.
        const QFontMetricsF metrics(labelFont(true));
        return {static_cast<int>(std::ceil(metrics.horizontalAdvance(text()) + 2 * labelPadding)),
                static_cast<int>(std::ceil(std::max(minimumSegmentHeight, metrics.height())))};
    }

protected:
    // Stops QAbstractButton from toggling on a click, which would uncheck a segment that is
    // already selected before the binding is asked.
    void nextCheckState() override {}

    // QAbstractButton uses this to decide whether a press or release counts. The cut-off corners
    // do not: the point (0, 0) is about 9.9 from the corner's centre at (7, 7), beyond the radius
    // of 7.
    bool hitButton(const QPoint& position) const override {
        return kit::roundedRect(rect(), segmentRadius).contains(position);
    }

    void paintEvent(QPaintEvent*) override {
        const UiEnvironment& environment = UiEnvironment::shared();
        const UiColors colors = environment.colors();
        const bool dark = environment.colorScheme() == ColorScheme::dark;
        const bool pressed = isDown() && isEnabled();
        const bool hovered = control_->hoveredIndex() == index_ && isEnabled();
        // The first match wins: pressed, then selected, then hovered. A pressed segment gets the
        // same fill for both arguments, so its plate does not depend on the selection level.
        const auto fill = [&](bool selected) {
            if (pressed) {
                return kit::withOpacity(colors.accent, 0.10);
            }
            if (selected) {
                return dark ? kit::withOpacity(colors.accent, 0.12) : QColor(Qt::white);
            }
            if (hovered) {
                return kit::withOpacity(colors.primaryText, 0.035);
            }
            return QColor(Qt::transparent);
        };
        const qreal level = selectedLevel_.value();
        // Both looks are computed and then blended, so hover and an unfinished selection fade
        // combine. At level 0.5 a hovered segment shows half its hover tint and half its selected
        // plate.
        const QColor plate = kit::mix(fill(false), fill(true), level);
        const QColor hairline =
            kit::mix(QColor(Qt::transparent), kit::withOpacity(colors.accent, 0.22), level);
        const QColor label = kit::mix(colors.secondaryText, colors.accent, level);
        const bool ring = hasFocus() && isKeyboardFocusVisible() && isEnabled();

        kit::paintLayer(this, controlOpacity(this), [&](QPainter& painter) {
            const QRectF bounds = rect();
            painter.setPen(Qt::NoPen);
            painter.setBrush(plate);
            painter.drawPath(kit::roundedRect(bounds, segmentRadius));
            kit::strokeInside(painter, bounds, segmentRadius, hairline, 0.75);
            if (ring) {
                kit::strokeInside(painter, bounds, segmentRadius, kit::withOpacity(colors.accent, 0.65), 1.5);
            }
            const QFont font = labelFont(isChecked());
            painter.setFont(font);
            painter.setPen(label);
            const QRectF textRect = bounds.adjusted(labelPadding, 0, -labelPadding, 0);
            // Titles wider than the padded segment are shortened with an ellipsis, which lets the
            // control shrink below its size hint.
            painter.drawText(textRect, Qt::AlignCenter | Qt::TextSingleLine,
                             QFontMetricsF(font).elidedText(text(), Qt::ElideRight, textRect.width()));
        });
    }

    void enterEvent(QEnterEvent* event) override {
        control_->hoverEntered(index_);
        QAbstractButton::enterEvent(event);
    }

    void leaveEvent(QEvent* event) override {
        control_->hoverLeft(index_);
        QAbstractButton::leaveEvent(event);
    }

    // QAbstractButton moves focus on arrow keys, so all four are handled here: left and right move
    // the selection, up and down do nothing. Space and the rest keep the usual button behaviour.
    void keyPressEvent(QKeyEvent* event) override {
        switch (event->key()) {
        case Qt::Key_Left:
            control_->move(-1);
            break;
        case Qt::Key_Right:
            control_->move(1);
            break;
        case Qt::Key_Up:
        case Qt::Key_Down:
            break;
        default:
            QAbstractButton::keyPressEvent(event);
        }
    }

private:
    SettingsSegmentedControl* control_;
    int index_;
    kit::AnimatedValue selectedLevel_;
};

SettingsSegmentedControl::SettingsSegmentedControl(const QString& title, const QStringList& titles,
                                                   IndexBinding selection, QWidget* parent)
    : QWidget(parent), selection_(std::move(selection)) {
    setAccessibleName(title);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    for (int index = 0; index < titles.size(); ++index) {
        // The control is the Qt parent and deletes the segments; the vector only keeps their
        // order, which matches the binding's indexes.
        segments_.push_back(new SegmentButton(this, index, titles[index]));
    }
    // The control is not visible yet, so the initial selection appears without a fade.
    refresh();
    connect(&UiEnvironment::shared(), &UiEnvironment::changed, this, [this] {
        update();
        for (SegmentButton* segment : segments_) {
            segment->update();
        }
    });
}

SettingsSegmentedControl::~SettingsSegmentedControl() = default;

std::optional<int> SettingsSegmentedControl::selectedIndex() const {
    return selection_.get();
}

void SettingsSegmentedControl::refresh() {
    const std::optional<int> selected = selection_.get();
    const bool animated = !UiEnvironment::shared().reduceMotion() && isVisible();
    for (int index = 0; index < static_cast<int>(segments_.size()); ++index) {
        // An empty optional equals no index, so a selection outside the options unchecks every
        // segment.
        segments_[index]->setSelected(selected == index, animated);
    }
    update();
}

// The index must name an existing segment. The widest title sets the control's size hint, so the
// parent layout is told that it may have changed.
void SettingsSegmentedControl::setSegmentTitle(int index, const QString& title) {
    SegmentButton* segment = segments_[index];
    segment->setText(title);
    segment->setAccessibleName(title);
    updateGeometry();
    segment->update();
}

void SettingsSegmentedControl::choose(int index) {
    selection_.set(index);
    refresh();
}

// Steps from the selected segment, not the focused one, and stops at the ends: with three
// segments, index 2 and step 1, clamp(3, 0, 2) stays at 2.
void SettingsSegmentedControl::move(int step) {
    if (!isEnabled()) {
        return;
    }
    const std::optional<int> current = selection_.get();
    // Without a selection there is nothing to step from. An index also proves that a segment
    // exists, so last is at least 0, as std::clamp needs.
    if (!current) {
        return;
    }
    const int last = static_cast<int>(segments_.size()) - 1;
    choose(std::clamp(*current + step, 0, last));
    // Read again after the write, so focus lands on the segment the binding reports, not on the
    // one asked for.
    if (const std::optional<int> now = selection_.get()) {
        // Arrow keys are keyboard focus too, so the ring follows them.
        segments_[*now]->setFocus(Qt::TabFocusReason);
    }
}

void SettingsSegmentedControl::hoverEntered(int index) {
    hovered_ = index;
    // Repaints every segment, since the one hovered before must drop its tint as well.
    for (SegmentButton* segment : segments_) {
        segment->update();
    }
}

void SettingsSegmentedControl::hoverLeft(int index) {
    // A neighbour entered before this segment's exit was reported keeps its hover.
    if (hovered_ == index) {
        hovered_.reset();
        segments_[index]->update();
    }
}

// Every segment is as wide as the widest. Three segments with a widest hint of 60 need 3 * 60 + 2
// * 4 + 2 * 3 = 194 pixels, and a segment height of 30 becomes 36 with the padding.
QSize SettingsSegmentedControl::sizeHint() const {
    int width = 0;
    int height = static_cast<int>(minimumSegmentHeight);
    for (const SegmentButton* segment : segments_) {
        width = std::max(width, segment->sizeHint().width());
        height = std::max(height, segment->sizeHint().height());
    }
    const int count = static_cast<int>(segments_.size());
    const qreal total = count * width + std::max(0, count - 1) * segmentSpacing + 2 * trackPadding;
    return {static_cast<int>(std::ceil(total)), static_cast<int>(std::ceil(height + 2 * trackPadding))};
}

QSize SettingsSegmentedControl::minimumSizeHint() const {
    const int count = static_cast<int>(segments_.size());
    // Allows each segment its padding plus twice the label's point size, which is 45. Three
    // segments may shrink to 135 + 8 + 6 = 149 pixels, with titles elided.
    const qreal width = count * (2 * labelPadding + 2 * labelPoints) +
                        std::max(0, count - 1) * segmentSpacing + 2 * trackPadding;
    return {static_cast<int>(std::ceil(width)), sizeHint().height()};
}

void SettingsSegmentedControl::paintEvent(QPaintEvent*) {
    const QColor track = kit::withOpacity(UiEnvironment::shared().colors().primaryText, 0.035);
    kit::paintLayer(this, controlOpacity(this), [&](QPainter& painter) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(track);
        painter.drawPath(kit::roundedRect(rect(), trackRadius));
    });
}

void SettingsSegmentedControl::resizeEvent(QResizeEvent* event) {
    // Segments are positioned from here alone, so a change to the padding or spacing has to go
    // through a resize to show.
    layoutSegments();
    QWidget::resizeEvent(event);
}

void SettingsSegmentedControl::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) {
        update();
    }
    QWidget::changeEvent(event);
}

void SettingsSegmentedControl::layoutSegments() {
    const int count = static_cast<int>(segments_.size());
    // Also keeps the division by count below from dividing by zero.
    if (count == 0) {
        return;
    }
    const qreal inner = width() - 2 * trackPadding - (count - 1) * segmentSpacing;
    const qreal segmentWidth = std::max<qreal>(0, inner / count);
    const int top = static_cast<int>(trackPadding);
    const int height = std::max(0, this->height() - 2 * top);
    // Both edges are rounded from the exact position instead of rounding one shared width, so
    // errors do not add up. At width 201 with three segments each is 62.33 wide: the edges become
    // 3 to 65, 69 to 132 and 136 to 198, which keeps the 4-pixel gaps and the 3-pixel right
    // margin.
    for (int index = 0; index < count; ++index) {
        const qreal left = trackPadding + index * (segmentWidth + segmentSpacing);
        const int x = static_cast<int>(std::round(left));
        const int right = static_cast<int>(std::round(left + segmentWidth));
        segments_[index]->setGeometry(x, top, right - x, height);
    }
}

} // namespace corvelle
