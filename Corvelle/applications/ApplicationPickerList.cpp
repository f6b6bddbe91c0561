/*
 * Shows a searchable, scrolling list of applications whose rows are widgets built only near the
 * visible part. The model's changed signal leads to refresh, which recomputes listed_ and calls
 * placeRows to build, position and hide rows. Scrolling and resizing call placeRows alone and work
 * with the listed_ of the last refresh. A click only reports the item through onSelect_; the ticks
 * change when setSelectedTargets is called.
 */
#include "applications/ApplicationPickerList.h"

#include "applications/ApplicationPickerModel.h"
#include "kit/IconFit.h"
#include "kit/PlainToolTip.h"
#include "kit/SettingsKit.h"
#include "kit/SymbolIcon.h"
#include "kit/UiEnvironment.h"
#include "store/Store.h"

#include <QAccessibleWidget>
#include <QEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

namespace corvelle {

namespace {

constexpr int listSpacing = 12;
constexpr int rowSpacing = 4;
constexpr qreal rowRadius = 9;
constexpr qreal horizontalPadding = 10;
constexpr qreal verticalPadding = 7;
constexpr qreal iconSide = 30;
constexpr qreal itemSpacing = 10;
constexpr qreal textSpacing = 3;
constexpr qreal minimumGap = 8;
constexpr qreal markPoints = 13;
constexpr qreal namePoints = 13;
constexpr qreal targetPoints = 10;
constexpr int messagePoints = 13;
constexpr int messagePadding = 40;

QFont nameFont() {
    return kit::systemFont(namePoints, QFont::Medium);
}

QFont targetFont() {
    return kit::systemFont(targetPoints, QFont::Normal);
}

// Rows read as buttons named by the application, selected while ticked.
class RowAccessible : public QAccessibleWidget {
public:
    explicit RowAccessible(ApplicationPickerRow* row) : QAccessibleWidget(row, QAccessible::Button) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name) {
            return row()->item().name;
        }
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.selectable = true;
        state.selected = row()->isSelected();
        return state;
    }

private:
    ApplicationPickerRow* row() const { return static_cast<ApplicationPickerRow*>(widget()); }
};

// Qt offers objects of other classes to this factory too; null leaves them to the remaining
// factories.
QAccessibleInterface* accessibleRow(const QString&, QObject* object) {
    if (auto* row = qobject_cast<ApplicationPickerRow*>(object)) {
        return new RowAccessible(row);
    }
    return nullptr;
}

} // namespace

ApplicationPickerRow::ApplicationPickerRow(const LaunchItem& item, QWidget* parent)
    : QAbstractButton(parent), item_(item) {
    // The static's initializer runs once in the process, with the first row, so later rows do not
    // install the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(accessibleRow);
        return true;
    }();
    Q_UNUSED(installed);
    setText(item.name);
    setToolTip(plainToolTip(item.target));
    // Tab reaches the row, but a click leaves the keyboard focus where it was, for instance in the
    // search field.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// Depends only on fonts and constants, so all rows are equally high, which placeRows needs for its
// arithmetic. With text lines of 16 and 13 the text takes 32, more than the icon's 30, and the row
// is 32 + 14 = 46 high.
int ApplicationPickerRow::rowHeight() {
    const qreal text =
        QFontMetricsF(nameFont()).height() + textSpacing + QFontMetricsF(targetFont()).height();
    return static_cast<int>(std::ceil(std::max(iconSide, text) + 2 * verticalPadding));
}

void ApplicationPickerRow::setMarks(bool selected, bool allowsMultipleSelection) {
    // Every scroll step sets the marks of the nearby rows again, so unchanged marks must cause
    // neither a repaint nor an accessibility event.
    if (selected == selected_ && allowsMultipleSelection == allowsMultipleSelection_) {
        return;
    }
    const bool selectionChanged = selected != selected_;
    selected_ = selected;
    allowsMultipleSelection_ = allowsMultipleSelection;
    update();
    if (selectionChanged) {
        // The set bit says which state flipped, not its new value. Listeners read the value from
        // RowAccessible::state, so selected_ must already be assigned.
        QAccessible::State changed;
        changed.selected = true;
        QAccessibleStateChangeEvent event(this, changed);
        QAccessible::updateAccessibility(&event);
    }
}

void ApplicationPickerRow::setApplicationIcon(const LaunchItemIcon& icon) {
    icon_ = icon;
    update();
}

// An unticked row shows an empty ring only when several can be chosen. With single selection the
// name is empty, and paintEvent gives the mark's room to the text.
QString ApplicationPickerRow::symbolName() const {
    if (selected_) {
        return QStringLiteral("checkmark.circle.fill");
    }
    return allowsMultipleSelection_ ? QStringLiteral("circle") : QString();
}

void ApplicationPickerRow::paintEvent(QPaintEvent*) {
    const UiEnvironment& environment = UiEnvironment::shared();
    const UiColors colors = environment.colors();
    const bool dark = environment.colorScheme() == ColorScheme::dark;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    const QColor fill =
        selected_ ? kit::withOpacity(colors.accent, 0.10) : QColor::fromRgbF(1, 1, 1, dark ? 0.025f : 0.78f);
    painter.fillPath(kit::roundedRect(QRectF(rect()), rowRadius), fill);

    const QRectF iconFrame(horizontalPadding, (height() - iconSide) / 2, iconSide, iconSide);
    if (icon_.symbolName) {
        SymbolIcon::paint(painter, iconFrame, *icon_.symbolName, colors.primaryText);
    } else {
        paintIconToFit(painter, icon_.image, iconFrame);
    }

    const QString mark = symbolName();
    const qreal markSide = SymbolIcon::boxSize(markPoints);
    const qreal markLeft = width() - horizontalPadding - (mark.isEmpty() ? 0 : markSide);
    if (!mark.isEmpty()) {
        SymbolIcon::paint(painter, QRectF(markLeft, (height() - markSide) / 2, markSide, markSide), mark,
                          selected_ ? colors.accent : colors.secondaryText);
    }

    // In a row 300 wide with a mark of 16, the mark starts at 274 and the text at 50, which leaves
    // 216 for the text; without a mark it is 232. The lower bound of 0 keeps a very narrow row
    // from producing a negative width.
    const qreal textLeft = iconFrame.right() + itemSpacing;
    const qreal textWidth = std::max<qreal>(0, markLeft - minimumGap - textLeft);
    const QFontMetricsF nameMetrics(nameFont());
    const QFontMetricsF targetMetrics(targetFont());
    const qreal textHeight = nameMetrics.height() + textSpacing + targetMetrics.height();
    const qreal top = (height() - textHeight) / 2;
    painter.setFont(nameFont());
    painter.setPen(colors.primaryText);
    painter.drawText(QRectF(textLeft, top, textWidth, nameMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     nameMetrics.elidedText(item_.name, Qt::ElideRight, textWidth));
    // The name loses its end when it is too long, while the target keeps both its beginning and
    // its end.
    painter.setFont(targetFont());
    painter.setPen(colors.secondaryText);
    painter.drawText(
        QRectF(textLeft, top + nameMetrics.height() + textSpacing, textWidth, targetMetrics.height()),
        Qt::AlignLeft | Qt::AlignVCenter, targetMetrics.elidedText(item_.target, Qt::ElideMiddle, textWidth));
}

// message_ is created as a child of canvas_, so the class must declare canvas_ before it: members
// are initialized in the order of declaration.
ApplicationPickerList::ApplicationPickerList(Store& store, ApplicationPickerModel& model,
                                             QSet<QString> selectedTargets, bool allowsMultipleSelection,
                                             QList<LaunchItem> includedApplications, OnSelect onSelect,
                                             QWidget* parent)
    : QWidget(parent), store_(store), model_(&model), selectedTargets_(std::move(selectedTargets)),
      allowsMultipleSelection_(allowsMultipleSelection),
      includedApplications_(std::move(includedApplications)), onSelect_(std::move(onSelect)),
      search_(new QLineEdit(this)), scroll_(new QScrollArea(this)), canvas_(new QWidget),
      message_(new QLabel(canvas_)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(listSpacing);

    search_->setPlaceholderText(QStringLiteral("搜索应用名称"));
    search_->setAccessibleName(QStringLiteral("搜索应用"));
    search_->setClearButtonEnabled(false);
    // Set before textChanged is connected, so the model's own text is not sent back to it.
    search_->setText(model.search());
    layout->addWidget(search_);

    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // placeRows sets the canvas size itself, because the rows are in no layout that could tell the
    // scroll area their height.
    scroll_->setWidgetResizable(false);
    scroll_->setWidget(canvas_);
    scroll_->viewport()->setAutoFillBackground(false);
    // Must follow setWidget, which turns the background filling of its widget on.
    canvas_->setAutoFillBackground(false);
    // The viewport is watched rather than this widget, because its width also changes when the
    // scroll bar appears or goes.
    scroll_->viewport()->installEventFilter(this);
    layout->addWidget(scroll_, 1);

    message_->setTextFormat(Qt::PlainText);
    message_->setAlignment(Qt::AlignCenter);
    message_->setWordWrap(true);
    message_->setFont(kit::systemFont(messagePoints, QFont::Normal));
    message_->hide();

    connect(search_, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (model_) {
            model_->setSearch(text);
        }
    });
    // The comparison ends the loop between field and model: typed text reaches the model, and its
    // signal then finds the field already equal. Setting the text again would also move the cursor
    // to the end.
    connect(&model, &ApplicationPickerModel::searchChanged, this, [this] {
        if (model_ && search_->text() != model_->search()) {
            search_->setText(model_->search());
        }
    });
    connect(&model, &ApplicationPickerModel::changed, this, &ApplicationPickerList::refresh);
    connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this, &ApplicationPickerList::placeRows);
    connect(&UiEnvironment::shared(), &UiEnvironment::changed, this, &ApplicationPickerList::applyColors);
    // The signals report only later changes, so the first state is applied by hand.
    applyColors();
    refresh();
}

void ApplicationPickerList::setSelectedTargets(const QSet<QString>& targets) {
    if (targets == selectedTargets_) {
        return;
    }
    selectedTargets_ = targets;
    refresh();
}

void ApplicationPickerList::setIncludedApplications(const QList<LaunchItem>& applications) {
    if (applications == includedApplications_) {
        return;
    }
    includedApplications_ = applications;
    refresh();
}

// Puts the included applications that the model does not know before the model's visible ones.
// With A and B included and B and C in the model, an empty search that matches everything gives A,
// B, C, where B is the model's entry.
QList<LaunchItem> ApplicationPickerList::visibleApplications() const {
    if (!model_) {
        return {};
    }
    QSet<QString> suggested;
    for (const LaunchItem& item : model_->applications()) {
        suggested.insert(item.target);
    }
    QList<LaunchItem> result;
    for (const LaunchItem& item : includedApplications_) {
        if (!suggested.contains(item.target) && model_->matchesSearch(item)) {
            result.append(item);
        }
    }
    return result + model_->visibleApplications();
}

// Null for a target whose row was never built, for instance one far below the visible part; a row
// that is hidden at present is still returned.
ApplicationPickerRow* ApplicationPickerList::row(const QString& target) const {
    return rows_.value(target);
}

QString ApplicationPickerList::message() const {
    // The label keeps its last text while rows are listed, so the text counts only when the list
    // is empty.
    return listed_.isEmpty() ? message_->text() : QString();
}

void ApplicationPickerList::applyColors() {
    QPalette palette = message_->palette();
    palette.setColor(QPalette::WindowText, UiEnvironment::shared().colors().secondaryText);
    message_->setPalette(palette);
    // Rows read the colours each time they paint and need only a repaint, unlike the label, which
    // holds a palette.
    for (ApplicationPickerRow* row : std::as_const(rows_)) {
        row->update();
    }
}

void ApplicationPickerList::refresh() {
    listed_ = visibleApplications();
    // Covers rows that placeRows will not reach, which would otherwise keep an outdated tick while
    // hidden.
    for (ApplicationPickerRow* row : std::as_const(rows_)) {
        row->setMarks(selectedTargets_.contains(row->item().target), allowsMultipleSelection_);
    }
    if (listed_.isEmpty()) {
        message_->setText(model_ && model_->loading()
                              ? QStringLiteral("正在查找应用…")
                              : QStringLiteral("没有找到可选应用，可通过下方按钮浏览其他应用。"));
    }
    placeRows();
}

// Gives each listed application the position index * pitch, so the rows near the visible part can
// be found by division, without measuring the others. Needs listed_ to be current.
void ApplicationPickerList::placeRows() {
    const int width = scroll_->viewport()->width();
    const int rowHeight = ApplicationPickerRow::rowHeight();
    const int pitch = rowHeight + rowSpacing;
    if (listed_.isEmpty()) {
        for (ApplicationPickerRow* row : std::as_const(rows_)) {
            row->hide();
        }
        const int textHeight = message_->heightForWidth(width);
        message_->setGeometry(0, messagePadding, width, textHeight);
        message_->show();
        canvas_->resize(width, textHeight + 2 * messagePadding);
        return;
    }
    message_->hide();
    const auto count = static_cast<int>(listed_.size());
    // No gap follows the last row: ten rows of 46 with a pitch of 50 take 496.
    canvas_->resize(width, count * pitch - rowSpacing);

    // Rows are built for the visible part and one screen on either side.
    const int viewport = scroll_->viewport()->height();
    // Read after the canvas is resized, since a shorter canvas can pull the scroll position back.
    const int offset = scroll_->verticalScrollBar()->value();
    // With a pitch of 50, a viewport of 300 and an offset of 1000, rows 14 to 32 are placed, while
    // about 20 to 26 can be seen. At offset 0 the division gives -6, which is raised to 0.
    const int first = std::max(0, (offset - viewport) / pitch);
    const int last = std::min(count - 1, (offset + 2 * viewport) / pitch);
    QSet<QString> placed;
    for (int index = first; index <= last; ++index) {
        const LaunchItem& item = listed_[index];
        // A reference into the map, so assigning to it stores the row. An unknown target first
        // gets a null entry, which must be filled in this pass because the other loops dereference
        // every entry. One target has one row, so targets in listed_ should be distinct.
        ApplicationPickerRow*& row = rows_[item.target];
        // A row keeps the item it was built with, so it is replaced when the listed item for its
        // target differs.
        if (row != nullptr && row->item() != item) {
            // Later: the row may be the one whose click brought us here.
            row->hide();
            row->deleteLater();
            row = nullptr;
        }
        if (row == nullptr) {
            row = new ApplicationPickerRow(item, canvas_);
            row->setApplicationIcon(store_.icon(item));
            // Capturing by value copies the pointer out of the map entry, so the handler keeps its
            // own row whatever happens to the entry later.
            connect(row, &QAbstractButton::clicked, this, [this, row] {
                if (onSelect_) {
                    onSelect_(row->item());
                }
            });
        }
        row->setMarks(selectedTargets_.contains(item.target), allowsMultipleSelection_);
        row->setGeometry(0, index * pitch, width, rowHeight);
        row->show();
        placed.insert(item.target);
    }
    // Rows out of range, or no longer listed, are hidden but kept, so coming back to them needs
    // neither a new widget nor another icon request.
    for (ApplicationPickerRow* row : std::as_const(rows_)) {
        if (!placed.contains(row->item().target)) {
            row->hide();
        }
    }
}

bool ApplicationPickerList::eventFilter(QObject* watched, QEvent* event) {
    // The resize is only observed; the viewport still handles the event itself.
    if (watched == scroll_->viewport() && event->type() == QEvent::Resize) {
        placeRows();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace corvelle
