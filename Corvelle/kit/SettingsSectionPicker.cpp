/*
 * Builds a row of section buttons with a thin bar marking the selected one. The selection lives in
 * the binding: a click writes it there, then refresh() reads it back, sets the checked states and
 * starts the bar's slide. Buttons report hover to the picker, which holds one hovered section for
 * the whole row and repaints. The bar sits outside the layout, so its place is recomputed from
 * button geometry whenever the slide advances, the picker resizes or a button moves. Code that
 * changes the selection elsewhere has to call refresh(), since nothing here watches the binding.
 */
#include "kit/SettingsSectionPicker.h"

#include "kit/SettingsKit.h"
#include "kit/SymbolIcon.h"
#include "kit/UiEnvironment.h"

#include <QAbstractButton>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QPainter>

#include <cmath>

namespace corvelle {

namespace {

constexpr int itemSpacing = 20;
constexpr qreal iconPoints = 12;
// The symbol is centred in this fixed width, so the title starts at the same offset from it
// whatever the symbol's own box measures.
constexpr qreal iconFrame = 15;
constexpr qreal iconSpacing = 7;
constexpr qreal titlePoints = 13;
constexpr qreal sidePadding = 4;
constexpr qreal minimumItemHeight = 36;
constexpr qreal cornerRadius = 6;
constexpr QSize barSize(24, 2);
constexpr int barAnimationMilliseconds = 160;

// Buttons and bar all pass the picker here, so the whole row dims together.
qreal pickerOpacity(const QWidget* widget) {
    return widget->isEnabled() ? 1.0 : 0.5;
}

QFont titleFont(bool selected) {
    return kit::systemFont(titlePoints, selected ? QFont::DemiBold : QFont::Medium);
}

// Rounds each component to whole pixels: x going from 38 to 158 at t = 0.25 gives 68. Equal
// rectangles give the same result at every t, which moveBar() uses to make a jump.
QRect interpolated(const QRect& from, const QRect& to, qreal t) {
    const auto lerp = [t](int a, int b) { return static_cast<int>(std::round(a + (b - a) * t)); };
    return {lerp(from.x(), to.x()), lerp(from.y(), to.y()), lerp(from.width(), to.width()),
            lerp(from.height(), to.height())};
}

// The accent capsule under the selected section.
class SelectionBar : public QWidget {
public:
    explicit SelectionBar(QWidget* picker) : QWidget(picker) {
        setObjectName(QStringLiteral("selectedSection"));
        // The bar covers the bottom two pixels of a button; without this, clicks and hover there
        // would not reach the button.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        resize(barSize);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const QColor accent = UiEnvironment::shared().colors().accent;
        kit::paintLayer(this, pickerOpacity(parentWidget()), [&](QPainter& painter) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(accent);
            const qreal radius = height() / 2.0;
            painter.drawRoundedRect(QRectF(rect()), radius, radius);
        });
    }
};

} // namespace

// One section's button: its symbol and title.
class SectionItem : public kit::KeyboardFocusButton {
public:
    SectionItem(SettingsSectionPicker* picker, SettingsSection section)
        : kit::KeyboardFocusButton(picker), picker_(picker), section_(section) {
        setText(section.title());
        setAccessibleName(section.title());
        setProperty("symbolName", section.systemImage());
        // Checked is how accessibility reports the selected section; the binding alone decides it.
        setCheckable(true);
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_Hover);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        connect(this, &QAbstractButton::clicked, this, [this] { picker_->choose(section_); });
    }

    SettingsSection section() const { return section_; }
    bool showsFocusRing() const { return hasFocus() && isKeyboardFocusVisible() && isEnabled(); }

    QSize sizeHint() const override {
        // Sized for the selected weight, so selecting never moves the buttons.
        const QFontMetricsF metrics(titleFont(true));
        const qreal width =
            sidePadding + iconFrame + iconSpacing + metrics.horizontalAdvance(text()) + sidePadding;
        return {static_cast<int>(std::ceil(width)),
                static_cast<int>(std::ceil(std::max(minimumItemHeight, metrics.height())))};
    }

protected:
    // QAbstractButton would toggle the checked state on every click. Clicking the selected button
    // would then uncheck it, and refresh() would see a change and restart the bar for nothing.
    void nextCheckState() override {}

    void paintEvent(QPaintEvent*) override {
        const UiColors colors = UiEnvironment::shared().colors();
        const bool selected = isChecked();
        // Read from the picker rather than from this widget, so at most one button in the row
        // looks hovered.
        const bool hovered = picker_->hovered() == section_;
        const QColor ink = selected ? colors.primaryText : hovered ? colors.accent : colors.secondaryText;
        const QFont font = titleFont(selected);
        const QFontMetricsF metrics(font);
        kit::paintLayer(this, pickerOpacity(picker_), [&](QPainter& painter) {
            const QRectF bounds = rect();
            if (hovered && isEnabled()) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(kit::withOpacity(colors.primaryText, 0.025));
                painter.drawPath(kit::roundedRect(bounds, cornerRadius));
            }
            if (showsFocusRing()) {
                kit::strokeInside(painter, bounds, cornerRadius, kit::withOpacity(colors.accent, 0.65), 1.5);
            }
            // Uses the width of the font being drawn, while the button is sized for the DemiBold
            // one, so the slack around a Medium title is split evenly between both sides.
            const qreal contentWidth = iconFrame + iconSpacing + metrics.horizontalAdvance(text());
            const qreal left = (bounds.width() - contentWidth) / 2;
            const qreal side = SymbolIcon::boxSize(iconPoints);
            SymbolIcon::paint(
                painter, QRectF(left + (iconFrame - side) / 2, bounds.center().y() - side / 2, side, side),
                section_.systemImage(), ink);
            painter.setFont(font);
            painter.setPen(ink);
            // One pixel more than the measured advance, so rounding does not cut the last glyph.
            painter.drawText(QRectF(left + iconFrame + iconSpacing, 0, metrics.horizontalAdvance(text()) + 1,
                                    bounds.height()),
                             Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
        });
    }

    void enterEvent(QEnterEvent* event) override {
        picker_->hoverEntered(section_);
        QAbstractButton::enterEvent(event);
    }

    void leaveEvent(QEvent* event) override {
        picker_->hoverLeft(section_);
        QAbstractButton::leaveEvent(event);
    }

private:
    // Also the Qt parent, which deletes this button, so the pointer is not owned here.
    SettingsSectionPicker* picker_;
    SettingsSection section_;
};

SettingsSectionPicker::SettingsSectionPicker(Binding<SettingsSection> selection, QWidget* parent)
    : QWidget(parent), selection_(std::move(selection)), bar_(nullptr) {
    setAccessibleName(QStringLiteral("切换功能"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(itemSpacing);
    for (const SettingsSection section : SettingsSection::allCases()) {
        auto* item = new SectionItem(this, section);
        // The section itself serves as the array index, here and in barGeometry().
        items_[section] = item;
        layout->addWidget(item, 0, Qt::AlignVCenter);
    }
    // Created after the buttons, so it stacks above them, and before barPosition_, whose callback
    // moves it. The event filters come last because eventFilter() dereferences barPosition_.
    bar_ = new SelectionBar(this);
    // Runs from 0 at barFrom_ to 1 at barTo_. It starts at 1, so the bar sits at its target until
    // the first slide.
    barPosition_ = std::make_unique<kit::AnimatedValue>(this, barAnimationMilliseconds, kit::easeInOut(), 1,
                                                        [this] { followItems(); });
    for (SectionItem* item : items_) {
        item->installEventFilter(this);
    }
    connect(&UiEnvironment::shared(), &UiEnvironment::changed, this, &SettingsSectionPicker::updateAll);
    refresh();
}

// Defined here because the header only forward-declares AnimatedValue, and unique_ptr needs the
// complete type to delete it.
SettingsSectionPicker::~SettingsSectionPicker() = default;

std::optional<SettingsSection> SettingsSectionPicker::focused() const {
    for (const SectionItem* item : items_) {
        if (item->showsFocusRing()) {
            return item->section();
        }
    }
    return std::nullopt;
}

QRect SettingsSectionPicker::barGeometry(SettingsSection section) const {
    const QRect item = items_[section]->geometry();
    // QRect::center() rounds down, hence the + 1. A button at x = 0 and 100 wide has its centre at
    // 49, so the bar starts at 49 + 1 - 12 = 38 and ends at 62, leaving 38 pixels on each side.
    return {item.center().x() + 1 - barSize.width() / 2, item.y() + item.height() - barSize.height(),
            barSize.width(), barSize.height()};
}

void SettingsSectionPicker::refresh() {
    const SettingsSection selected = selection_.get();
    bool changed = false;
    for (SectionItem* item : items_) {
        const bool isSelected = item->section() == selected;
        // Compared before setChecked() overwrites the old state. Choosing the section that is
        // already selected leaves this false, so the bar does not slide again.
        changed = changed || item->isChecked() != isSelected;
        item->setChecked(isSelected);
    }
    if (changed) {
        // A hidden picker jumps. That covers the call from the constructor, where no button has
        // been laid out yet.
        moveBar(!UiEnvironment::shared().reduceMotion() && isVisible());
    }
    updateAll();
}

// What shows afterwards is whatever the binding returns, not necessarily the section passed in.
void SettingsSectionPicker::choose(SettingsSection section) {
    selection_.set(section);
    refresh();
}

void SettingsSectionPicker::hoverEntered(SettingsSection section) {
    hovered_ = section;
    // The button that was hovered before has to lose its look too, so the whole row is repainted.
    updateAll();
}

void SettingsSectionPicker::hoverLeft(SettingsSection section) {
    // The other button entered before this one's exit was reported keeps its hover.
    if (hovered_ == section) {
        hovered_.reset();
        updateAll();
    }
}

void SettingsSectionPicker::moveBar(bool animated) {
    // A slide interrupted by another choice continues from where the bar is now. Without animation
    // both ends are the target, so any progress value puts the bar there.
    barFrom_ = animated ? bar_->geometry() : barGeometry(selection_.get());
    // Rewinds without easing before the run to 1. barFrom_ must be set first, because
    // followItems() interpolates from it.
    barPosition_->animateTo(0, false);
    barPosition_->animateTo(1, animated);
}

void SettingsSectionPicker::followItems() {
    // Recomputed on every call, so a slide in progress bends towards a button that the layout
    // moves meanwhile.
    barTo_ = barGeometry(selection_.get());
    bar_->setGeometry(interpolated(barFrom_, barTo_, barPosition_->value()));
    bar_->raise();
}

void SettingsSectionPicker::updateAll() {
    for (SectionItem* item : items_) {
        item->update();
    }
    bar_->update();
}

void SettingsSectionPicker::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    followItems();
}

void SettingsSectionPicker::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) {
        updateAll();
    }
    QWidget::changeEvent(event);
}

bool SettingsSectionPicker::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize) {
        // At rest the starting point moves along with the button. During a slide it is kept, or
        // the bar would leap to its target halfway.
        if (!barPosition_->isRunning()) {
            barFrom_ = barGeometry(selection_.get());
        }
        followItems();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace corvelle
