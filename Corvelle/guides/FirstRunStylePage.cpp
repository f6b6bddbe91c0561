/*
 * Lays the wheel styles out as checkable cards and keeps the checked one in step with the draft
 * held by the model. A click does not pick the card by itself: it writes the style into the draft,
 * and refresh then sets each card's checked state from the model. The card's painting reads that
 * state for its fill, outline and checkmark, so the model stays the one source of the choice.
 */
#include "guides/FirstRunStylePage.h"

#include "guides/FirstRunModel.h"
#include "kit/SettingsKit.h"
#include "kit/SettingsText.h"
#include "kit/SymbolIcon.h"
#include "kit/UiEnvironment.h"
#include "wheel/WheelStyleSwatch.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace corvelle {

namespace {

constexpr qreal cardRadius = 12;

// The page's own words for each style, in the order of the styles.
QString description(WheelStyle style) {
    // A value outside the six cases falls through to the empty string at the end, which leaves the
    // card's spoken name as the title and a comma.
    switch (style) {
    case WheelStyle::compass:
        return QStringLiteral("清晰的八向分区，默认推荐。");
    case WheelStyle::aperture:
        return QStringLiteral("曲面叶片彼此咬合，形成完整光圈。");
    case WheelStyle::petal:
        return QStringLiteral("八片柔和花瓣，共同组成连续轮廓。");
    case WheelStyle::orbit:
        return QStringLiteral("细轨连接八个悬浮入口，轻盈通透。");
    case WheelStyle::paper:
        return QStringLiteral("柔和折面与透光层次，温润安静。");
    case WheelStyle::magnetic:
        return QStringLiteral("圆润模块紧密拼合，轮廓清晰。");
    }
    return {};
}

// The thumbnail, drawn 1.1 times its size about its centre.
class ScaledSwatch : public QWidget {
public:
    ScaledSwatch(WheelStyle style, QWidget* parent) : QWidget(parent), style_(style) { setFixedHeight(77); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The thumbnail is centred by moving the origin by half the space left over, which also
        // works when the widget is narrower than the drawing: the offset turns negative and both
        // sides overhang alike.
        const qreal side = WheelStyleSwatch::side * 1.1;
        painter.translate((width() - side) / 2, (height() - side) / 2);
        // Scaling comes after the move, so the offset above stays in widget units while the swatch
        // is drawn in a space 520 units wide.
        painter.scale(side / 520, side / 520);
        WheelStyleSwatch::paint(painter, style_, UiEnvironment::shared().colorScheme());
    }

private:
    WheelStyle style_;
};

} // namespace

FirstRunStyleCard::FirstRunStyleCard(const WheelStyle& style, QWidget* parent) : QAbstractButton(parent) {
    setCheckable(true);
    setFixedHeight(118);
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(style.title() + QStringLiteral("，") + description(style));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(8);
    // Equal stretches above and below keep the thumbnail and title together in the middle of the
    // fixed height.
    column->addStretch(1);
    auto* swatch = new ScaledSwatch(style, this);
    swatch->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(swatch);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(5);
    titleRow->addStretch(1);
    QLabel* title = settingsLabel(style.title(), 12, QFont::Medium, false, this);
    titleRow->addWidget(title, 0, Qt::AlignVCenter);
    if (style == WheelStyle::compass) {
        QLabel* mark = settingsLabel(QStringLiteral("推荐"), 9, QFont::Normal, false, this);
        mark->setObjectName(QStringLiteral("recommendation"));
        setTextColor(mark, UiEnvironment::shared().colors().accent);
        titleRow->addWidget(mark, 0, Qt::AlignVCenter);
    }
    titleRow->addStretch(1);
    column->addLayout(titleRow);
    column->addStretch(1);
}

void FirstRunStyleCard::paintEvent(QPaintEvent*) {
    const UiColors colors = UiEnvironment::shared().colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(rect());
    // The checked state is the card's whole selection state; the thumbnail and labels are child
    // widgets and are drawn over this plate.
    const bool selected = isChecked();
    painter.fillPath(kit::roundedRect(bounds, cardRadius),
                     selected ? kit::withOpacity(colors.accent, 0.07) : colors.cardFill);
    kit::strokeInside(painter, bounds, cardRadius,
                      selected ? kit::withOpacity(colors.accent, 0.65) : colors.hairline, 1);
    if (selected) {
        const qreal side = SymbolIcon::boxSize(12);
        SymbolIcon::paint(painter, QRectF(width() - 9 - side, 9, side, side), u"checkmark.circle.fill",
                          colors.accent);
    }
}

FirstRunStylePage::FirstRunStylePage(FirstRunModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(18);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(10);
    int index = 0;
    for (const WheelStyle style : WheelStyle::allCases()) {
        auto* card = new FirstRunStyleCard(style, this);
        if (!model_.reviewOnly()) {
            card->setCursor(Qt::PointingHandCursor);
            // The style is captured by value because the loop variable is gone when the click
            // arrives. A checkable button has already toggled itself by then, so clicking the
            // chosen card unchecks it; the direct refresh checks it again without relying on the
            // model to signal a change.
            connect(card, &QAbstractButton::clicked, this, [this, style] {
                FirstRunDraft draft = model_.draft();
                draft.wheelStyle = style;
                model_.setDraft(draft);
                refresh();
            });
        } else {
            // Ignoring the mouse is not enough in review: a focused card could still be toggled
            // from the keyboard, so focus is refused too.
            card->setAttribute(Qt::WA_TransparentForMouseEvents);
            card->setFocusPolicy(Qt::NoFocus);
        }
        // Cards fill the grid row by row: index 4 goes to row 1, column 1.
        grid->addWidget(card, index / 3, index % 3);
        cards_.push_back(card);
        ++index;
    }
    layout->addLayout(grid);
    QLabel* footnote =
        settingsLabel(QStringLiteral("只改变外观，六款样式的操作方式相同。"), 12, QFont::Normal, false, this);
    setTextColor(footnote, UiEnvironment::shared().colors().secondaryText);
    layout->addWidget(footnote);
    connect(&model_, &FirstRunModel::changed, this, &FirstRunStylePage::refresh);
    refresh();
}

// Relies on cards_ having been filled in the order of allCases, since both are walked with one
// index.
void FirstRunStylePage::refresh() {
    int index = 0;
    for (const WheelStyle style : WheelStyle::allCases()) {
        cards_[index]->setChecked(style == model_.draft().wheelStyle);
        cards_[index]->update();
        ++index;
    }
}

} // namespace corvelle
