/*
 * Lays out the status line and three buttons, and forwards the buttons' clicks to the model. Texts
 * and colours are pulled from the model and UiEnvironment in refresh(). The footer listens to
 * UiEnvironment only, so whoever watches the model must call refresh() after a change there, as
 * SettingsView does.
 */
#include "mainwindow/SettingsFooter.h"

#include "kit/PlainToolTip.h"
#include "kit/SettingsActionButton.h"
#include "kit/SettingsKit.h"
#include "kit/SettingsText.h"
#include "kit/SymbolIcon.h"
#include "kit/UiEnvironment.h"
#include "mainwindow/SettingsViewModel.h"

#include <QHBoxLayout>
#include <QPainter>

namespace corvelle {

namespace {

// Shared by the layout and the hairline in paintEvent(), so that the line starts and ends level
// with the contents.
constexpr int horizontalPadding = 32;
using Tone = SettingsActionButtonStyle::Tone;
using Size = SettingsActionButtonStyle::Size;

// An empty `symbol` gives a button with text only, as for the feedback button, which passes an
// empty tip as well.
SettingsActionButton* footerButton(const QString& title, const QString& symbol, Tone tone, const QString& tip,
                                   QWidget* parent) {
    auto* button = new SettingsActionButton(title, {tone, Size::compact}, parent);
    if (!symbol.isEmpty()) {
        button->setSymbol(symbol);
    }
    button->setToolTip(plainToolTip(tip));
    return button;
}

} // namespace

SettingsFooter::SettingsFooter(SettingsViewModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(horizontalPadding, 18, horizontalPadding, 18);
    layout->setSpacing(10);

    keyboard_ = new SymbolIcon(QStringLiteral("keyboard"), 13, this);
    layout->addWidget(keyboard_, 0, Qt::AlignVCenter);
    statusLine_ = settingsLabel(QString(), 11, QFont::Normal, true, this);
    statusLine_->setObjectName(QStringLiteral("statusLine"));
    // Takes the free width, so it wraps only when the window is narrow for it.
    layout->addWidget(statusLine_, 1, Qt::AlignVCenter);
    layout->addSpacing(12);

    feedback_ = footerButton(QStringLiteral("反馈与建议"), QString(), Tone::quiet, QString(), this);
    layout->addWidget(feedback_, 0, Qt::AlignVCenter);
    appearance_ = footerButton(QStringLiteral("外观设置"), QStringLiteral("paintpalette"), Tone::quiet,
                               QStringLiteral("选择轮盘样式，调整颜色与玻璃材质"), this);
    layout->addWidget(appearance_, 0, Qt::AlignVCenter);
    preview_ = footerButton(QStringLiteral("预览布局"), QStringLiteral("play"), Tone::secondary,
                            QStringLiteral("查看轮盘布局，不会打开入口"), this);
    layout->addWidget(preview_, 0, Qt::AlignVCenter);

    // The actions are looked up at each click rather than copied here, so the model must outlive
    // the footer.
    connect(feedback_, &QAbstractButton::clicked, this, [this] { model_.actions().feedback(); });
    connect(appearance_, &QAbstractButton::clicked, this,
            [this] { model_.openPreferences(PreferencesSection::appearance); });
    connect(preview_, &QAbstractButton::clicked, this, [this] { model_.actions().preview(); });
    connect(&UiEnvironment::shared(), &UiEnvironment::changed, this, &SettingsFooter::refresh);
    // Fills in the status line, which was created with an empty text, and sets the first colours.
    refresh();
}

void SettingsFooter::refresh() {
    const UiColors colors = UiEnvironment::shared().colors();
    keyboard_->setColor(colors.secondaryText);
    setTextColor(statusLine_, colors.secondaryText);
    statusLine_->setText(model_.activationHint());
    statusLine_->setToolTip(plainToolTip(model_.statusToolTip()));
    // The plate and the hairline are painted by the footer itself, so new colours need a repaint
    // of it besides the updates of its children.
    update();
}

void SettingsFooter::paintEvent(QPaintEvent*) {
    const UiColors colors = UiEnvironment::shared().colors();
    QPainter painter(this);
    painter.fillRect(rect(), kit::withOpacity(colors.cardFill, 0.25));
    // With a width of 800 the line is 800 - 64 = 736 long, from x = 32 to x = 768, and half a unit
    // thick at the top edge.
    painter.fillRect(QRectF(horizontalPadding, 0, width() - 2 * horizontalPadding, 0.5),
                     kit::withOpacity(colors.hairline, 0.7));
}

} // namespace corvelle
