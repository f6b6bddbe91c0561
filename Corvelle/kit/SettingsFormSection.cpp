/*
 * Stacks an optional label, a rounded card and an optional second label. Rows become children of
 * the card, which paints its fill, its frame and the lines between neighbouring rows from their
 * current geometry, so the lines need no widgets of their own. The shared environment's changed
 * signal runs refreshColors(), which recolours the labels and repaints the card.
 */
#include "kit/SettingsFormSection.h"

#include "kit/SettingsKit.h"
#include "kit/SettingsText.h"
#include "kit/UiEnvironment.h"

#include <QChildEvent>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace corvelle {

namespace {

constexpr qreal cardRadius = 10;
constexpr int rowPadding = 14;
constexpr int rowVerticalPadding = 10;

// The card: rows on a faint fill with a hairline frame, and a hairline between each two rows that are shown.
class FormCard : public QWidget {
public:
    explicit FormCard(QWidget* parent) : QWidget(parent) {}

protected:
    bool event(QEvent* event) override {
        // A row shown or hidden moves the hairlines; so does a row added.
        if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::ChildAdded) {
            update();
        }
        return QWidget::event(event);
    }

    void paintEvent(QPaintEvent*) override {
        const UiColors colors = UiEnvironment::shared().colors();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF bounds = rect();
        painter.setPen(Qt::NoPen);
        painter.setBrush(colors.cardFill);
        painter.drawPath(kit::roundedRect(bounds, cardRadius));
        kit::strokeInside(painter, bounds, cardRadius, colors.hairline, 1);

        const QWidget* previous = nullptr;
        // Children come in the order they were added, which matches the layout because addRow()
        // appends to both. Raising or lowering a row would change this order.
        for (const QObject* child : children()) {
            const auto* row = qobject_cast<const QWidget*>(child);
            // The card's layout is a child object too; the cast gives null for it.
            if (row == nullptr || row->isHidden()) {
                continue;
            }
            if (previous != nullptr) {
                // QRect's bottom() is the last pixel inside, hence the + 1. A row at 10 with
                // height 30 has bottom() 39 and ends at 40; if the next starts at 60, y is 50 and
                // the line covers 49.5 to 50.5.
                const qreal y = (previous->geometry().bottom() + 1 + row->geometry().top()) / 2.0;
                // Starts level with the rows' left edge but runs through to the card's right edge.
                painter.fillRect(QRectF(rowPadding, y - 0.5, width() - rowPadding, 1), colors.hairline);
            }
            previous = row;
        }
    }
};

} // namespace

SettingsFormSection::SettingsFormSection(const std::optional<QString>& header, QWidget* parent)
    : QWidget(parent) {
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(8);
    if (header) {
        header_ = settingsLabel(*header, 13, QFont::DemiBold, false, this);
        header_->setContentsMargins(4, 0, 0, 0);
        layout_->addWidget(header_);
    }
    card_ = new FormCard(this);
    rows_ = new QVBoxLayout(card_);
    rows_->setContentsMargins(rowPadding, rowVerticalPadding, rowPadding, rowVerticalPadding);
    // Twice the vertical padding gives each row 10 above and below, with the hairline in the
    // middle.
    rows_->setSpacing(2 * rowVerticalPadding);
    // An empty card would still paint its frame, so it stays hidden until addRow() shows it.
    card_->hide();
    layout_->addWidget(card_);
    connect(&UiEnvironment::shared(), &UiEnvironment::changed, this, &SettingsFormSection::refreshColors);
    refreshColors();
}

std::optional<QString> SettingsFormSection::header() const {
    return header_ != nullptr ? std::optional(header_->text()) : std::nullopt;
}

QLabel* SettingsFormSection::footer() {
    if (footer_ == nullptr) {
        footer_ = settingsLabel(QString(), 12, QFont::Normal, true, this);
        footer_->setContentsMargins(4, 0, 4, 0);
        // The constructor has already added the card, so appending puts the footer below it, even
        // when no row has been added yet.
        layout_->addWidget(footer_);
        // Colours the new label now; otherwise it would wait for the next change of the
        // environment.
        refreshColors();
    }
    return footer_;
}

void SettingsFormSection::setFooter(const QString& text) {
    footer()->setText(text);
}

void SettingsFormSection::addRow(QWidget* row) {
    row->setParent(card_);
    rows_->addWidget(row);
    // Also brings back a card that a caller has hidden through card().
    card_->show();
}

void SettingsFormSection::refreshColors() {
    const UiColors colors = UiEnvironment::shared().colors();
    if (header_ != nullptr) {
        setTextColor(header_, colors.secondaryText);
    }
    if (footer_ != nullptr) {
        setTextColor(footer_, colors.secondaryText);
    }
    card_->update();
}

} // namespace corvelle
