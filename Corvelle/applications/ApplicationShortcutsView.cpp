/*
 * Shows the list of application shortcuts and carries the rows' requests to the store. Rows call
 * back into the page, which changes the store, updates its own messages and calls refresh(); the
 * store's changed signal leads there too. refresh() matches row widgets to the configured entries
 * by id, reusing those that remain, and then sets what the page shows. The page holds the state
 * the rows share: the hovered entry, the entry and column being recorded, and a map of issue texts
 * for each column. While the store is in a recording mode, canEdit() is false and the controls
 * that change the list are disabled.
 */
#include "applications/ApplicationShortcutsView.h"

#include "AccessibilityTrust.h"
#include "applications/ApplicationPickerView.h"
#include "applications/ApplicationShortcutRow.h"
#include "hyperkey/HyperKeyController.h"
#include "kit/PermissionBadge.h"
#include "kit/PermissionBanner.h"
#include "kit/PlainToolTip.h"
#include "kit/SettingsActionButton.h"
#include "kit/SettingsText.h"
#include "kit/SymbolIcon.h"
#include "kit/SymbolLine.h"
#include "kit/UiEnvironment.h"
#include "settings/ConfigurationEdits.h"
#include "store/Store.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMimeData>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace corvelle {

namespace {

using Tone = SettingsActionButtonStyle::Tone;
using Size = SettingsActionButtonStyle::Size;

constexpr int sideInset = 32;

// A widget that paints a hairline along its top edge.
class HairlineTop : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(QRectF(0, 0, width(), 0.5),
                         kit::withOpacity(UiEnvironment::shared().colors().hairline, 0.7));
    }
};

} // namespace

// The rows, which take dropped rows at the gap nearest the pointer.
class ApplicationShortcutList : public QWidget {
public:
    explicit ApplicationShortcutList(ApplicationShortcutsView& view) : view_(view) { setAcceptDrops(true); }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override { accept(event); }
    void dragMoveEvent(QDragMoveEvent* event) override { accept(event); }

    void dropEvent(QDropEvent* event) override {
        // Checked again at the drop itself, because a recording may have begun since the drag
        // entered.
        if (!accept(event)) {
            return;
        }
        const QUuid id = QUuid::fromString(
            QString::fromLatin1(event->mimeData()->data(ApplicationShortcutsView::rowMimeType())));
        const int y = qRound(event->position().y());
        // Counts the rows whose centre lies above the pointer, which gives a gap in the present
        // order with the dragged row counted too. With three rows 56 high the centres are at 27,
        // 83 and 139, so a drop at y = 90 gives 2, the gap before the third row. Row geometry and
        // the event position are both relative to this list.
        int destination = 0;
        for (const ApplicationShortcut& entry : view_.store_.config().applicationShortcuts) {
            const QWidget* row = view_.row(entry.id);
            if (row != nullptr && row->geometry().center().y() < y) {
                ++destination;
            }
        }
        view_.drop(id, destination);
    }

private:
    // Decides for enter, move and drop alike. The action is set to a move before accept(), so the
    // drag reports a move whatever action was proposed. Drags without the rows' own format are
    // turned away.
    bool accept(QDropEvent* event) {
        if (!view_.canEdit() || !event->mimeData()->hasFormat(ApplicationShortcutsView::rowMimeType())) {
            event->ignore();
            return false;
        }
        event->setDropAction(Qt::MoveAction);
        event->accept();
        return true;
    }

    ApplicationShortcutsView& view_;
};

ApplicationShortcutsView::ApplicationShortcutsView(Store& store, AccessibilityTrust& trust,
                                                   KeyboardLayout::Source keyboardLayout, QWidget* parent)
    : QWidget(parent), store_(store), trust_(trust), keyboardLayout_(std::move(keyboardLayout)),
      permissionGranted_(trust.isTrusted()) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(sideInset, 0, sideInset, 0);
    layout->setSpacing(0);

    header_ = new QWidget(this);
    auto* header = new QHBoxLayout(header_);
    header->setContentsMargins(0, 14, 0, 14);
    title_ = settingsLabel(QStringLiteral("一键打开，再按隐藏"), 15, QFont::Medium, false, header_);
    title_->setToolTip(plainToolTip(QStringLiteral("应用未运行时启动，在后台时显示，在前台时隐藏。")));
    header->addWidget(title_);
    header->addStretch(1);
    // Serves the header and the empty state. refresh() shows one or the other, so a single add
    // button is on view at a time.
    const auto makeAddButton = [this](QWidget* host) {
        auto* button =
            new SettingsActionButton(QStringLiteral("添加应用…"), {Tone::secondary, Size::regular}, host);
        button->setSymbol(QStringLiteral("plus"));
        connect(button, &QAbstractButton::clicked, this, &ApplicationShortcutsView::showApplicationPicker);
        return button;
    };
    addButton_ = makeAddButton(header_);
    header->addWidget(addButton_);
    layout->addWidget(header_);

    noticeBox_ = new QWidget(this);
    auto* noticeLayout = new QVBoxLayout(noticeBox_);
    noticeLayout->setContentsMargins(0, 0, 0, 0);
    permissionNotice_ = new PermissionBanner(
        QStringLiteral("超级键尚未授权"),
        QStringLiteral("超级键组合可先设置，授权并启用后生效；普通快捷键可直接使用。"), noticeBox_);
    noticeLayout->addWidget(permissionNotice_);
    layout->addWidget(noticeBox_);

    headings_ = new QWidget(this);
    headings_->setToolTip(plainToolTip(QStringLiteral("两列独立设置和清除，可只设置其中一种。")));
    auto* headings = new QHBoxLayout(headings_);
    headings->setContentsMargins(10, 0, 10, 6);
    headings->setSpacing(12);
    auto* applicationHeading = settingsLabel(QStringLiteral("应用"), 11, QFont::Normal, false, headings_);
    // 14 for the rows' handle plus 12 for spacing, so with the same margin of 10 the heading
    // starts above the icons. The two column headings share the rows' width constants for the same
    // reason; change them together.
    applicationHeading->setContentsMargins(26, 0, 0, 0);
    headings->addWidget(applicationHeading, 1);
    auto* hyperHeading = new QWidget(headings_);
    hyperHeading->setFixedWidth(hyperColumnWidth);
    auto* hyperGroup = new QHBoxLayout(hyperHeading);
    hyperGroup->setContentsMargins(0, 0, 0, 0);
    hyperGroup->setSpacing(6);
    hyperGroup->addStretch(1);
    hyperGroup->addWidget(settingsLabel(QStringLiteral("超级键"), 11, QFont::Normal, false, hyperHeading));
    badge_ = new PermissionBadge(QStringLiteral("未授权"), hyperHeading);
    hyperGroup->addWidget(badge_);
    hyperGroup->addStretch(1);
    headings->addWidget(hyperHeading);
    auto* ordinaryHeading = settingsLabel(QStringLiteral("普通快捷键"), 11, QFont::Normal, false, headings_);
    ordinaryHeading->setAlignment(Qt::AlignCenter);
    ordinaryHeading->setFixedWidth(ordinaryColumnWidth);
    headings->addWidget(ordinaryHeading);
    // Stands in for the remove button at the end of a row, which has no heading; without it the
    // column headings would slide to the right of their columns.
    headings->addSpacing(30);
    layout->addWidget(headings_);

    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->viewport()->setAutoFillBackground(false);
    list_ = new ApplicationShortcutList(*this);
    rowsLayout_ = new QVBoxLayout(list_);
    rowsLayout_->setContentsMargins(0, 0, 0, 0);
    rowsLayout_->setSpacing(0);
    // Stays the last item, because refresh() inserts rows at positions counted from 0. It takes up
    // the spare height and keeps a short list at the top.
    rowsLayout_->addStretch(1);
    // Gives the parentless list_ to the scroll area, which owns it from here on. The call also
    // switches on the list's background filling, so switching it off has to come after.
    scroll_->setWidget(list_);
    // The scroll area fills what it holds; the page's background shows through instead.
    list_->setAutoFillBackground(false);
    layout->addWidget(scroll_, 1);

    emptyState_ = new QWidget(this);
    auto* empty = new QVBoxLayout(emptyState_);
    empty->setContentsMargins(0, 0, 0, 0);
    empty->setSpacing(0);
    empty->addStretch(1);
    auto* symbol = new SymbolIcon(QStringLiteral("command"), 38, emptyState_);
    symbol->setObjectName(QStringLiteral("emptySymbol"));
    symbol->setFixedSize(64, 64);
    empty->addWidget(symbol, 0, Qt::AlignHCenter);
    empty->addSpacing(14);
    auto* emptyTitle =
        settingsLabel(QStringLiteral("为常用应用设置快捷键"), 17, QFont::Medium, false, emptyState_);
    empty->addWidget(emptyTitle, 0, Qt::AlignHCenter);
    empty->addSpacing(8);
    auto* emptyCaption = settingsLabel(QStringLiteral("选好应用，分别设置超级键或普通快捷键。"), 12,
                                       QFont::Normal, false, emptyState_);
    emptyCaption->setObjectName(QStringLiteral("secondary"));
    empty->addWidget(emptyCaption, 0, Qt::AlignHCenter);
    empty->addSpacing(24);
    emptyAddButton_ = makeAddButton(emptyState_);
    empty->addWidget(emptyAddButton_, 0, Qt::AlignHCenter);
    empty->addStretch(1);
    layout->addWidget(emptyState_, 1);

    footer_ = new HairlineTop(this);
    auto* footer = new QVBoxLayout(footer_);
    footer->setContentsMargins(0, 14, 0, 20);
    footer->setSpacing(8);
    auto* footerRow = new QHBoxLayout;
    footerRow->setSpacing(12);
    QWidget* global = symbolLine(
        QStringLiteral("keyboard"),
        settingsLabel(QStringLiteral("全局生效 · 普通快捷键无需授权"), 11, QFont::Normal, false, nullptr), 11,
        0, footer_);
    global->setToolTip(plainToolTip(QStringLiteral("无需呼出轮盘。两列独立设置、保存和清除，互不影响。")));
    footerRow->addWidget(global);
    footerRow->addStretch(1);
    dragNote_ = settingsLabel(QStringLiteral("拖动排序 · 自动保存"), 11, QFont::Normal, false, footer_);
    footerRow->addWidget(dragNote_);
    footer->addLayout(footerRow);
    notice_ = settingsLabel(QString(), 11, QFont::Normal, true, nullptr);
    noticeRow_ = symbolLine(QStringLiteral("info.circle"), notice_, 11, 0, footer_);
    footer->addWidget(noticeRow_);
    layout->addWidget(footer_);

    connect(&store_, &Store::changed, this, &ApplicationShortcutsView::refresh);
    connect(&UiEnvironment::shared(), &UiEnvironment::changed, this, &ApplicationShortcutsView::refresh);
    // Trust may have been granted or withdrawn while another application was in front, so it is
    // read again on return.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive) {
            readPermission();
        }
    });
    // No key event tells the recorder that the hyper key came up; the controller does.
    connect(
        &store_.hyperKey(), &HyperKeyController::isHeldChanged, this,
        [this] {
            // The call is queued, so the recording may have ended or its row may have gone by the
            // time it runs; both are checked here rather than when the key changed.
            if (recordingEntry_ && recordingHyper_) {
                if (ApplicationShortcutRow* recording = rows_.value(*recordingEntry_)) {
                    recording->hyperRecorder()->retryCompletion();
                }
            }
        },
        Qt::QueuedConnection);
    // Comes last because it touches nearly all the widgets built above.
    refresh();
}

ApplicationShortcutsView::~ApplicationShortcutsView() {
    // The rows' recorders report the end of a recording as they go; nothing is redrawn any more.
    disconnect(&store_, nullptr, this, nullptr);
    // Emptying rows_ first means that a recorder reporting its end during deletion finds no
    // half-deleted rows in the map. Deleting the rows here, and not through the widget tree later,
    // keeps the page's members alive for recordingChanged().
    const QHash<QUuid, ApplicationShortcutRow*> rows = std::exchange(rows_, {});
    qDeleteAll(rows);
}

bool ApplicationShortcutsView::hyperKeyIsActive() const {
    return store_.config().hyperKey.enabled && store_.hyperKey().isActive();
}

// A hyper key that is working proves that permission is there, so it outweighs a
// permissionGranted_ read earlier. Otherwise either source can report the lack.
bool ApplicationShortcutsView::hyperKeyNeedsPermission() const {
    if (hyperKeyIsActive()) {
        return false;
    }
    return !permissionGranted_ || store_.hyperKey().needsPermission();
}

// Empty while the hyper key works. refresh() also hides this line when permission is missing,
// since the banner already explains that case.
std::optional<QString> ApplicationShortcutsView::hyperKeyNotice() const {
    if (hyperKeyIsActive()) {
        return std::nullopt;
    }
    return store_.config().hyperKey.enabled
               ? QStringLiteral("超级键暂不可用；普通快捷键可继续使用。")
               : QStringLiteral("超级键尚未启用，可在设置中开启；普通快捷键可直接使用。");
}

QWidget* ApplicationShortcutsView::row(const QUuid& id) const {
    return rows_.value(id);
}

QWidget* ApplicationShortcutsView::list() const {
    return list_;
}

// The mode belongs to the store, so a recording started elsewhere locks this page as well.
bool ApplicationShortcutsView::canEdit() const {
    return !store_.shortcutRecordingMode().isRecording();
}

// refresh() works from the stored answer, so a change of trust shows only after this has run: when
// the page is shown or the application becomes active.
void ApplicationShortcutsView::readPermission() {
    permissionGranted_ = trust_.isTrusted();
    refresh();
}

void ApplicationShortcutsView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    readPermission();
}

// A hidden page must not leave the store in a recording mode, as canEdit() would then stay false.
void ApplicationShortcutsView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    endRecordingMode();
}

void ApplicationShortcutsView::endRecordingMode() {
    // Reset before the store is told, so a refresh caused by the mode change already sees no entry
    // being recorded.
    recordingEntry_.reset();
    store_.setShortcutRecordingMode(ShortcutRecordingMode::none);
}

void ApplicationShortcutsView::showApplicationPicker() {
    // Allows one picker at a time and none during a recording.
    if (picker_ || !canEdit()) {
        return;
    }
    QList<LaunchItem> excluded;
    for (const ApplicationShortcut& entry : store_.config().applicationShortcuts) {
        excluded.append(entry.application);
    }
    // The picker's callback may run after the page has been destroyed; the guarded pointer is null
    // by then and the chosen applications are dropped.
    const QPointer<ApplicationShortcutsView> self(this);
    picker_ = new ApplicationPickerView(store_, true, excluded, [self](const QList<QUrl>& urls) {
        if (self) {
            self->store_.addApplicationShortcuts(urls);
        }
    });
    // The window flags are passed along because setParent() without them would turn the picker
    // into a child embedded in the page. It also hides the widget, so it has to precede open().
    picker_->setParent(this, picker_->windowFlags());
    picker_->setAttribute(Qt::WA_DeleteOnClose);
    picker_->open();
}

void ApplicationShortcutsView::remove(const QUuid& id) {
    store_.setConfig(ConfigurationEdits::removingApplicationShortcut(store_.config(), id));
    // Both columns' messages go with the entry, as no later recording or clearing would remove
    // them for an id that is no longer listed.
    editingIssues_.remove(id);
    hyperEditingIssues_.remove(id);
    refresh();
}

void ApplicationShortcutsView::move(const QUuid& id, int offset) {
    const std::vector<ApplicationShortcut>& entries = store_.config().applicationShortcuts;
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [&id](const ApplicationShortcut& entry) { return entry.id == id; });
    if (found == entries.end()) {
        return;
    }
    // The signed index can fall outside the list at either end. With three entries, moving the
    // last down gives 2 + 1 = 3 and moving the first up gives 0 - 1 = -1; both return without a
    // change.
    const auto target = (found - entries.begin()) + offset;
    // The size is cast to a signed type so that it is compared with the signed target as a number,
    // not after an unsigned conversion.
    if (target < 0 || target >= static_cast<qsizetype>(entries.size())) {
        return;
    }
    store_.moveApplicationShortcut(id, entries[static_cast<std::size_t>(target)].id);
}

// The entry's index and the destination both refer to the order before the move. For entries A, B,
// C, dragging A to destination 2 means the gap between B and C. An id that matches no entry, such
// as the null id from unreadable drag data, does nothing.
void ApplicationShortcutsView::drop(const QUuid& id, int destination) {
    const std::vector<ApplicationShortcut>& entries = store_.config().applicationShortcuts;
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [&id](const ApplicationShortcut& entry) { return entry.id == id; });
    if (found != entries.end()) {
        store_.moveApplicationShortcuts({found - entries.begin()}, destination);
    }
}

// Called by a row's recorder at the start and end of a recording. The entry and column are noted
// before the mode changes, so a refresh caused by the mode puts the hint in the right row. The
// hyper column uses the application mode, the ordinary one the standard mode.
void ApplicationShortcutsView::recordingChanged(const QUuid& id, bool hyper, bool recording) {
    if (recording) {
        recordingEntry_ = id;
        recordingHyper_ = hyper;
        store_.setShortcutRecordingMode(hyper ? ShortcutRecordingMode::application
                                              : ShortcutRecordingMode::standard);
        return;
    }
    // An end reported by one row leaves the entry alone if it now names another row, or has
    // already been reset because the page was hidden.
    if (recordingEntry_ == id) {
        recordingEntry_.reset();
    }
    store_.setShortcutRecordingMode(ShortcutRecordingMode::none);
}

// No issue means the attempt went through, so an older message for that column is dropped. A
// message otherwise stays until the next attempt, or until the column is cleared or the entry
// removed. The other column's message is untouched.
void ApplicationShortcutsView::recorded(const QUuid& id, bool hyper, const std::optional<QString>& issue) {
    QHash<QUuid, QString>& issues = hyper ? hyperEditingIssues_ : editingIssues_;
    if (issue) {
        issues.insert(id, *issue);
    } else {
        issues.remove(id);
    }
    refresh();
}

void ApplicationShortcutsView::cleared(const QUuid& id, bool hyper) {
    if (hyper) {
        store_.setHyperApplicationShortcut(std::nullopt, id);
        hyperEditingIssues_.remove(id);
    } else {
        store_.setApplicationShortcut(std::nullopt, id);
        editingIssues_.remove(id);
    }
    // Called directly because the message maps belong to the page, and the store does not know
    // when they change.
    refresh();
}

void ApplicationShortcutsView::setHoveredEntry(const std::optional<QUuid>& id) {
    hoveredEntry_ = id;
    for (ApplicationShortcutRow* row : std::as_const(rows_)) {
        // Repaints the rows so that the old highlight goes as the new one appears. The qualified
        // name is needed because the row's own update() takes an entry and the store.
        row->QWidget::update();
    }
}

void ApplicationShortcutsView::refresh() {
    const std::vector<ApplicationShortcut>& entries = store_.config().applicationShortcuts;
    const bool hasEntries = !entries.empty();
    const bool needsPermission = hyperKeyNeedsPermission();
    const bool editable = canEdit();

    QHash<QUuid, ApplicationShortcutRow*> kept;
    int position = 0;
    for (const ApplicationShortcut& entry : entries) {
        // take() moves a surviving row out of rows_, so what is left after the loop is exactly the
        // rows without an entry. Reusing the widget, and not making a new one, keeps a recording
        // in progress alive through a refresh.
        ApplicationShortcutRow* row = rows_.take(entry.id);
        if (row == nullptr) {
            row = new ApplicationShortcutRow(*this, entry.id, list_);
        }
        // Removing and inserting again at the next position makes the layout follow the entries'
        // order, even when only the order has changed.
        rowsLayout_->removeWidget(row);
        rowsLayout_->insertWidget(position++, row);
        kept.insert(entry.id, row);
    }
    // A row may be gone in the middle of its own button's click.
    for (ApplicationShortcutRow* gone : std::as_const(rows_)) {
        rowsLayout_->removeWidget(gone);
        // Hidden at once because deleteLater() leaves the widget in existence until control
        // returns to the event loop.
        gone->hide();
        gone->deleteLater();
    }
    // The new map is in place before the rows are updated, so each entry has its row when the loop
    // below looks it up without a null check.
    rows_ = kept;
    for (const ApplicationShortcut& entry : entries) {
        rows_.value(entry.id)->update(entry, store_);
    }

    header_->setVisible(hasEntries);
    addButton_->setEnabled(editable);
    emptyAddButton_->setEnabled(editable);
    noticeBox_->setVisible(needsPermission);
    // With entries, the header above already has a bottom margin of 14, so the gap goes below the
    // banner. Without them the header is hidden and the gap goes above.
    noticeBox_->layout()->setContentsMargins(0, hasEntries ? 0 : 14, 0, hasEntries ? 14 : 0);
    headings_->setVisible(hasEntries);
    badge_->setVisible(needsPermission);
    scroll_->setVisible(hasEntries);
    emptyState_->setVisible(!hasEntries);
    dragNote_->setVisible(hasEntries);
    const std::optional<QString> notice = hyperKeyNotice();
    noticeRow_->setVisible(notice.has_value() && !needsPermission);
    notice_->setText(notice.value_or(QString()));
    applyColors();
}

// Runs at the end of each refresh, and so also after UiEnvironment reports a change; colours are
// not set when the widgets are built.
void ApplicationShortcutsView::applyColors() {
    const UiColors colors = UiEnvironment::shared().colors();
    setTextColor(title_, colors.primaryText);
    for (QLabel* label : headings_->findChildren<QLabel*>()) {
        // The badge is itself found among the labels here and is passed over so that it keeps its
        // own colours.
        if (label != badge_) {
            setTextColor(label, colors.secondaryText);
        }
    }
    // The result is used without a null check, so the object name must match the one given to the
    // symbol in the constructor. The caption's name "secondary" picks its colour below in the same
    // way.
    emptyState_->findChild<SymbolIcon*>(QStringLiteral("emptySymbol"))
        ->setColor(kit::withOpacity(colors.accent, 0.8));
    for (QLabel* label : emptyState_->findChildren<QLabel*>()) {
        setTextColor(label, label->objectName() == QStringLiteral("secondary") ? colors.secondaryText
                                                                               : colors.primaryText);
    }
    // Direct children only, so that whole lines are coloured and not the icons and labels inside
    // them.
    for (QWidget* line : footer_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        setLineColor(line, colors.secondaryText);
    }
    setTextColor(dragNote_, colors.secondaryText);
    // The hairline reads its colour while painting, so a change of colours needs a repaint to
    // show.
    footer_->update();
}

} // namespace corvelle
