/*
 * Pairs a list of tickets with a pane that shows either the chosen ticket or an empty state. Both
 * a change in the store and a click on a row end in refresh, which first brings the list in line
 * with the store and the selection and then picks the pane's page. The selection is read and
 * written through the binding, and the list's own highlight merely follows it. Rows hold labels
 * cut to two lines by hand, so they are fitted again whenever the list's viewport changes its
 * width.
 */
#include "feedback/FeedbackHistory.h"

#include "feedback/FeedbackDetail.h"
#include "feedback/FeedbackLook.h"
#include "feedback/FeedbackStore.h"
#include "kit/SettingsActionButton.h"
#include "kit/SettingsKit.h"
#include "kit/SettingsText.h"
#include "kit/SymbolIcon.h"
#include "kit/UiEnvironment.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QListWidget>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStackedWidget>
#include <QTextLayout>
#include <QVBoxLayout>

namespace corvelle {

namespace {

using Tone = SettingsActionButtonStyle::Tone;
using Size = SettingsActionButtonStyle::Size;

// Used for the margins in makeRow and for the text width in fitRows, which must agree or the lines
// would be cut for the wrong width.
constexpr int rowInset = 8;
// Keeps the uncut text with the item, since the label holds only the part that fits.
constexpr int bodyRole = Qt::UserRole + 1;
// The object name by which fitRows finds the body label inside a row.
const QString rowBodyName = QStringLiteral("body");

// An unsent ticket shows that instead of its own status. The result is also part of what
// refreshList compares, so a changed status makes the rows anew.
QString rowStatus(const FeedbackRecord& record) {
    return record.pendingSubmission ? QStringLiteral("待发送 / 待确认") : record.ticket.statusTitle();
}

// The text as it fills at most two lines of the width, the rest elided.
QString twoLines(QString text, const QFont& font, int width) {
    // QTextLayout lays out a single paragraph and breaks lines at this separator, not at a
    // newline. One character replaces one, so positions stay valid.
    text.replace(QChar('\n'), QChar::LineSeparator);
    QTextLayout layout(text, font);
    layout.beginLayout();
    QStringList lines;
    for (QTextLine line = layout.createLine(); line.isValid() && lines.size() < 2;
         line = layout.createLine()) {
        // A line has no meaningful length until its width is set, so this comes before textLength
        // is used.
        line.setLineWidth(width);
        const QString rest = text.sliced(line.textStart());
        // Only a second line with text left after it is elided. For "a\nb\nc" the first line gives
        // "a"; the second starts at 2 and is 2 long with its separator, and 4 is less than 5, so
        // the whole rest, flattened to "b c", is fitted into the width.
        if (lines.size() == 1 && line.textStart() + line.textLength() < text.size()) {
            QString flat = rest;
            flat.replace(QChar::LineSeparator, QChar(' '));
            lines.append(QFontMetrics(font).elidedText(flat, Qt::ElideRight, width));
        } else {
            // The line's length includes the separator that ended it, which goes because the join
            // puts in the line break.
            lines.append(rest.first(line.textLength()).remove(QChar::LineSeparator));
        }
    }
    layout.endLayout();
    return lines.join(QChar('\n'));
}

// One ticket in the list: its text in at most two lines, its state and the day it was written.
QWidget* makeRow(const FeedbackRecord& record, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* column = new QVBoxLayout(row);
    column->setContentsMargins(rowInset, 5, rowInset, 5);
    column->setSpacing(6);
    // The full text goes in at first; fitRows replaces it with the cut one.
    QLabel* body = settingsLabel(record.ticket.body, 13, QFont::Normal, false, row);
    body->setObjectName(rowBodyName);
    // The width of the list decides where its lines break.
    body->setMinimumWidth(1);
    // Ignoring the text's own width keeps a long line from making the row wider than the list.
    body->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    column->addWidget(body);
    auto* line = new QHBoxLayout;
    line->setSpacing(6);
    QLabel* status = settingsLabel(rowStatus(record), 11, QFont::Normal, false, row);
    QLabel* date = settingsLabel(feedbackDate(record.ticket.createdAt), 11, QFont::Normal, false, row);
    setFeedbackTone(status, FeedbackTone::secondary);
    setFeedbackTone(date, FeedbackTone::secondary);
    line->addWidget(status);
    line->addStretch(1);
    line->addWidget(date);
    column->addLayout(line);
    // The list draws the selection under the row.
    row->setAttribute(Qt::WA_TransparentForMouseEvents);
    return row;
}

} // namespace

// The workspace is only passed on to the detail. The store is held by reference and must outlive
// this widget.
FeedbackHistory::FeedbackHistory(FeedbackStore& feedback, Workspace& workspace,
                                 Binding<std::optional<QString>> selection, std::function<void()> onCompose,
                                 QWidget* parent)
    : QWidget(parent), feedback_(feedback), selection_(std::move(selection)),
      onCompose_(std::move(onCompose)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* split = new QSplitter(Qt::Horizontal, this);
    split->setChildrenCollapsible(false);
    split->setHandleWidth(1);

    list_ = new QListWidget(split);
    list_->setAccessibleName(QStringLiteral("我的反馈"));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list_->setFrameShape(QFrame::NoFrame);
    list_->setMinimumWidth(210);
    list_->setMaximumWidth(270);
    // The viewport is watched rather than the list, because its width is what the rows get, and a
    // scroll bar can change it while the list keeps its size.
    list_->viewport()->installEventFilter(this);
    connect(list_, &QListWidget::itemSelectionChanged, this, &FeedbackHistory::chooseRow);
    split->addWidget(list_);

    pane_ = new QStackedWidget(split);
    pane_->setMinimumWidth(390);
    empty_ = makeEmptyState();
    // The order of adding matters: the empty state becomes page 0 and the scrolled detail page 1,
    // the numbers refresh uses.
    pane_->addWidget(empty_);
    auto* scroll = new QScrollArea(pane_);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    detail_ = new FeedbackDetail(feedback_, workspace, scroll);
    scroll->setWidget(detail_);
    scroll->viewport()->setAutoFillBackground(false);
    detail_->setAutoFillBackground(false);
    pane_->addWidget(scroll);
    split->addWidget(pane_);
    // Extra width goes to the pane, while the list stays within its limits of 210 to 270.
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);
    split->setSizes({230, 550});
    layout->addWidget(split);

    connect(&feedback_, &FeedbackStore::changed, this, &FeedbackHistory::refresh);
    connect(&UiEnvironment::shared(), &UiEnvironment::changed, this, &FeedbackHistory::applyColors);
    // The signal reports later changes only, so the first colours are set here. refresh comes last
    // because it needs the list, both pages and the empty state's widgets.
    applyColors();
    refresh();
}

FeedbackHistory::~FeedbackHistory() = default;

QWidget* FeedbackHistory::makeEmptyState() {
    auto* empty = new QWidget(this);
    auto* column = new QVBoxLayout(empty);
    column->setSpacing(14);
    column->addStretch(1);
    auto* tray = new SymbolIcon(QStringLiteral("tray"), 32, empty);
    setFeedbackTone(tray, FeedbackTone::tertiary);
    column->addWidget(tray, 0, Qt::AlignHCenter);
    emptyText_ = settingsLabel(QString(), 13, QFont::Normal, false, empty);
    setFeedbackTone(emptyText_, FeedbackTone::secondary);
    column->addWidget(emptyText_, 0, Qt::AlignHCenter);
    compose_ =
        new SettingsActionButton(QStringLiteral("写下第一条反馈"), {Tone::secondary, Size::compact}, empty);
    // Called without a test, so the function given to the constructor must not be empty.
    connect(compose_, &QAbstractButton::clicked, this, [this] { onCompose_(); });
    column->addWidget(compose_, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return empty;
}

void FeedbackHistory::refresh() {
    refreshList();
    const std::optional<QString> selected = selection_.get();
    // Null for a selected ticket that is no longer in the store, which then shows the same page as
    // no selection.
    const FeedbackRecord* record = selected ? feedback_.record(*selected) : nullptr;
    if (record) {
        detail_->showRecord(*record);
        pane_->setCurrentIndex(1);
    } else {
        const bool none = feedback_.records().empty();
        emptyText_->setText(none ? QStringLiteral("还没有反馈")
                                 : QStringLiteral("选择一条反馈，查看进展和回复"));
        // The button offers to write the first ticket, so it shows only while the store has none.
        compose_->setVisible(none);
        pane_->setCurrentIndex(0);
    }
}

void FeedbackHistory::refreshList() {
    QStringList rows;
    for (const FeedbackRecord& record : feedback_.records()) {
        // One string per row from all that the row displays. The null character keeps fields
        // apart, so "ab" and "c" do not compare equal to "a" and "bc".
        rows.append(QStringList{record.ticket.id, record.ticket.body, rowStatus(record),
                                feedbackDate(record.ticket.createdAt)}
                        .join(QChar(0)));
    }
    // Clearing and selecting below would otherwise emit itemSelectionChanged, and chooseRow would
    // write the selection and call refresh again from within this refresh.
    const QSignalBlocker blocker(list_);
    if (rows != shownRows_) {
        shownRows_ = rows;
        list_->clear();
        for (const FeedbackRecord& record : feedback_.records()) {
            auto* item = new QListWidgetItem(list_);
            item->setData(Qt::UserRole, record.ticket.id);
            item->setData(Qt::AccessibleTextRole, record.ticket.body);
            item->setData(bodyRole, record.ticket.body);
            list_->setItemWidget(item, makeRow(record, list_));
        }
        fitRows();
    }
    // Applied even when the rows were kept, since the owner may have changed the selection in the
    // meantime.
    const std::optional<QString> selected = selection_.get();
    for (int index = 0; index < list_->count(); ++index) {
        QListWidgetItem* item = list_->item(index);
        const bool chosen = selected && item->data(Qt::UserRole).toString() == *selected;
        item->setSelected(chosen);
        if (chosen) {
            // Moves the keyboard position to the chosen row; NoUpdate leaves the selection just
            // set untouched.
            list_->setCurrentItem(item, QItemSelectionModel::NoUpdate);
        }
    }
}

void FeedbackHistory::fitRows() {
    const int width = list_->viewport()->width();
    for (int index = 0; index < list_->count(); ++index) {
        QListWidgetItem* item = list_->item(index);
        QWidget* row = list_->itemWidget(item);
        auto* body = row->findChild<QLabel*>(rowBodyName);
        // Starts from the stored full text each time, so words cut at a narrow width return when
        // the list grows. A viewport of 250 leaves 250 - 2 * 8 = 234 for the text.
        body->setText(twoLines(item->data(bodyRole).toString(), body->font(), width - 2 * rowInset));
        // Follows the new text, because one line or two decides the row's height.
        item->setSizeHint({width, row->sizeHint().height()});
    }
}

bool FeedbackHistory::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_->viewport() && event->type() == QEvent::Resize) {
        fitRows();
    }
    // The resize is only observed and passed on, so the list still handles it.
    return QWidget::eventFilter(watched, event);
}

void FeedbackHistory::applyColors() {
    // A faint tint under the chosen row keeps its texts in their own colours readable.
    QPalette palette = list_->palette();
    palette.setColor(QPalette::Highlight, kit::withOpacity(UiEnvironment::shared().colors().accent, 0.18));
    list_->setPalette(palette);
}

void FeedbackHistory::chooseRow() {
    const QList<QListWidgetItem*> chosen = list_->selectedItems();
    // A cleared selection in the list leaves the owner's selection as it was.
    if (chosen.isEmpty()) {
        return;
    }
    selection_.set(chosen.first()->data(Qt::UserRole).toString());
    // Brings up the detail at once. refreshList selects the same row again with signals blocked,
    // so this does not come back here.
    refresh();
}

} // namespace corvelle
