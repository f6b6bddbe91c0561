#include "hyperkey/HyperKeyShortcutUsageView.h"

#include "hyperkey/HyperKeyConfiguration.h"
#include "kit/PlainToolTip.h"
#include "kit/SettingsText.h"
#include "kit/SymbolIcon.h"
#include "kit/UiEnvironment.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace corvelle {

namespace {

constexpr qreal cardRadius = 8;
constexpr qreal cardBorder = 0.75;

// The modifiers the hyper key sends, by name: Ctrl, Alt, Super and Shift when it is included.
QStringList modifierNames(bool includesShift) {
    HyperKeyConfiguration hyperKey;
    hyperKey.includesShift = includesShift;
    return hyperKey.modifiers().words();
}

// "Ctrl、Alt 和 Super".
QString listed(QStringList names) {
    const QString last = names.takeLast();
    return names.join(QStringLiteral("、")) + QStringLiteral(" 和 ") + last;
}

} // namespace

HyperKeyUsageChoiceCard::HyperKeyUsageChoiceCard(const QString& title, const QString& detail, QWidget* parent)
    : QAbstractButton(parent), mark_(new SymbolIcon(QStringLiteral("circle"), 16, this)),
      title_(settingsLabel(title, 13, QFont::Medium, true, this)),
      detail_(settingsLabel(detail, 12, QFont::Normal, true, this)) {
    setCheckable(true);
    setText(title);
    setAccessibleName(title);
    setAccessibleDescription(detail);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(10);
    auto* markColumn = new QVBoxLayout;
    markColumn->setContentsMargins(0, 1, 0, 0);
    markColumn->addWidget(mark_);
    markColumn->addStretch(1);
    row->addLayout(markColumn);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(6);
    texts->addWidget(title_);
    texts->addWidget(detail_);
    row->addLayout(texts, 1);
    for (QWidget* child :
         {static_cast<QWidget*>(mark_), static_cast<QWidget*>(title_), static_cast<QWidget*>(detail_)}) {
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    connect(&UiEnvironment::shared(), &UiEnvironment::changed, this, &HyperKeyUsageChoiceCard::applyColors);
    applyColors();
}

void HyperKeyUsageChoiceCard::setSelected(bool selected) {
    setChecked(selected);
    mark_->setSymbolName(selected ? QStringLiteral("largecircle.fill.circle") : QStringLiteral("circle"));
    applyColors();
}

bool HyperKeyUsageChoiceCard::hitButton(const QPoint& position) const {
    return rect().contains(position);
}

void HyperKeyUsageChoiceCard::applyColors() {
    const UiColors colors = UiEnvironment::shared().colors();
    mark_->setColor(isChecked() ? colors.accent : colors.secondaryText);
    setTextColor(title_, colors.primaryText);
    setTextColor(detail_, colors.secondaryText);
    update();
}

void HyperKeyUsageChoiceCard::paintEvent(QPaintEvent*) {
    const UiColors colors = UiEnvironment::shared().colors();
    const bool dark = UiEnvironment::shared().colorScheme() == ColorScheme::dark;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    QColor fill = isChecked() ? kit::withOpacity(colors.accent, 0.055)
                              : QColor::fromRgbF(1, 1, 1, dark ? 0.025f : 0.78f);
    QColor border = isChecked()
                        ? kit::withOpacity(colors.accent, 0.28)
                        : (dark ? QColor::fromRgbF(1, 1, 1, 0.075f) : QColor::fromRgbF(0, 0, 0, 0.085f));
    painter.fillPath(kit::roundedRect(bounds, cardRadius), fill);
    kit::strokeInside(painter, bounds, cardRadius, border, cardBorder);
}

HyperKeyShortcutUsageView::HyperKeyShortcutUsageView(Binding<bool> includesShift, bool hasSavedShortcuts,
                                                     QWidget* parent)
    : QWidget(parent), includesShift_(std::move(includesShift)),
      introduction_(settingsLabel(
          QStringLiteral("这些用法用于向其他应用发送组合键。Corvelle 内的应用超级键独立设置，无需在此调整。"),
          12, QFont::Normal, true, this)),
      regular_(new HyperKeyUsageChoiceCard(QStringLiteral("常规用法 · 推荐"),
                                           QStringLiteral("向其他应用发送 ") +
                                               modifierNames(true).join(QStringLiteral(" + ")) +
                                               QStringLiteral(" 组合"),
                                           this)),
      extended_(new HyperKeyUsageChoiceCard(QStringLiteral("扩展用法 · 用 Shift 增加一组"),
                                            QStringLiteral("向其他应用发送 ") +
                                                modifierNames(false).join(QStringLiteral(" + ")) +
                                                QStringLiteral(" 组合；可额外按住 Shift"),
                                            this)),
      companionNote_(settingsLabel(
          QStringLiteral("“应用快捷键”中的超级键可直接设置 1、Shift + 1 等搭配键，两种用法均支持。"), 12,
          QFont::Normal, true, this)),
      savedNote_(settingsLabel(
          QStringLiteral("其他应用中已保存的组合不会自动更改；切换后如无法触发，请在对应应用中重新录入。"),
          11, QFont::Normal, true, this)) {
    regular_->setToolTip(
        plainToolTip(QStringLiteral("超级键代替 ") + listed(modifierNames(true)) + QStringLiteral("。")));
    extended_->setToolTip(plainToolTip(QStringLiteral("超级键代替 ") + listed(modifierNames(false)) +
                                       QStringLiteral("；额外按住 Shift 时可设置另一组快捷键。")));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    for (QWidget* item : {static_cast<QWidget*>(introduction_), static_cast<QWidget*>(regular_),
                          static_cast<QWidget*>(extended_), static_cast<QWidget*>(companionNote_),
                          static_cast<QWidget*>(savedNote_)}) {
        layout->addWidget(item);
    }
    connect(regular_, &QAbstractButton::clicked, this, [this] {
        includesShift_.set(true);
        refresh();
    });
    connect(extended_, &QAbstractButton::clicked, this, [this] {
        includesShift_.set(false);
        refresh();
    });
    connect(&UiEnvironment::shared(), &UiEnvironment::changed, this, &HyperKeyShortcutUsageView::refresh);
    setHasSavedShortcuts(hasSavedShortcuts);
    refresh();
}

void HyperKeyShortcutUsageView::setHasSavedShortcuts(bool hasSavedShortcuts) {
    savedNote_->setVisible(hasSavedShortcuts);
}

QList<QWidget*> HyperKeyShortcutUsageView::items() const {
    QList<QWidget*> shown;
    for (QWidget* item : {static_cast<QWidget*>(introduction_), static_cast<QWidget*>(regular_),
                          static_cast<QWidget*>(extended_), static_cast<QWidget*>(companionNote_),
                          static_cast<QWidget*>(savedNote_)}) {
        if (!item->isHidden()) {
            shown.append(item);
        }
    }
    return shown;
}

void HyperKeyShortcutUsageView::refresh() {
    const bool regular = includesShift_.get();
    regular_->setSelected(regular);
    extended_->setSelected(!regular);
    const QColor muted = UiEnvironment::shared().colors().secondaryText;
    for (QLabel* label : {introduction_, companionNote_, savedNote_}) {
        setTextColor(label, muted);
    }
}

} // namespace corvelle
