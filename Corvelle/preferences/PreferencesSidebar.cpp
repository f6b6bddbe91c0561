/*
 * Builds a fixed-width column of checkable rows, one for each section, and paints both column and
 * rows by hand. The chosen section lives behind the binding, not in the rows: a click writes the
 * binding and then refreshes, and a row compares its own section with the binding whenever it
 * paints. The checked flag is only a copy of that answer, so after a selection made elsewhere
 * refresh() has to be called to bring it up to date.
 */
#include "preferences/PreferencesSidebar.h"

#include "kit/SettingsKit.h"
#include "kit/SymbolIcon.h"
#include "kit/UiEnvironment.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace corvelle {

namespace {

// Measuring, hit testing and painting share these sizes, so the clickable shape and the reserved
// height follow what is drawn when one of them changes.
constexpr qreal radius = 10;
constexpr qreal horizontalPadding = 12;
constexpr qreal verticalPadding = 13;
constexpr qreal symbolFrame = 20;
constexpr qreal symbolPoints = 16;
constexpr qreal labelSpacing = 10;
constexpr qreal textSpacing = 5;

QFont titleFont() {
    return kit::systemFont(13, QFont::DemiBold);
}

QFont subtitleFont() {
    return kit::systemFont(11, QFont::Normal);
}

} // namespace

PreferencesSidebar::PreferencesSidebar(Binding<PreferencesSection> selection, QWidget* parent)
    : QWidget(parent), selection_(std::move(selection)) {
    setFixedWidth(width);
    setAccessibleName(QStringLiteral("偏好设置分组"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 20, 12, 0);
    layout->setSpacing(8);
    std::size_t index = 0;
    for (const PreferencesSection section : PreferencesSection::allCases()) {
        // The slot is the position in allCases(), while row() indexes by the enumerator's numeric
        // value, so the two orders have to agree.
        rows_[index] = new PreferencesSidebarRow(this, section);
        layout->addWidget(rows_[index]);
        ++index;
    }
    layout->addStretch(1);
    connect(&UiEnvironment::shared(), &UiEnvironment::changed, this, &PreferencesSidebar::refresh);
    refresh();
}

PreferencesSidebarRow* PreferencesSidebar::row(PreferencesSection section) const {
    return rows_[static_cast<std::size_t>(static_cast<PreferencesSection::Value>(section))];
}

void PreferencesSidebar::setRowsEnabled(bool enabled) {
    for (PreferencesSidebarRow* row : rows_) {
        row->setEnabled(enabled);
    }
}

void PreferencesSidebar::refresh() {
    for (PreferencesSidebarRow* row : rows_) {
        // Checked is how accessibility reports the selected row.
        row->setChecked(row->isSelected());
        row->update();
    }
    update();
}

void PreferencesSidebar::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), kit::withOpacity(UiEnvironment::shared().colors().primaryText, 0.02));
}

PreferencesSidebarRow::PreferencesSidebarRow(PreferencesSidebar* sidebar, PreferencesSection section)
    : QAbstractButton(sidebar), sidebar_(sidebar), section_(section) {
    setText(section.title());
    setAccessibleName(section.title());
    setAccessibleDescription(section.subtitle());
    // nextCheckState() is overridden to do nothing, so a click never toggles the flag itself.
    // Clicking the chosen row again therefore leaves it checked.
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, sidebar_, [this] {
        // The binding is written first because refresh() reads it back to set the checked flags.
        sidebar_->selection_.set(section_);
        sidebar_->refresh();
    });
}

bool PreferencesSidebarRow::isSelected() const {
    return sidebar_->selection_.get() == section_;
}

QSize PreferencesSidebarRow::sizeHint() const {
    const qreal height = 2 * verticalPadding + QFontMetricsF(titleFont()).height() + textSpacing +
                         QFontMetricsF(subtitleFont()).height();
    // 24 is the sidebar's left and right margin of 12 each, which leaves 156 of the 180. The
    // height is rounded up so that fractional font metrics lose nothing: font heights of 16.5 and
    // 13.2 give 26 + 16.5 + 5 + 13.2 = 60.7, hence 61.
    return {PreferencesSidebar::width - 24, static_cast<int>(std::ceil(height))};
}

QSize PreferencesSidebarRow::minimumSizeHint() const {
    return sizeHint();
}

bool PreferencesSidebarRow::hitButton(const QPoint& position) const {
    // The cut-off corners lie inside the widget's rectangle but outside the rounded frame, so a
    // press there does not count.
    return kit::roundedRect(rect(), radius).contains(position);
}

void PreferencesSidebarRow::paintEvent(QPaintEvent*) {
    const UiColors colors = UiEnvironment::shared().colors();
    const bool selected = isSelected();
    kit::paintLayer(this, isEnabled() ? 1.0 : 0.45, [&](QPainter& painter) {
        const QRectF bounds = rect();
        if (selected) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(kit::withOpacity(colors.accent, 0.1));
            painter.drawPath(kit::roundedRect(bounds, radius));
            kit::strokeInside(painter, bounds, radius, kit::withOpacity(colors.accent, 0.2), 1);
        }
        const qreal box = SymbolIcon::boxSize(symbolPoints);
        // Centres the symbol's box in its 20-point frame: a box of 18 is moved by 1 and starts at
        // x 13. A box larger than the frame gives a negative offset and stays centred.
        const QRectF symbol(horizontalPadding + (symbolFrame - box) / 2,
                            verticalPadding + (symbolFrame - box) / 2, box, box);
        SymbolIcon::paint(painter, symbol, section_.systemImage(), colors.accent);

        const qreal textLeft = horizontalPadding + symbolFrame + labelSpacing;
        // Text starts at 12 + 20 + 10 = 42, so a row 156 wide leaves 156 - 42 - 12 = 102. Below a
        // width of 54 the result would be negative and is held at 0.
        const qreal textWidth = std::max<qreal>(0, width() - textLeft - horizontalPadding);
        const QFontMetricsF titleMetrics(titleFont());
        painter.setFont(titleFont());
        painter.setPen(selected ? colors.accent : colors.primaryText);
        painter.drawText(QRectF(textLeft, verticalPadding, textWidth, titleMetrics.height()),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text());
        painter.setFont(subtitleFont());
        painter.setPen(colors.secondaryText);
        painter.drawText(
            QRectF(textLeft, verticalPadding + titleMetrics.height() + textSpacing, textWidth,
                   QFontMetricsF(subtitleFont()).height()),
            Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
            QFontMetricsF(subtitleFont()).elidedText(section_.subtitle(), Qt::ElideRight, textWidth));
    });
}

} // namespace corvelle
