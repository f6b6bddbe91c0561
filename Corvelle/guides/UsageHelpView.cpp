/*
 * Builds the usage help panel once, in the constructor, from a content value and three callbacks,
 * and keeps it at a fixed width and height. Helpers in the unnamed namespace make the labels,
 * chips, badges and rows, and the constructor stacks them from header to footer, leaving out parts
 * whose optional text is absent. Colour takes two paths: labels and symbol lines carry an ink
 * property that applyColors() turns into a colour, while the self-painted widgets read the shared
 * colours each time they paint. Clicks and Escape end in the stored callbacks; the view does not
 * close itself.
 */
#include "guides/UsageHelpView.h"

#include "kit/CardPlate.h"
#include "kit/Hairline.h"
#include "kit/PlainToolTip.h"
#include "kit/SettingsKit.h"
#include "kit/SettingsText.h"
#include "kit/SymbolIcon.h"
#include "kit/SymbolLine.h"
#include "kit/UiEnvironment.h"

#include <QAbstractButton>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace corvelle {

namespace {

// Applied on all four sides of the panel, so the content is panelWidth minus 44 wide.
constexpr int padding = 22;
// Upper bound for a Keycap's minimum width, not for its actual width.
constexpr int maximumSingleLineWidth = 220;

// The ink a text is drawn in; kept on each label so a change of scheme recolours it.
enum class Ink : std::uint8_t { primary, secondary, accent };
// Name of the dynamic property holding an Ink as an int. applyColors() skips any widget without
// it, so a label made without text() must set it itself, as Keycap does.
constexpr char inkProperty[] = "usageHelpInk";

QColor inkColor(Ink ink) {
    const UiColors colors = UiEnvironment::shared().colors();
    switch (ink) {
    case Ink::primary:
        return colors.primaryText;
    case Ink::secondary:
        return colors.secondaryText;
    case Ink::accent:
        return colors.accent;
    }
    // Reached only for a value outside the enum, which is possible because applyColors() casts a
    // stored int back to Ink.
    return colors.primaryText;
}

// Makes a label and tags it with its ink but sets no colour here; the colour arrives with the next
// applyColors().
QLabel* text(const QString& content, qreal points, QFont::Weight weight, Ink ink, QWidget* parent) {
    QLabel* label = settingsLabel(content, points, weight, true, parent);
    label->setProperty(inkProperty, static_cast<int>(ink));
    return label;
}

// One key label as a chip: the whole label in one chip, its lines centred when it wraps.
class Keycap : public QLabel {
public:
    Keycap(const QString& label, QWidget* parent) : QLabel(label, parent) {
        setTextFormat(Qt::PlainText);
        QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font.setPixelSize(13);
        font.setWeight(QFont::Medium);
        setFont(font);
        setAlignment(Qt::AlignCenter);
        setWordWrap(true);
        // The 9 on each side is the 18 in the width below, and the extra 1 is spare so that a
        // label that just fits does not wrap. A text 60 wide gives a minimum of 79; one 300 wide
        // gives 319, which is cut to 220. Changing these margins means changing that 18.
        setContentsMargins(9, 5, 9, 5);
        // One line while it fits beside its row's title; a longer label wraps within the chip.
        setMinimumWidth(
            std::min(QFontMetrics(font).horizontalAdvance(label) + 18 + 1, maximumSingleLineWidth));
        // Makes applyColors() treat the chip's text like any other label; the plate behind it is
        // coloured in paintEvent().
        setProperty(inkProperty, static_cast<int>(Ink::primary));
        setAccessibleName(label);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        {
            // This painter lives in its own scope so that it has ended before QLabel::paintEvent()
            // opens another on the same widget; Qt allows only one active painter per device. The
            // order also puts the plate beneath the text.
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            const QColor accent = UiEnvironment::shared().colors().accent;
            painter.fillPath(kit::roundedRect(rect(), 6), kit::withOpacity(accent, 0.08));
            kit::strokeInside(painter, rect(), 6, kit::withOpacity(accent, 0.18), 1);
        }
        QLabel::paintEvent(event);
    }
};

// A step's number on a faint accent circle.
class NumberBadge : public QWidget {
public:
    NumberBadge(int number, QWidget* parent) : QWidget(parent), number_(number) { setFixedSize(24, 24); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor accent = UiEnvironment::shared().colors().accent;
        // With no pen the circle is fill only; the pen is set again below because drawText() needs
        // it for the number.
        painter.setPen(Qt::NoPen);
        painter.setBrush(kit::withOpacity(accent, 0.1));
        painter.drawEllipse(rect());
        painter.setPen(accent);
        painter.setFont(kit::systemFont(12, QFont::DemiBold));
        painter.drawText(rect(), Qt::AlignCenter, QString::number(number_));
    }

private:
    int number_;
};

// A plain button drawn as a row across its width: the text, then the symbol at the trailing edge.
class LinkRow : public QAbstractButton {
public:
    // The ink is kept as a member rather than as the property, since paintEvent() looks the colour
    // up on each paint.
    LinkRow(const QString& title, const QString& symbol, qreal points, qreal symbolPoints, Ink ink,
            QWidget* parent)
        : QAbstractButton(parent), symbol_(symbol), symbolPoints_(symbolPoints), ink_(ink) {
        setText(title);
        setFont(kit::systemFont(points, QFont::Normal));
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(title);
    }

    QSize sizeHint() const override {
        const QFontMetrics metrics(font());
        // text() is the button's own method here, hiding the free function of the same name. The
        // width reserves a gap of 8 between the text and the symbol's box; the height is the
        // taller of the two plus 4.
        return {metrics.horizontalAdvance(text()) + 8 + static_cast<int>(SymbolIcon::boxSize(symbolPoints_)),
                std::max(metrics.height(), static_cast<int>(SymbolIcon::boxSize(symbolPoints_))) + 4};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(isDown() ? 0.6 : 1.0);
        const QColor color = inkColor(ink_);
        painter.setPen(color);
        painter.setFont(font());
        // The text may use the whole rectangle and is not elided, so it stays clear of the symbol
        // only while the row is at least as wide as sizeHint() asks.
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, text());
        const qreal side = SymbolIcon::boxSize(symbolPoints_);
        SymbolIcon::paint(painter, QRectF(width() - side, (height() - side) / 2, side, side), symbol_, color);
    }

private:
    QString symbol_;
    qreal symbolPoints_;
    Ink ink_;
};

// The header's close button: the cross in a 24-point square that is hit as a whole.
class CloseButton : public QAbstractButton {
public:
    explicit CloseButton(QWidget* parent) : QAbstractButton(parent) {
        setFixedSize(24, 24);
        setAccessibleName(QStringLiteral("关闭帮助"));
        setToolTip(plainToolTip(QStringLiteral("关闭帮助")));
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(isDown() ? 0.6 : 1.0);
        // The symbol's box is centred in the button, so its size can change without moving the
        // cross off centre.
        const qreal side = SymbolIcon::boxSize(11);
        SymbolIcon::paint(painter, QRectF((width() - side) / 2, (height() - side) / 2, side, side), u"xmark",
                          inkColor(Ink::secondary));
    }
};

// The layout is always a QHBoxLayout, which is what makes the callers' static_cast valid; they
// need the cast because addStretch() is not part of QLayout.
QWidget* row(QWidget* parent, int spacing) {
    auto* widget = new QWidget(parent);
    auto* layout = new QHBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return widget;
}

QWidget* symbolText(const QString& symbol, const QString& content, QWidget* parent) {
    QWidget* line =
        symbolLine(symbol, text(content, 12, QFont::Normal, Ink::secondary, nullptr), 12, 0, parent);
    // The line is tagged as well as its label, so applyColors() can colour it through
    // setLineColor() when it is not itself a QLabel.
    line->setProperty(inkProperty, static_cast<int>(Ink::secondary));
    return line;
}

} // namespace

// The parameters are moved into the members first, so the body must read content_ and never
// content. The three actions are called without a check, so each must be callable.
UsageHelpView::UsageHelpView(UsageHelpContent content, Action onClose, Action onShowSuperKeyGuide,
                             Action onShowSupport, QWidget* parent)
    : QWidget(parent), content_(std::move(content)), onClose_(std::move(onClose)),
      onShowSuperKeyGuide_(std::move(onShowSuperKeyGuide)), onShowSupport_(std::move(onShowSupport)) {
    setFixedWidth(panelWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding, padding, padding, padding);
    layout->setSpacing(18);

    QWidget* header = row(this, 6);
    header->layout()->addWidget(text(QStringLiteral("使用帮助"), 17, QFont::DemiBold, Ink::primary, header));
    static_cast<QHBoxLayout*>(header->layout())->addStretch(1);
    auto* close = new CloseButton(header);
    header->layout()->addWidget(close);
    // Passing this as the context object drops the connection when the view is destroyed, so the
    // lambda cannot run on a dead view.
    connect(close, &QAbstractButton::clicked, this, [this] { onClose_(); });
    layout->addWidget(header);

    QWidget* keys = row(this, 12);
    auto* keysLayout = static_cast<QHBoxLayout*>(keys->layout());
    keysLayout->addWidget(text(QStringLiteral("当前呼出按键"), 12, QFont::Normal, Ink::secondary, keys));
    keysLayout->addStretch(1);
    // Without an activation key the label is still shown, but as plain secondary text, so that it
    // does not look like a key to press.
    if (content_.hasActivationKey) {
        keysLayout->addWidget(new Keycap(content_.activationLabel, keys));
    } else {
        keysLayout->addWidget(text(content_.activationLabel, 12, QFont::Normal, Ink::secondary, keys));
    }
    layout->addWidget(keys);

    if (content_.pausedNotice) {
        layout->addWidget(symbolText(QStringLiteral("pause.circle"), *content_.pausedNotice, this));
    }

    // The hint replaces the steps: when it is set, content_.steps is not shown even if it is
    // filled.
    if (content_.noKeyHint) {
        layout->addWidget(text(*content_.noKeyHint, 12, QFont::Normal, Ink::secondary, this));
    } else {
        auto* steps = new QWidget(this);
        auto* stepsLayout = new QVBoxLayout(steps);
        stepsLayout->setContentsMargins(0, 0, 0, 0);
        stepsLayout->setSpacing(16);
        for (const UsageHelpStep& step : content_.steps) {
            QWidget* stepRow = row(steps, 12);
            auto* stepLayout = static_cast<QHBoxLayout*>(stepRow->layout());
            // Top alignment keeps the number beside the title when the detail runs over several
            // lines. The badge's 24 and the spacing of 12 start the text 36 from the row's left
            // edge.
            stepLayout->addWidget(new NumberBadge(step.number, stepRow), 0, Qt::AlignTop);
            auto* lines = new QVBoxLayout;
            lines->setSpacing(5);
            lines->addWidget(text(step.title, 13, QFont::DemiBold, Ink::primary, stepRow));
            lines->addWidget(text(step.detail, 12, QFont::Normal, Ink::secondary, stepRow));
            // The stretch of 1 gives the text column all the width the badge leaves.
            stepLayout->addLayout(lines, 1);
            stepsLayout->addWidget(stepRow);
        }
        layout->addWidget(steps);
    }

    auto* card = new CardPlate(10, this);
    auto* cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(12, 12, 12, 12);
    cardLayout->setSpacing(9);
    QWidget* cardTitle = row(card, 6);
    cardTitle->layout()->addWidget(
        text(QStringLiteral("放弃本次轮盘选择"), 13, QFont::DemiBold, Ink::primary, cardTitle));
    static_cast<QHBoxLayout*>(cardTitle->layout())->addStretch(1);
    // The stretch before this pushes the chip to the trailing edge; without a chip the title
    // simply stands alone.
    if (content_.cancelKeycap) {
        cardTitle->layout()->addWidget(new Keycap(*content_.cancelKeycap, cardTitle));
    }
    cardLayout->addWidget(cardTitle);
    cardLayout->addWidget(text(content_.cancellationExplanation, 12, QFont::Normal, Ink::secondary, card));
    cardLayout->addWidget(
        text(QStringLiteral("未选择入口时，直接松键也会取消。"), 12, QFont::Normal, Ink::secondary, card));
    layout->addWidget(card);

    layout->addWidget(text(content_.launchBehaviour, 12, QFont::Normal, Ink::secondary, this));

    if (content_.doubleTapNotice) {
        layout->addWidget(symbolText(QStringLiteral("keyboard"), *content_.doubleTapNotice, this));
    }

    auto* footer = new QWidget(this);
    auto* footerLayout = new QVBoxLayout(footer);
    footerLayout->setContentsMargins(0, 0, 0, 0);
    footerLayout->setSpacing(12);
    footerLayout->addWidget(new Hairline(footer));
    auto* guide = new LinkRow(QStringLiteral("重新查看使用引导"), QStringLiteral("arrow.right"), 13, 11,
                              Ink::accent, footer);
    footerLayout->addWidget(guide);
    connect(guide, &QAbstractButton::clicked, this, [this] { onShowSuperKeyGuide_(); });
    auto* support =
        new LinkRow(QStringLiteral("赞助开发…"), QStringLiteral("heart"), 12, 12, Ink::secondary, footer);
    footerLayout->addWidget(support);
    connect(support, &QAbstractButton::clicked, this, [this] { onShowSupport_(); });
    footerLayout->addWidget(text(QStringLiteral("关闭主窗口后，Corvelle 仍在菜单栏运行。"), 11, QFont::Normal,
                                 Ink::secondary, footer));
    layout->addWidget(footer);

    // Must follow the creation of every child, because findChildren() sees only those that exist
    // by then. Later scheme changes come in through the signal connected next.
    applyColors();
    connect(&UiEnvironment::shared(), &UiEnvironment::changed, this, &UsageHelpView::applyColors);
    // Wrapped text makes the height depend on the width, so it is measured for panelWidth once the
    // layout is complete. It is not measured again: code that changes a text or adds a row later
    // must repeat this step.
    setFixedHeight(layout->totalHeightForWidth(panelWidth));
}

void UsageHelpView::applyColors() {
    // The search is recursive, so labels nested in rows and in the card are found too.
    for (QWidget* widget : findChildren<QWidget*>()) {
        const QVariant ink = widget->property(inkProperty);
        if (!ink.isValid()) {
            continue;
        }
        const QColor color = inkColor(static_cast<Ink>(ink.toInt()));
        // Keycap matches here as well, because it derives from QLabel.
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            setTextColor(label, color);
        } else {
            setLineColor(widget, color);
        }
    }
    // Repaints the background and the children over it, which is how badges, link rows and the
    // close button pick up new colours.
    update();
}

void UsageHelpView::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), UiEnvironment::shared().colors().windowBackground);
}

void UsageHelpView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // Accepted before the callback runs, so neither the event nor the view is touched after
        // onClose_() returns. Other keys go to the base class.
        event->accept();
        onClose_();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace corvelle
