/*
 * Builds the guide as a two-column sheet and keeps it in step with its model. The buttons here
 * call the model and change no widget themselves; the model's changed signal then brings refresh,
 * which swaps the page if the step has moved and rewrites the heading, error lines and buttons
 * from the model's answers. The constructor makes both columns before it follows the colour
 * scheme, because applyColors and refresh use their widgets without checks, except for the few
 * that depend on review. The pages work on the model by reference, so the destructor removes them
 * before the model goes.
 */
#include "guides/FirstRunSetupView.h"

#include "Platform.h"
#include "guides/FirstRunKeyboardPage.h"
#include "guides/FirstRunParts.h"
#include "guides/FirstRunPermissionPage.h"
#include "guides/FirstRunStylePage.h"
#include "guides/PermissionExplanation.h"
#include "guides/SetupButton.h"
#include "kit/SettingsKit.h"
#include "kit/SettingsText.h"
#include "kit/SymbolIcon.h"
#include "kit/UiEnvironment.h"
#include "store/Store.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace corvelle {

namespace {

// With the sidebar's margins of 26 on either side, 224 leaves 172 for its wrapped text.
constexpr int sidebarWidth = 224;
// The row's left margin, its minimum height and the painted badge all derive from this side, so
// they change together.
constexpr qreal badgeSide = 25;

// The sidebar's faint ink plate.
class SidebarPlate : public QWidget {
public:
    explicit SidebarPlate(QWidget* parent) : QWidget(parent) { setFixedWidth(sidebarWidth); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(),
                                kit::withOpacity(UiEnvironment::shared().colors().primaryText, 0.025));
    }
};

// The colour is read at each paint, so after a change of scheme an update() is enough.
class VerticalRule : public QWidget {
public:
    explicit VerticalRule(QWidget* parent) : QWidget(parent) { setFixedWidth(1); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), UiEnvironment::shared().colors().hairline);
    }
};

// Text with extra line spacing, as the sidebar's and heading's paragraphs have it.
QLabel* spacedLabel(const QStringList& lines, qreal points, QFont::Weight weight, qreal lineSpacing,
                    qreal tracking, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::RichText);
    QFont font = kit::systemFont(points, weight);
    font.setLetterSpacing(QFont::AbsoluteSpacing, tracking);
    label->setFont(font);
    label->setWordWrap(true);
    // The lines are plain text put into rich text, so each is escaped before the break tags join
    // them; escaping after the join would show the tags as text.
    QStringList escaped;
    for (const QString& line : lines) {
        escaped.append(line.toHtmlEscaped());
    }
    // The line height is the font's own height plus the extra, in whole pixels: a height of 30.4
    // with 6 extra gives 36. The text is inserted after this number, so a percent sign in it is
    // not taken for a placeholder.
    const int lineHeight = qRound(QFontMetricsF(font).height() + lineSpacing);
    label->setText(QStringLiteral("<div style=\"line-height:%1px\">%2</div>")
                       .arg(lineHeight)
                       .arg(escaped.join(QStringLiteral("<br>"))));
    // Without this name the markup would be the label's text for a screen reader. The lines join
    // with nothing between them, as they are pieces of one sentence broken for looks.
    label->setAccessibleName(lines.join(QString()));
    return label;
}

// The page still scrolls by wheel; the bar takes no width from it.
QString scrollBarStyle() {
    return QStringLiteral("QScrollBar:vertical { width: 0; }");
}

} // namespace

FirstRunStepRow::FirstRunStepRow(FirstRunStep step, QWidget* parent) : QWidget(parent), step_(step) {
    auto* row = new QHBoxLayout(this);
    // The badge is painted by the row and is no widget in the layout, so the margin keeps its
    // place free: 25 plus a gap of 12 starts the title at 37.
    row->setContentsMargins(qRound(badgeSide) + 12, 0, 0, 0);
    title_ = settingsLabel(step.title(), 13, QFont::Normal, false, this);
    row->addWidget(title_, 0, Qt::AlignVCenter);
    setMinimumHeight(qRound(badgeSide));
    setAccessibleName(step.title());
}

// The rectangle is for a row exactly as tall as the badge. In a taller row paintEvent moves it
// down to the middle, so a row of 31 has its badge at 3.
QRectF FirstRunStepRow::badgeRect() {
    return {0, 0, badgeSide, badgeSide};
}

// Each row gets the guide's current step, not just a yes or no, because paintEvent also has to
// tell passed steps from coming ones. The colours are read again on every call, so calling it with
// the same step is how a new colour scheme reaches the title.
void FirstRunStepRow::setCurrent(FirstRunStep current) {
    current_ = current;
    const bool isCurrent = current == step_;
    const UiColors colors = UiEnvironment::shared().colors();
    title_->setFont(kit::systemFont(13, isCurrent ? QFont::DemiBold : QFont::Normal));
    setTextColor(title_, isCurrent ? colors.primaryText : colors.secondaryText);
    setAccessibleDescription(isCurrent ? QStringLiteral("当前步骤") : QString());
    update();
}

void FirstRunStepRow::paintEvent(QPaintEvent*) {
    const UiColors colors = UiEnvironment::shared().colors();
    const bool isCurrent = current_ == step_;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QRectF badge = badgeRect();
    badge.moveTop((height() - badgeSide) / 2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(isCurrent ? colors.accent : kit::withOpacity(colors.primaryText, 0.06));
    painter.drawEllipse(badge);
    const QColor ink = isCurrent ? colors.windowBackground : colors.secondaryText;
    // Raw values count from zero in the order of the steps. With the current step at 1, row 0
    // shows the checkmark, row 1 a 2 on the accent fill, and row 2 a 3 on the faint one.
    if (step_.rawValue() < current_.rawValue()) {
        const qreal side = SymbolIcon::boxSize(10);
        SymbolIcon::paint(painter, QRectF(badge.center() - QPointF(side / 2, side / 2), QSizeF(side, side)),
                          u"checkmark", ink);
    } else {
        // The ellipse was drawn with no pen, so the number needs one set again or it would not
        // show.
        painter.setPen(ink);
        painter.setFont(kit::systemFont(11, QFont::Medium));
        painter.drawText(badge, Qt::AlignCenter, QString::number(step_.rawValue() + 1));
    }
}

FirstRunSetupView::FirstRunSetupView(Store& store, Platform& platform, bool reviewOnly,
                                     FirstRunModel::Actions actions, QWidget* parent)
    : Sheet(reviewOnly ? QStringLiteral("使用引导") : QStringLiteral("欢迎使用 Corvelle"), sheetSize, parent),
      platform_(platform), model_(store, *platform.accessibilityTrust, *platform.workspace, reviewOnly,
                                  [this, actions = std::move(actions)]() mutable {
                                      // This desktop has no list of the permission to open: the guide says so
                                      // itself.
                                      actions.explainPermission = [this] { showPermissionExplanation(this); };
                                      // The lambda runs at once, to add the explanation to the
                                      // actions before the model takes them. A captured variable
                                      // is not moved by a plain return, hence the explicit move,
                                      // and the lambda is mutable so that it can be moved from.
                                      return std::move(actions);
                                  }()) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // Both columns ask the model whether this is a review while they are built, so they can only
    // be made here, after the members.
    row->addWidget(makeSidebar());
    rule_ = new VerticalRule(this);
    row->addWidget(rule_);
    row->addWidget(makeMainColumn(), 1);
    // Only the review may be closed by the user; the guide ends by finishing.
    setDismissRequest([this] {
        if (model_.reviewOnly()) {
            model_.close();
        }
        // The request is answered with false in review too: there the way out is the model's close
        // above, not the request itself.
        return false;
    });
    connect(&model_, &FirstRunModel::changed, this, &FirstRunSetupView::refresh);
    // The first page is made directly. A later refresh for the same step finds it already shown
    // and leaves it alone.
    showPage();
    followColorScheme();
}

FirstRunSetupView::~FirstRunSetupView() {
    // The pages read the model until they are gone; the model goes with the members.
    model_.disconnect(this);
    delete scroll_;
}

// The labels get no colour here; they are collected in the primary and secondary lists, which
// applyColors goes through. A label left out of both would not follow the scheme.
QWidget* FirstRunSetupView::makeSidebar() {
    const bool review = model_.reviewOnly();
    auto* sidebar = new SidebarPlate(this);
    auto* column = new QVBoxLayout(sidebar);
    column->setContentsMargins(26, 30, 26, 30);
    column->setSpacing(0);
    auto* brand = new QHBoxLayout;
    brand->setSpacing(9);
    brand->addWidget(new firstrun::ApplicationIcon(30, sidebar), 0, Qt::AlignVCenter);
    QLabel* name = settingsLabel(QStringLiteral("Corvelle"), 14, QFont::Medium, false, sidebar);
    primaryTexts_.append(name);
    brand->addWidget(name, 0, Qt::AlignVCenter);
    brand->addStretch(1);
    column->addLayout(brand);
    column->addSpacing(30);
    QLabel* headline =
        spacedLabel(review ? QStringList{QStringLiteral("使用引导")}
                           : QStringList{QStringLiteral("让操作，"), QStringLiteral("更顺手。")},
                    25, QFont::DemiBold, 6, -0.6, sidebar);
    primaryTexts_.append(headline);
    column->addWidget(headline);
    column->addSpacing(12);
    QLabel* subtitle = spacedLabel(
        review ? QStringList{QStringLiteral("按当前配置查看。"), QStringLiteral("不会更改你的设置。")}
               : QStringList{QStringLiteral("三个小步骤，"), QStringLiteral("准备好你的快捷轮盘。")},
        12.5, QFont::Normal, 6, 0, sidebar);
    secondaryTexts_.append(subtitle);
    column->addWidget(subtitle);
    column->addSpacing(30);
    auto* steps = new QVBoxLayout;
    steps->setSpacing(22);
    // The rows are kept in the order of the steps; refresh later hands each of them the current
    // step.
    for (const FirstRunStep step : FirstRunStep::allCases()) {
        auto* stepRow = new FirstRunStepRow(step, sidebar);
        stepRows_.append(stepRow);
        steps->addWidget(stepRow);
    }
    column->addLayout(steps);
    column->addStretch(1);
    // In review there is nothing to choose, so the button is not made and recommended_ stays null,
    // which refresh checks for.
    if (!review) {
        QLabel* hint =
            settingsLabel(QStringLiteral("不确定怎么选？保持默认就好。"), 11.5, QFont::Medium, true, sidebar);
        primaryTexts_.append(hint);
        column->addWidget(hint);
        column->addSpacing(7);
        recommended_ = new firstrun::LinkButton(QStringLiteral("先用推荐设置 →"), sidebar);
        recommended_->setFont(kit::systemFont(12, QFont::Medium));
        connect(recommended_, &QAbstractButton::clicked, this, [this] { model_.useRecommended(); });
        column->addWidget(recommended_);
        column->addSpacing(15);
    }
    QLabel* later =
        settingsLabel(QStringLiteral("之后都能在偏好设置中修改。"), 11, QFont::Normal, true, sidebar);
    secondaryTexts_.append(later);
    column->addWidget(later);
    return sidebar;
}

// The texts that depend on the step start empty and are filled by refresh. Only the scroll area
// stretches, so the heading stays at the top and the buttons at the bottom whatever the page's
// height.
QWidget* FirstRunSetupView::makeMainColumn() {
    auto* main = new QWidget(this);
    auto* column = new QVBoxLayout(main);
    column->setContentsMargins(30, 30, 30, 30);
    column->setSpacing(0);

    auto* heading = new QVBoxLayout;
    heading->setSpacing(10);
    stepLabel_ = settingsLabel(QString(), 11, QFont::Medium, false, main);
    heading->addWidget(stepLabel_);
    pageTitle_ = settingsLabel(QString(), 23, QFont::DemiBold, false, main);
    // The font is taken from the label and set back, so the tracking is added to the size and
    // weight settingsLabel gave it.
    QFont titleFont = pageTitle_->font();
    titleFont.setLetterSpacing(QFont::AbsoluteSpacing, -0.5);
    pageTitle_->setFont(titleFont);
    heading->addWidget(pageTitle_);
    pageSubtitle_ = settingsLabel(QString(), 12.5, QFont::Normal, true, main);
    heading->addWidget(pageSubtitle_);
    column->addLayout(heading);
    column->addSpacing(22);

    scroll_ = new QScrollArea(main);
    scroll_->setFrameShape(QFrame::NoFrame);
    // The page follows the viewport's width, so its text wraps instead of running past an edge
    // that has no horizontal bar.
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setAutoFillBackground(false);
    scroll_->viewport()->setAutoFillBackground(false);
    column->addWidget(scroll_, 1);

    // The message, its button and the margin above them share one container, so hiding it gives
    // all their space back to the page.
    errorLines_ = new QWidget(main);
    auto* errors = new QVBoxLayout(errorLines_);
    errors->setContentsMargins(0, 8, 0, 0);
    errors->setSpacing(6);
    error_ = settingsLabel(QString(), 12, QFont::Normal, true, errorLines_);
    errors->addWidget(error_);
    errorButton_ = new firstrun::LinkButton(QString(), errorLines_);
    connect(errorButton_, &QAbstractButton::clicked, this, [this] { model_.editShortcutAfterError(); });
    errors->addWidget(errorButton_);
    column->addWidget(errorLines_);
    column->addSpacing(18);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    back_ = new SetupButton(QStringLiteral("上一步"), false, main);
    connect(back_, &QAbstractButton::clicked, this, [this] { model_.navigate(-1); });
    buttons->addWidget(back_);
    // Close exists only in review and the ordinary chord's button only outside it; the other
    // pointer stays null, so any use of the two needs a check.
    if (model_.reviewOnly()) {
        close_ = new SetupButton(QStringLiteral("关闭"), false, main);
        connect(close_, &QAbstractButton::clicked, this, [this] { model_.close(); });
        buttons->addWidget(close_);
    }
    buttons->addStretch(1);
    if (!model_.reviewOnly()) {
        ordinary_ = new SetupButton(QStringLiteral("使用普通快捷键"), false, main);
        connect(ordinary_, &QAbstractButton::clicked, this, [this] { model_.finishWithOrdinaryShortcut(); });
        buttons->addWidget(ordinary_);
    }
    primary_ = new SetupButton(QString(), true, main);
    connect(primary_, &QAbstractButton::clicked, this, [this] { model_.primaryAction(); });
    buttons->addWidget(primary_);
    column->addLayout(buttons);
    return main;
}

void FirstRunSetupView::showPage() {
    const FirstRunStep step = model_.draft().step;
    // The shown step is empty before the first page, so the first call always builds one. Later
    // calls for the same step keep the page, with its scroll position and state.
    if (shownStep_ == step) {
        return;
    }
    // The step is stored before the swap: should deleting the old page or making the new one bring
    // a refresh, the nested call returns at the check above instead of starting a second swap.
    shownStep_ = step;
    // A new page each time: its scroll position and its own state start afresh.
    delete scroll_->takeWidget();
    // takeWidget has given up ownership of the old holder, and its page went with it; on the first
    // call it returns null, which delete ignores. The new holder belongs to the scroll area once
    // set.
    auto* holder = new QWidget;
    holder->setAutoFillBackground(false);
    auto* margins = new QVBoxLayout(holder);
    margins->setContentsMargins(0, 0, 0, 8);
    switch (step) {
    case FirstRunStep::style:
        page_ = new FirstRunStylePage(model_, holder);
        break;
    case FirstRunStep::keyboard:
        page_ = new FirstRunKeyboardPage(model_, platform_.keyboardLayout, holder);
        break;
    case FirstRunStep::permission:
        page_ = new FirstRunPermissionPage(model_, holder);
        break;
    }
    margins->addWidget(page_);
    // A page shorter than the viewport stays at the top instead of being spread over its height.
    margins->addStretch(1);
    scroll_->setWidget(holder);
}

// Safe to call at any number of changes, since it writes the whole state from the model and keeps
// none of its own. The page comes first, so the heading and buttons never describe a step other
// than the one shown.
void FirstRunSetupView::refresh() {
    showPage();
    const FirstRunDraft& draft = model_.draft();
    const FirstRunStep step = draft.step;
    const bool recording = model_.isRecording();
    for (FirstRunStepRow* stepRow : std::as_const(stepRows_)) {
        stepRow->setCurrent(step);
    }
    stepLabel_->setText(QString::number(step.rawValue() + 1) + QStringLiteral(" / 3"));
    pageTitle_->setText(model_.pageTitle());
    pageSubtitle_->setText(model_.pageSubtitle());

    // Without an error the text is emptied as well as hidden, so no old message is left in the
    // label.
    const std::optional<QString> error = model_.errorText();
    errorLines_->setVisible(error.has_value());
    error_->setText(error.value_or(QString()));
    const std::optional<QString> errorButton = model_.errorButtonTitle();
    errorButton_->setVisible(errorButton.has_value());
    errorButton_->setText(errorButton.value_or(QString()));
    errorButton_->setAccessibleName(errorButton.value_or(QString()));
    errorButton_->updateGeometry();

    // In review exactly one of the two left buttons shows: close on the first step, back on the
    // later ones. Outside review the first step has neither.
    back_->setVisible(step != FirstRunStep::style);
    if (close_ != nullptr) {
        close_->setVisible(step == FirstRunStep::style);
    }
    if (ordinary_ != nullptr) {
        // Only the hyper key needs the permission, so only there is the ordinary chord offered as
        // a way on without it.
        ordinary_->setVisible(step == FirstRunStep::permission && draft.input == FirstRunInput::superKey);
    }
    primary_->setText(model_.primaryTitle());
    primary_->setAccessibleName(model_.primaryTitle());
    primary_->updateGeometry();
    // While a chord is being recorded no button may move the guide on or back. The list holds a
    // null for whichever button this mode does not have.
    for (SetupButton* button : {back_, close_, ordinary_, primary_}) {
        if (button != nullptr) {
            button->setEnabled(!recording);
        }
    }
    if (recommended_ != nullptr) {
        recommended_->setEnabled(!recording);
    }
}

void FirstRunSetupView::applyColors(const UiColors& colors) {
    // The pickers sit on the fields' plate, so their ink reads in either scheme.
    QPalette sheet = palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        // All three groups take the active Base, so the plate looks the same when the window is
        // inactive or a picker is disabled, as it is in review.
        sheet.setColor(group, QPalette::Button, sheet.color(QPalette::Active, QPalette::Base));
    }
    setPalette(sheet);
    for (QLabel* label : std::as_const(primaryTexts_)) {
        setTextColor(label, colors.primaryText);
    }
    for (QLabel* label : std::as_const(secondaryTexts_)) {
        setTextColor(label, colors.secondaryText);
    }
    setTextColor(stepLabel_, colors.secondaryText);
    setTextColor(pageTitle_, colors.primaryText);
    setTextColor(pageSubtitle_, colors.secondaryText);
    setTextColor(error_, colors.warning);
    scroll_->verticalScrollBar()->setStyleSheet(scrollBarStyle());
    rule_->update();
    // The step rows take their colours in setCurrent, which only refresh calls.
    refresh();
}

// Confirming the sheet and clicking the primary button share one action, whose effect the model
// decides by the step.
void FirstRunSetupView::confirm() {
    model_.primaryAction();
}

// Showing and hiding are passed on to the model as a pair, so it can tell when the guide is in
// use.
void FirstRunSetupView::start() {
    model_.appeared();
}

void FirstRunSetupView::stop() {
    model_.disappeared();
}

} // namespace corvelle
