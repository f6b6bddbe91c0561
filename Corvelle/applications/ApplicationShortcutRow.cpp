/*
 * Builds and keeps current one entry's widgets: the constructor makes them once, and update()
 * refills them from the entry, the store and the page's state each time the page refreshes. The
 * row keeps the entry's id but no copy of the entry. Clicks, drags and accessibility actions hand
 * that id to the page; a finished recording goes to the store first, and the store's answer goes
 * to the page. Which entry is hovered or being recorded is held by the page, and the row reads it
 * there when it paints or updates.
 */
#include "applications/ApplicationShortcutRow.h"

#include "applications/ApplicationPickerView.h"
#include "applications/ApplicationShortcutsView.h"
#include "hyperkey/HyperKeyController.h"
#include "keys/KeyLabels.h"
#include "kit/PlainToolTip.h"
#include "kit/SettingsActionButton.h"
#include "kit/SettingsText.h"
#include "kit/SymbolIcon.h"
#include "kit/SymbolLine.h"
#include "kit/UiEnvironment.h"
#include "store/Store.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QDrag>
#include <QHBoxLayout>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace corvelle {

namespace {

using Tone = SettingsActionButtonStyle::Tone;
using Size = SettingsActionButtonStyle::Size;

constexpr int rowHeight = 32;
// Width held back from the recorder in each column: 2 for the column layout's spacing and 30 for
// the clear button.
constexpr int recorderGap = 32;
// Handle width 14 plus layout spacing 12, so the lines below the main line start under the icon
// rather than under the handle.
constexpr int issueInset = 26;

QString columnName(bool hyper) {
    return hyper ? QStringLiteral("超级键") : QStringLiteral("普通快捷键");
}

// The rows' accessibility actions: "上移" and "下移".
class RowAccessible : public QAccessibleWidget {
public:
    explicit RowAccessible(QWidget* row) : QAccessibleWidget(row, QAccessible::ListItem) {}

    // Keeps the actions that QWidget accessibility already offers and appends the two moves;
    // doAction() sends whatever it does not recognise back to the base class in the same way.
    QStringList actionNames() const override {
        return QAccessibleWidget::actionNames() << moveUp() << moveDown();
    }

    void doAction(const QString& action) override {
        // The cast holds because rowAccessible() makes this interface for ApplicationShortcutRow
        // objects alone.
        auto* row = static_cast<ApplicationShortcutRow*>(widget());
        if (action == moveUp()) {
            row->moveBy(-1);
        } else if (action == moveDown()) {
            row->moveBy(1);
        } else {
            QAccessibleWidget::doAction(action);
        }
    }

    static QString moveUp() { return QStringLiteral("上移"); }
    static QString moveDown() { return QStringLiteral("下移"); }
};

// Qt asks the factory about other objects too, and nullptr leaves those to the remaining
// factories. The row class has no Q_OBJECT, so the class name Qt passes is that of a base class;
// the cast is what identifies a row.
QAccessibleInterface* rowAccessible(const QString&, QObject* object) {
    if (auto* row = dynamic_cast<ApplicationShortcutRow*>(object)) {
        return new RowAccessible(row);
    }
    return nullptr;
}

} // namespace

ApplicationShortcutRow::ApplicationShortcutRow(ApplicationShortcutsView& view, const QUuid& id,
                                               QWidget* parent)
    : QWidget(parent), view_(view), id_(id) {
    // A function-local static installs the factory once, with the first row constructed, however
    // many rows follow.
    static const bool accessibilityInstalled = [] {
        QAccessible::installFactory(rowAccessible);
        return true;
    }();
    Q_UNUSED(accessibilityInstalled);
    setObjectName(QStringLiteral("shortcutRow"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 12, 10, 12);
    layout->setSpacing(8);
    auto* main = new QHBoxLayout;
    main->setSpacing(12);
    handle_ = new SymbolIcon(QStringLiteral("line.3.horizontal"), 11, this);
    handle_->setFixedSize(14, rowHeight);
    // Lets a press on the handle reach the row itself, whose mouse handlers start the drag.
    handle_->setAttribute(Qt::WA_TransparentForMouseEvents);
    main->addWidget(handle_);
    icon_ = new QLabel(this);
    icon_->setFixedSize(rowHeight, rowHeight);
    icon_->setAccessibleName(QString());
    main->addWidget(icon_);
    name_ = settingsLabel(QString(), 13, QFont::Medium, false, this);
    // Ignoring the size hint keeps a long name from widening the row; the label just takes the
    // width the fixed columns leave over.
    name_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    main->addWidget(name_, 1);
    for (const bool hyper : {true, false}) {
        Column& column = hyper ? hyperColumn_ : ordinaryColumn_;
        auto* frame = new QWidget(this);
        frame->setFixedSize(hyper ? ApplicationShortcutsView::hyperColumnWidth
                                  : ApplicationShortcutsView::ordinaryColumnWidth,
                            rowHeight);
        auto* columnLayout = new QHBoxLayout(frame);
        columnLayout->setContentsMargins(0, 0, 0, 0);
        columnLayout->setSpacing(2);
        column.recorder = new ShortcutRecorder::RecorderButton(view_.keyboardLayout_, frame);
        column.recorder->setFixedSize(frame->width() - recorderGap, rowHeight);
        columnLayout->addWidget(column.recorder);
        column.clear = new SettingsActionButton(QString(), {Tone::quiet, Size::icon}, frame);
        column.clear->setSymbol(QStringLiteral("xmark.circle"));
        columnLayout->addWidget(column.clear);
        // The lambda captures the loop's hyper by value, so each button keeps clearing its own
        // column after the loop has ended.
        QObject::connect(column.clear, &QAbstractButton::clicked, this,
                         [this, hyper] { view_.cleared(id_, hyper); });
        main->addWidget(frame);
    }
    remove_ = new SettingsActionButton(QString(), {Tone::destructive, Size::icon}, this);
    remove_->setSymbol(QStringLiteral("trash"));
    remove_->setToolTip(plainToolTip(QStringLiteral("从列表移除应用")));
    QObject::connect(remove_, &QAbstractButton::clicked, this, [this] { view_.remove(id_); });
    auto* removeRow = new QHBoxLayout;
    removeRow->setSpacing(2);
    removeRow->addWidget(remove_);
    main->addLayout(removeRow);
    layout->addLayout(main);

    hintText_ = settingsLabel(QString(), 11, QFont::Normal, true, this);
    hint_ = symbolLine(QStringLiteral("keyboard"), hintText_, 11, issueInset, this);
    layout->addWidget(hint_);
    hyperIssueText_ = settingsLabel(QString(), 11, QFont::Normal, true, this);
    hyperIssue_ =
        symbolLine(QStringLiteral("exclamationmark.triangle"), hyperIssueText_, 11, issueInset, this);
    layout->addWidget(hyperIssue_);
    ordinaryIssueText_ = settingsLabel(QString(), 11, QFont::Normal, true, this);
    ordinaryIssue_ =
        symbolLine(QStringLiteral("exclamationmark.triangle"), ordinaryIssueText_, 11, issueInset, this);
    layout->addWidget(ordinaryIssue_);
}

// The recorders' callbacks use view_ and id_. Left to ~QWidget, the recorders would be deleted
// only after those members were gone, so they go first here. Deleting a child also detaches it
// from its parent, so neither is deleted twice.
ApplicationShortcutRow::~ApplicationShortcutRow() {
    // A recording still running ends while the page can still hear of it.
    delete hyperColumn_.recorder;
    delete ordinaryColumn_.recorder;
}

// Safe to repeat: texts, icon, visibility, enabled states and recorder callbacks are set afresh on
// each run, so nothing from an earlier entry state lingers. The callbacks capture the store by
// reference and the row by pointer, so both must outlive the recorders.
void ApplicationShortcutRow::update(const ApplicationShortcut& entry, Store& store) {
    const Configuration& config = store.config();
    const QString name = store.displayName(entry.application);
    const bool editable = view_.canEdit();
    const UiColors colors = UiEnvironment::shared().colors();
    const QString sourceLabel = config.hyperKey.source.displayLabel();

    setAccessibleName(name);
    handle_->setAccessibleName(QStringLiteral("拖动排序：") + name);
    handle_->setToolTip(plainToolTip(QStringLiteral("拖动以调整") + name + QStringLiteral("的顺序")));
    handle_->setColor(kit::withOpacity(colors.secondaryText, 0.65));
    const LaunchItemIcon picture = store.icon(entry.application);
    const qreal ratio = devicePixelRatioF();
    // The picture is made in device pixels and then tagged with the ratio: at a ratio of 2 a
    // symbol is drawn at 64 by 64 and shown at 32 by 32. With neither symbol nor image the pixmap
    // stays null and the icon is blank.
    QPixmap pixmap;
    if (picture.symbolName) {
        pixmap = QPixmap::fromImage(SymbolIcon::image(
            *picture.symbolName, QSize(rowHeight, rowHeight) * ratio, colors.secondaryText));
    } else if (!picture.image.isNull()) {
        pixmap = picture.image.pixmap(QSize(rowHeight, rowHeight), ratio);
    }
    pixmap.setDevicePixelRatio(ratio);
    icon_->setPixmap(pixmap);
    name_->setText(name);
    name_->setToolTip(plainToolTip(entry.application.target));
    setTextColor(name_, colors.primaryText);

    const KeyLabeler labeler = KeyboardLayout::labeler(view_.keyboardLayout_());
    QString ordinaryTitle = QStringLiteral("设置快捷键");
    std::optional<QStringList> ordinaryKeycaps;
    if (entry.shortcut) {
        // Works on a copy, so the label for the current keyboard layout appears in the title
        // without altering the stored chord.
        KeyChord relabelled = *entry.shortcut;
        if (relabelled.key) {
            relabelled.key->label = labeler(*relabelled.key);
        }
        ordinaryTitle = relabelled.symbols();
        ordinaryKeycaps = entry.shortcut->displayKeycaps(labeler);
    }
    QStringList hyperKeycaps;
    QString hyperTitle = QStringLiteral("设置超级键");
    if (entry.hyperShortcut) {
        // The hyper key's own label leads the keycaps. With a source label of "Caps" and keycaps
        // "Shift" and "1", the title becomes "Caps + Shift + 1".
        hyperKeycaps = QStringList{sourceLabel} + entry.hyperShortcut->displayKeycaps(labeler);
        hyperTitle = hyperKeycaps.join(QStringLiteral(" + "));
    }

    HyperKeyController& controller = store.hyperKey();
    ShortcutRecorder hyper;
    hyper.title = hyperTitle;
    hyper.chord = entry.hyperShortcut;
    hyper.keycapLabels = hyperKeycaps;
    hyper.toolTip = QStringLiteral("点击后只需按搭配键，如 1 或 Shift + 1；触发时按住 ") + sourceLabel +
                    QStringLiteral("。独立保存，Esc 取消。");
    hyper.requiresOrdinaryKey = true;
    hyper.isHyperShortcut = true;
    // Asks the controller at the moment of the call; a value read here would be out of date once
    // the key goes up or down.
    hyper.additionalKeyIsHeld = [&controller] { return controller.isHeld(); };
    hyper.accessibilityLabel = QStringLiteral("录入") + name + QStringLiteral("的快捷键（") +
                               QStringLiteral("超级键") + QStringLiteral("）：") + hyperTitle;
    hyper.onRecording = [this](bool recording) { view_.recordingChanged(id_, true, recording); };
    // The store's setter returns an issue text, or nothing when it has none; recorded() then
    // stores or drops this column's message and refreshes the page.
    hyper.onRecord = [this, &store](const KeyChord& chord) {
        view_.recorded(id_, true, store.setHyperApplicationShortcut(chord, id_));
    };
    hyper.update(*hyperColumn_.recorder, labeler);

    ShortcutRecorder ordinary;
    ordinary.title = ordinaryTitle;
    ordinary.chord = entry.shortcut;
    ordinary.keycapLabels = ordinaryKeycaps;
    ordinary.toolTip = QStringLiteral("点击后录入修饰键 + 普通按键。仅更改普通快捷键，Esc 取消。");
    ordinary.requiresOrdinaryKey = true;
    ordinary.accessibilityLabel = QStringLiteral("录入") + name + QStringLiteral("的快捷键（") +
                                  QStringLiteral("普通快捷键") + QStringLiteral("）：") + ordinaryTitle;
    ordinary.onRecording = [this](bool recording) { view_.recordingChanged(id_, false, recording); };
    ordinary.onRecord = [this, &store](const KeyChord& chord) {
        view_.recorded(id_, false, store.setApplicationShortcut(chord, id_));
    };
    ordinary.update(*ordinaryColumn_.recorder, labeler);

    for (const bool isHyper : {true, false}) {
        const Column& column = isHyper ? hyperColumn_ : ordinaryColumn_;
        const bool set = isHyper ? entry.hyperShortcut.has_value() : entry.shortcut.has_value();
        column.clear->setAccessibleName(QStringLiteral("清除") + name + QStringLiteral("的") +
                                        columnName(isHyper));
        column.clear->setToolTip(plainToolTip(QStringLiteral("仅清除此应用的") + columnName(isHyper)));
        // Needs a chord to clear and no recording in progress, since canEdit() is false while one
        // runs.
        column.clear->setEnabled(set && editable);
    }
    remove_->setAccessibleName(QStringLiteral("移除") + name);
    remove_->setEnabled(editable);

    // An empty recordingEntry_ equals no id, so the hint is hidden in each row when nothing is
    // being recorded. recordingHyper_ counts only while the hint is visible.
    const bool recordingHere = view_.recordingEntry_ == id_;
    hint_->setVisible(recordingHere);
    hintText_->setText(view_.recordingHyper_
                           ? QStringLiteral("只需录入搭配键，如 1 或 Shift + 1；使用时按住 ") + sourceLabel +
                                 QStringLiteral("。Esc 取消。")
                           : QStringLiteral("录入修饰键 + 普通按键；仅更改普通快捷键。Esc 取消。"));
    setLineColor(hint_, colors.secondaryText);

    // The page's own message from the last recording attempt wins over the one the store publishes
    // for the same id; with neither, the result is empty and the line is hidden.
    const auto issue = [this](const QHash<QUuid, QString>& local, const QHash<QUuid, QString>& published) {
        if (const auto found = local.constFind(id_); found != local.cend()) {
            return std::optional<QString>(*found);
        }
        if (const auto found = published.constFind(id_); found != published.cend()) {
            return std::optional<QString>(*found);
        }
        return std::optional<QString>();
    };
    const std::optional<QString> hyperIssue =
        issue(view_.hyperEditingIssues_, store.hyperApplicationShortcutIssues());
    hyperIssue_->setVisible(hyperIssue.has_value());
    hyperIssueText_->setText(QStringLiteral("超级键：") + hyperIssue.value_or(QString()));
    setLineColor(hyperIssue_, colors.warning);
    const std::optional<QString> ordinaryIssue =
        issue(view_.editingIssues_, store.applicationShortcutIssues());
    ordinaryIssue_->setVisible(ordinaryIssue.has_value());
    ordinaryIssueText_->setText(QStringLiteral("普通快捷键：") + ordinaryIssue.value_or(QString()));
    setLineColor(ordinaryIssue_, colors.warning);
    // Qualified because this class's update(entry, store) hides the QWidget function that
    // schedules a repaint.
    QWidget::update();
}

void ApplicationShortcutRow::moveBy(int offset) {
    view_.move(id_, offset);
}

void ApplicationShortcutRow::paintEvent(QPaintEvent*) {
    const UiColors colors = UiEnvironment::shared().colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (view_.hoveredEntry_ == id_) {
        painter.fillPath(kit::roundedRect(rect(), 8), kit::withOpacity(colors.primaryText, 0.025));
    }
    // Starts at the icon's left edge, 10 margin + 14 handle + 12 spacing = 36, and stops 10 short
    // of the right edge. In a row 700 wide it runs from 36 to 690.
    painter.fillRect(QRectF(36, height() - 0.5, width() - 36 - 10, 0.5),
                     kit::withOpacity(colors.hairline, 0.55));
}

void ApplicationShortcutRow::enterEvent(QEnterEvent*) {
    view_.setHoveredEntry(id_);
}

void ApplicationShortcutRow::leaveEvent(QEvent*) {
    // Clears the highlight only if it is still this row's, so a late leave cannot wipe out one
    // that another row has taken.
    if (view_.hoveredEntry_ == id_) {
        view_.setHoveredEntry(std::nullopt);
    }
}

void ApplicationShortcutRow::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        pressedAt_ = event->position().toPoint();
    }
    QWidget::mousePressEvent(event);
}

void ApplicationShortcutRow::mouseMoveEvent(QMouseEvent* event) {
    // A drag needs a left press that began on this row, the button still down, no recording, and
    // enough travel. With a start distance of 10, moving 6 across and 4 down gives 10, which is
    // not less than 10, so the drag begins.
    if (!pressedAt_ || !(event->buttons() & Qt::LeftButton) || !view_.canEdit() ||
        (event->position().toPoint() - *pressedAt_).manhattanLength() < QApplication::startDragDistance()) {
        return;
    }
    // Forgotten before exec(), which runs its own event loop and may swallow the release;
    // otherwise a later move could start a second drag from the same press.
    pressedAt_.reset();
    auto* payload = new QMimeData;
    // The id travels as text without braces, which the list's dropEvent() parses back with
    // QUuid::fromString().
    payload->setData(ApplicationShortcutsView::rowMimeType(), id_.toByteArray(QUuid::WithoutBraces));
    auto* drag = new QDrag(this);
    drag->setMimeData(payload);
    drag->setPixmap(grab());
    // The pixmap is a picture of the whole row, so the pointer's position in the row keeps the
    // picture under the pointer where it was grabbed.
    drag->setHotSpot(event->position().toPoint());
    drag->exec(Qt::MoveAction);
}

void ApplicationShortcutRow::mouseReleaseEvent(QMouseEvent* event) {
    pressedAt_.reset();
    QWidget::mouseReleaseEvent(event);
}

} // namespace corvelle
