/*
 * Builds a collapsible row from a painted header button and a frame around the content. A click on
 * the header runs toggle(), which writes the new state to the binding or the local flag and then
 * calls refresh() to show or hide the frame, notify assistive technology and repaint the chevron.
 * The header holds no copy of the title, summary or expansion but reads them from the row when it
 * measures or paints, so a change to them must be followed by an update of the header. One layout
 * function serves both measuring and painting, which keeps the two in agreement.
 */
#include "kit/SettingsDisclosure.h"

#include "kit/SettingsKit.h"
#include "kit/SymbolIcon.h"
#include "kit/UiEnvironment.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QFocusEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace corvelle {

namespace {

constexpr qreal rowSpacing = 12;
constexpr qreal symbolPoints = 19;
constexpr qreal symbolFrame = 24;
constexpr qreal titlePoints = 14;
constexpr qreal summaryPoints = 12;
constexpr qreal textSpacing = 5;
constexpr qreal minimumSpacer = 8;
constexpr qreal chevronPoints = 11;
constexpr qreal chevronFrame = 18;
constexpr qreal verticalPadding = 7;
constexpr qreal minimumRowHeight = 44;
constexpr qreal cornerRadius = 6;
constexpr qreal contentSpacing = 12;
constexpr qreal disabledOpacity = 0.5;

// Made on the first call rather than at program start, because systemFont() reads the
// application's font; then kept for the rest of the run.
const QFont& titleFont() {
    static const QFont font = kit::systemFont(titlePoints, QFont::Medium);
    return font;
}

const QFont& summaryFont() {
    static const QFont font = kit::systemFont(summaryPoints, QFont::Normal);
    return font;
}

// Used for measuring and for drawing the summary; if the two differed, the wrapped text would not
// fit its rectangle.
constexpr int summaryFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

} // namespace

// The header row: a plain button over the whole rectangle of the row that flips the expansion.
class DisclosureHeader : public kit::KeyboardFocusButton {
public:
    // The row is also the Qt parent, so row_ stays valid as long as the header lives. The
    // constructor must not read from the row, which is still being built at this point.
    explicit DisclosureHeader(SettingsDisclosure* row) : kit::KeyboardFocusButton(row), row_(row) {
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_Hover);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        // toggle() is private in the row; the header reaches it as a friend.
        connect(this, &QAbstractButton::clicked, row, &SettingsDisclosure::toggle);
    }

    SettingsDisclosure* row() const { return row_; }

    bool hasHeightForWidth() const override { return true; }

    // Rounded up so that a fractional text height is not cut off at the bottom.
    int heightForWidth(int width) const override { return static_cast<int>(std::ceil(layout(width).height)); }

    // Wide enough for the whole title on one line. The summary does not count towards the width,
    // since it wraps and adds height instead.
    QSize sizeHint() const override {
        const qreal width =
            leading() + QFontMetricsF(titleFont()).horizontalAdvance(row_->title()) + trailing();
        const int hinted = static_cast<int>(std::ceil(width));
        return {hinted, heightForWidth(hinted)};
    }

    QSize minimumSizeHint() const override {
        // Leaves 3 * 14 = 42 for the text. With a symbol the minimum is 36 + 50 + 42 = 128,
        // without one 92; below its full width the title is elided.
        const int width = static_cast<int>(std::ceil(leading() + trailing() + 3 * titlePoints));
        return {width, static_cast<int>(minimumRowHeight)};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const UiColors colors = UiEnvironment::shared().colors();
        const Layout parts = layout(width());
        // Focus gained by a click draws no ring; only focus that the base class reports as coming
        // from the keyboard does.
        const bool ring = hasFocus() && isKeyboardFocusVisible() && isEnabled();
        // A disabled row is faded as one picture, so overlapping parts do not show through each
        // other.
        kit::paintLayer(this, isEnabled() ? 1.0 : disabledOpacity, [&](QPainter& painter) {
            const QRectF bounds = rect();
            if (hovering_) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(kit::withOpacity(colors.primaryText, 0.025));
                painter.drawPath(kit::roundedRect(bounds, cornerRadius));
            }
            if (ring) {
                kit::strokeInside(painter, bounds, cornerRadius, kit::withOpacity(colors.accent, 0.65), 1.5);
            }
            if (row_->systemImage_) {
                SymbolIcon::paint(painter, centredSquare(parts.symbol, SymbolIcon::boxSize(symbolPoints)),
                                  *row_->systemImage_, colors.accent);
            }
            painter.setFont(titleFont());
            painter.setPen(colors.primaryText);
            painter.drawText(
                parts.title, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                QFontMetricsF(titleFont()).elidedText(row_->title(), Qt::ElideRight, parts.title.width()));
            if (row_->summary_) {
                painter.setFont(summaryFont());
                painter.setPen(colors.secondaryText);
                painter.drawText(parts.summary, summaryFlags, *row_->summary_);
            }
            const QString chevron =
                row_->isExpanded() ? QStringLiteral("chevron.up") : QStringLiteral("chevron.down");
            SymbolIcon::paint(painter, centredSquare(parts.chevron, SymbolIcon::boxSize(chevronPoints)),
                              chevron, colors.secondaryText);
        });
    }

    void enterEvent(QEnterEvent* event) override {
        hovering_ = true;
        update();
        QAbstractButton::enterEvent(event);
    }

    void leaveEvent(QEvent* event) override {
        hovering_ = false;
        update();
        QAbstractButton::leaveEvent(event);
    }

private:
    // Rectangles in the header's own coordinates. Symbol and chevron frames span the full height,
    // so centring a square in them also centres it vertically in the row.
    struct Layout {
        QRectF symbol;
        QRectF title;
        QRectF summary;
        QRectF chevron;
        qreal height;
    };

    static QRectF centredSquare(const QRectF& frame, qreal side) {
        return {frame.center().x() - side / 2, frame.center().y() - side / 2, side, side};
    }

    qreal leading() const { return row_->systemImage_ ? symbolFrame + rowSpacing : 0; }
    // 12 + 8 + 12 + 18 = 50, which keeps the text at least 32 away from the chevron's frame.
    static qreal trailing() { return rowSpacing + minimumSpacer + rowSpacing + chevronFrame; }

    Layout layout(int width) const {
        // Clamped because a very narrow row would otherwise give a negative text width.
        const qreal textWidth = std::max<qreal>(0, width - leading() - trailing());
        const qreal titleHeight = QFontMetricsF(titleFont()).height();
        qreal summaryHeight = 0;
        if (row_->summary_) {
            // The huge height means no limit, so the result is the full height of the summary
            // wrapped at textWidth.
            summaryHeight = QFontMetricsF(summaryFont())
                                .boundingRect(QRectF(0, 0, textWidth, 1e6), summaryFlags, *row_->summary_)
                                .height();
        }
        const qreal textHeight = titleHeight + (row_->summary_ ? textSpacing + summaryHeight : 0);
        // With a title 17 high and no summary, 17 + 14 = 31 is below the minimum, so the row is 44
        // high and the text starts at 13.5. A summary 15 high makes the text 17 + 5 + 15 = 37 and
        // the row 51, with the text starting at 7.
        const qreal height = std::max(minimumRowHeight, textHeight + 2 * verticalPadding);
        const qreal textTop = (height - textHeight) / 2;
        const qreal left = leading();
        Layout result;
        result.height = height;
        result.symbol = QRectF(0, 0, symbolFrame, height);
        result.title = QRectF(left, textTop, textWidth, titleHeight);
        // Has no height when there is no summary; paintEvent() tests summary_ before using it.
        result.summary = QRectF(left, textTop + titleHeight + textSpacing, textWidth, summaryHeight);
        result.chevron = QRectF(width - chevronFrame, 0, chevronFrame, height);
        return result;
    }

    SettingsDisclosure* row_;
    bool hovering_ = false;
};

namespace {

// The header reads as a button with the row's state as its value and the way to use it as its hint.
class DisclosureHeaderAccessible : public QAccessibleWidget {
public:
    explicit DisclosureHeaderAccessible(DisclosureHeader* header)
        : QAccessibleWidget(header, QAccessible::Button), header_(header) {}

    QString text(QAccessible::Text kind) const override {
        // Only the value is replaced; name and description come from what the row's constructor
        // set on the header.
        if (kind == QAccessible::Value) {
            return header_->row()->accessibilityValue();
        }
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        state.expanded = header_->row()->isExpanded();
        // Derived from expanded so that the two flags can never both be set.
        state.collapsed = !state.expanded;
        return state;
    }

    QStringList actionNames() const override { return QAccessibleWidget::actionNames() << pressAction(); }

    void doAction(const QString& action) override {
        if (action == pressAction()) {
            // click() takes the same path as the mouse, through clicked to toggle(), and does
            // nothing on a disabled header.
            header_->click();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

private:
    DisclosureHeader* header_;
};

// Qt offers every object that needs an interface to this factory. Null for other objects lets Qt
// go on to its other factories. The cast is dynamic_cast because DisclosureHeader has no Q_OBJECT,
// which qobject_cast requires.
QAccessibleInterface* accessibleHeader(const QString&, QObject* object) {
    if (auto* header = dynamic_cast<DisclosureHeader*>(object)) {
        return new DisclosureHeaderAccessible(header);
    }
    return nullptr;
}

} // namespace

SettingsDisclosure::SettingsDisclosure(const QString& title, const std::optional<QString>& summary,
                                       const std::optional<QString>& systemImage, bool canToggle,
                                       std::optional<Binding<bool>> expansion, QWidget* content,
                                       QWidget* parent)
    : QWidget(parent), title_(title), summary_(summary), systemImage_(systemImage), canToggle_(canToggle),
      expansion_(std::move(expansion)), header_(nullptr), contentFrame_(new QWidget(this)),
      content_(content) {
    // The static makes the installation happen once per process, with the first row, however many
    // rows are built.
    static const bool installed = [] {
        QAccessible::installFactory(accessibleHeader);
        return true;
    }();
    Q_UNUSED(installed);
    // The message is evaluated only when the check fails, and it can fail only if systemImage
    // holds a value, so the dereference is valid.
    Q_ASSERT_X(!systemImage || SymbolIcon::exists(*systemImage), "SettingsDisclosure",
               qPrintable(*systemImage));

    header_ = new DisclosureHeader(this);
    header_->setObjectName(QStringLiteral("settingsDisclosure.") + title);
    header_->setAccessibleName(title);
    header_->setAccessibleDescription(QStringLiteral("点击整行可展开或收起"));
    if (systemImage) {
        header_->setProperty("symbolName", *systemImage);
    }
    header_->setEnabled(canToggle);

    auto* frameLayout = new QVBoxLayout(contentFrame_);
    // The gap above the content belongs to the frame, so it disappears with it when the row
    // collapses.
    frameLayout->setContentsMargins(0, static_cast<int>(contentSpacing), 0, 0);
    frameLayout->setSpacing(0);
    // Without content the row still toggles, but expanding it reveals just the gap of 12.
    if (content_ != nullptr) {
        frameLayout->addWidget(content_);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header_);
    layout->addWidget(contentFrame_);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    // The header looks up its colours at each paint, so a repaint is enough. qOverload selects the
    // update() that takes no arguments.
    connect(&UiEnvironment::shared(), &UiEnvironment::changed, header_, qOverload<>(&QWidget::update));
    // Applies the starting state; without it the content of a collapsed row would appear when the
    // row is first shown.
    refresh();
}

SettingsDisclosure::~SettingsDisclosure() = default;

void SettingsDisclosure::setSummary(const std::optional<QString>& summary) {
    summary_ = summary;
    // A summary that comes, goes or wraps differently changes the row's height, so the parent
    // layout has to measure again before the repaint.
    header_->updateGeometry();
    header_->update();
}

void SettingsDisclosure::setCanToggle(bool canToggle) {
    canToggle_ = canToggle;
    header_->setEnabled(canToggle);
}

bool SettingsDisclosure::isExpanded() const {
    // The binding wins whenever there is one; localExpansion_ is then neither read nor written.
    return expansion_ ? expansion_->get() : localExpansion_;
}

QAbstractButton* SettingsDisclosure::header() const {
    return header_;
}

QString SettingsDisclosure::accessibilityValue() const {
    QString value = isExpanded() ? QStringLiteral("已展开") : QStringLiteral("已收起");
    if (summary_) {
        value += QStringLiteral("，") + *summary_;
    }
    return value;
}

void SettingsDisclosure::refresh() {
    const bool expanded = isExpanded();
    // isVisibleTo() ignores whether the row itself is on screen. isVisible() would be false on a
    // hidden page and make an expanded row look as if it had changed.
    if (contentFrame_->isVisibleTo(this) != expanded) {
        contentFrame_->setVisible(expanded);
        QAccessible::State changed;
        // The flags say which states changed, not their new values; a listener reads those from
        // state().
        changed.expanded = true;
        changed.collapsed = true;
        QAccessibleStateChangeEvent event(header_, changed);
        QAccessible::updateAccessibility(&event);
    }
    // Outside the test, so the chevron is repainted even if the frame already matched.
    header_->update();
}

void SettingsDisclosure::toggle() {
    if (!canToggle_) {
        return;
    }
    const bool expanded = isExpanded();
    if (expansion_) {
        // refresh() reads the state back through the binding, so the row shows what the binding
        // reports, even if it did not take the new value.
        expansion_->set(!expanded);
    } else {
        localExpansion_ = !expanded;
    }
    refresh();
}

} // namespace corvelle
