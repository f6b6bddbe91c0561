/*
 * Builds a row of a lock symbol and two stacked texts, and paints a rounded tint and border behind
 * them. The constructor and each environment change go through applyColors(), which recolours the
 * children and asks for a repaint, in which paintEvent() reads the tint for itself.
 */
#include "kit/PermissionBanner.h"

#include "kit/SettingsText.h"
#include "kit/SymbolIcon.h"
#include "kit/UiEnvironment.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace corvelle {

PermissionBanner::PermissionBanner(const QString& title, const QString& body, QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 10, 14, 10);
    row->setSpacing(10);
    symbol_ = new SymbolIcon(QStringLiteral("lock.fill"), 15, this);
    auto* symbolColumn = new QVBoxLayout;
    symbolColumn->setContentsMargins(0, 1, 0, 0);
    symbol_->setFixedWidth(20);
    symbolColumn->addWidget(symbol_);
    // Takes up the spare height, so the lock stays at the top beside the title however tall the
    // body grows.
    symbolColumn->addStretch(1);
    row->addLayout(symbolColumn);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    title_ = settingsLabel(title, 13, QFont::DemiBold, true, this);
    body_ = settingsLabel(body, 12, QFont::Normal, true, this);
    texts->addWidget(title_);
    texts->addWidget(body_);
    row->addLayout(texts, 1);
    setAccessibleName(title_->text());
    setAccessibleDescription(body_->text());
    connect(&UiEnvironment::shared(), &UiEnvironment::changed, this, &PermissionBanner::applyColors);
    applyColors();
}

void PermissionBanner::applyColors() {
    const UiColors colors = UiEnvironment::shared().colors();
    symbol_->setColor(colors.warningText);
    setTextColor(title_, colors.warningText);
    setTextColor(body_, colors.primaryText);
    // The tint and border belong to the banner and not to a child, so it needs a repaint of its
    // own.
    update();
}

void PermissionBanner::paintEvent(QPaintEvent*) {
    const QColor orange = UiEnvironment::shared().colors().warning;
    const bool dark = UiEnvironment::shared().colorScheme() == ColorScheme::dark;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A dark scheme gets the stronger tint and border: 0.10 and 0.30 against 0.08 and 0.24.
    painter.fillPath(kit::roundedRect(rect(), 9), kit::withOpacity(orange, dark ? 0.10 : 0.08));
    kit::strokeInside(painter, rect(), 9, kit::withOpacity(orange, dark ? 0.30 : 0.24), 1);
}

} // namespace corvelle
