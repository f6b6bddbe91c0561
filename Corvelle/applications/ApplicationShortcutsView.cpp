#include "applications/ApplicationShortcutsView.h"

#include "AccessibilityTrust.h"
#include "applications/ApplicationPickerView.h"
#include "hyperkey/HyperKeyController.h"
#include "keys/KeyLabels.h"
#include "keys/ShortcutRecorder.h"
#include "kit/PlainToolTip.h"
#include "kit/SettingsActionButton.h"
#include "kit/SettingsText.h"
#include "kit/SymbolIcon.h"
#include "kit/UiEnvironment.h"
#include "settings/ConfigurationEdits.h"
#include "store/Store.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMimeData>
#include <QMouseEvent>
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
constexpr int rowHeight = 32;
constexpr int recorderGap = 32;
constexpr int issueInset = 26;

// The page's colours beyond the shared roles.
struct PageColors {
    QColor secondary;
    QColor warning;
    QColor body;
    QColor emptySymbol;
    QColor hairline;
    QColor issue;
    QColor orange;
    bool dark;

    static PageColors current() {
        const UiColors colors = UiEnvironment::shared().colors();
        const bool dark = UiEnvironment::shared().colorScheme() == ColorScheme::dark;
        return {colors.secondaryText,
                dark ? QColor::fromRgbF(0.98f, 0.74f, 0.36f) : QColor::fromRgbF(0.53f, 0.29f, 0.04f),
                dark ? QColor::fromRgbF(1, 1, 1, 0.92f) : QColor::fromRgbF(0.14f, 0.17f, 0.19f),
                kit::withOpacity(colors.accent, 0.8),
                colors.hairline,
                colors.warning,
                colors.warning,
                dark};
    }
};

QString columnName(bool hyper) {
    return hyper ? QStringLiteral("超级键") : QStringLiteral("普通快捷键");
}

// A symbol beside a label, as one line of the page.
QWidget* symbolLine(const QString& symbol, QLabel* label, qreal points, int leadingInset, QWidget* parent) {
    auto* line = new QWidget(parent);
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(leadingInset, 0, 0, 0);
    layout->setSpacing(5);
    auto* icon = new SymbolIcon(symbol, points, line);
    icon->setObjectName(QStringLiteral("symbol"));
    layout->addWidget(icon, 0, Qt::AlignTop);
    label->setParent(line);
    layout->addWidget(label, 1);
    return line;
}

void setLineColor(QWidget* line, const QColor& color) {
    if (auto* icon = line->findChild<SymbolIcon*>(QStringLiteral("symbol"))) {
        icon->setColor(color);
    }
    for (QLabel* label : line->findChildren<QLabel*>()) {
        setTextColor(label, color);
    }
}

// The banner shown while the hyper key lacks the permission.
class PermissionBanner : public QWidget {
public:
    explicit PermissionBanner(QWidget* parent) : QWidget(parent) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(14, 10, 14, 10);
        row->setSpacing(10);
        symbol_ = new SymbolIcon(QStringLiteral("lock.fill"), 15, this);
        auto* symbolColumn = new QVBoxLayout;
        symbolColumn->setContentsMargins(0, 1, 0, 0);
        symbol_->setFixedWidth(20);
        symbolColumn->addWidget(symbol_);
        symbolColumn->addStretch(1);
        row->addLayout(symbolColumn);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(4);
        title_ = settingsLabel(QStringLiteral("超级键尚未授权"), 13, QFont::DemiBold, true, this);
        body_ = settingsLabel(QStringLiteral("超级键组合可先设置，授权并启用后生效；普通快捷键可直接使用。"),
                              12, QFont::Normal, true, this);
        texts->addWidget(title_);
        texts->addWidget(body_);
        row->addLayout(texts, 1);
        setAccessibleName(title_->text());
        setAccessibleDescription(body_->text());
    }

    void applyColors(const PageColors& colors) {
        symbol_->setColor(colors.warning);
        setTextColor(title_, colors.warning);
        setTextColor(body_, colors.body);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const PageColors colors = PageColors::current();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(kit::roundedRect(rect(), 9),
                         kit::withOpacity(colors.orange, colors.dark ? 0.10 : 0.08));
        kit::strokeInside(painter, rect(), 9, kit::withOpacity(colors.orange, colors.dark ? 0.30 : 0.24), 1);
    }

private:
    SymbolIcon* symbol_;
    QLabel* title_;
    QLabel* body_;
};

// The "未授权" badge beside the hyper column's heading.
class Badge : public QLabel {
public:
    explicit Badge(QWidget* parent) : QLabel(QStringLiteral("未授权"), parent) {
        setTextFormat(Qt::PlainText);
        setFont(kit::systemFont(10, QFont::DemiBold));
        setContentsMargins(6, 3, 6, 3);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        const PageColors colors = PageColors::current();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal radius = height() / 2.0;
        painter.setPen(Qt::NoPen);
        painter.setBrush(kit::withOpacity(colors.orange, colors.dark ? 0.16 : 0.12));
        painter.drawRoundedRect(rect(), radius, radius);
        painter.end();
        QLabel::paintEvent(event);
    }
};

// A widget that paints a hairline along its top edge.
class HairlineTop : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(QRectF(0, 0, width(), 0.5), kit::withOpacity(PageColors::current().hairline, 0.7));
    }
};

} // namespace

// One entry: handle, icon, name, the two chord columns and the remove button, with the recording hint and
// the columns' messages below.
class ApplicationShortcutRow : public QWidget {
public:
    ApplicationShortcutRow(ApplicationShortcutsView& view, const QUuid& id, QWidget* parent)
        : QWidget(parent), view_(view), id_(id) {
        setObjectName(QStringLiteral("shortcutRow"));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(10, 12, 10, 12);
        layout->setSpacing(8);
        auto* main = new QHBoxLayout;
        main->setSpacing(12);
        handle_ = new SymbolIcon(QStringLiteral("line.3.horizontal"), 11, this);
        handle_->setFixedSize(14, rowHeight);
        handle_->setAttribute(Qt::WA_TransparentForMouseEvents);
        main->addWidget(handle_);
        icon_ = new QLabel(this);
        icon_->setFixedSize(rowHeight, rowHeight);
        icon_->setAccessibleName(QString());
        main->addWidget(icon_);
        name_ = settingsLabel(QString(), 13, QFont::Medium, false, this);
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

    ~ApplicationShortcutRow() override {
        // A recording still running ends while the page can still hear of it.
        delete hyperColumn_.recorder;
        delete ordinaryColumn_.recorder;
    }

    const QUuid& id() const { return id_; }
    ShortcutRecorder::RecorderButton* hyperRecorder() const { return hyperColumn_.recorder; }

    void update(const ApplicationShortcut& entry, Store& store) {
        const Configuration& config = store.config();
        const QString name = store.displayName(entry.application);
        const bool editable = view_.canEdit();
        const PageColors colors = PageColors::current();
        const QString& sourceLabel = config.hyperKey.source.label;

        setAccessibleName(name);
        handle_->setAccessibleName(QStringLiteral("拖动排序：") + name);
        handle_->setToolTip(plainToolTip(QStringLiteral("拖动以调整") + name + QStringLiteral("的顺序")));
        handle_->setColor(kit::withOpacity(colors.secondary, 0.65));
        const LaunchItemIcon picture = store.icon(entry.application);
        const qreal ratio = devicePixelRatioF();
        QPixmap pixmap;
        if (picture.symbolName) {
            pixmap = QPixmap::fromImage(SymbolIcon::image(
                *picture.symbolName, QSize(rowHeight, rowHeight) * ratio, colors.secondary));
        } else if (!picture.image.isNull()) {
            pixmap = picture.image.pixmap(QSize(rowHeight, rowHeight), ratio);
        }
        pixmap.setDevicePixelRatio(ratio);
        icon_->setPixmap(pixmap);
        name_->setText(name);
        name_->setToolTip(plainToolTip(entry.application.target));
        setTextColor(name_, UiEnvironment::shared().colors().primaryText);

        const KeyLabeler labeler = KeyLabels::currentLayoutLabel;
        QString ordinaryTitle = QStringLiteral("设置快捷键");
        std::optional<QStringList> ordinaryKeycaps;
        if (entry.shortcut) {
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
        hyper.additionalKeyIsHeld = [&controller] { return controller.isHeld(); };
        hyper.accessibilityLabel = QStringLiteral("录入") + name + QStringLiteral("的快捷键（") +
                                   QStringLiteral("超级键") + QStringLiteral("）：") + hyperTitle;
        hyper.onRecording = [this](bool recording) { view_.recordingChanged(id_, true, recording); };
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
            column.clear->setEnabled(set && editable);
        }
        remove_->setAccessibleName(QStringLiteral("移除") + name);
        remove_->setEnabled(editable);

        const bool recordingHere = view_.recordingEntry_ == id_;
        hint_->setVisible(recordingHere);
        hintText_->setText(view_.recordingHyper_
                               ? QStringLiteral("只需录入搭配键，如 1 或 Shift + 1；使用时按住 ") +
                                     sourceLabel + QStringLiteral("。Esc 取消。")
                               : QStringLiteral("录入修饰键 + 普通按键；仅更改普通快捷键。Esc 取消。"));
        setLineColor(hint_, colors.secondary);

        const auto issue = [this](const QHash<QUuid, QString>& local,
                                  const QHash<QUuid, QString>& published) {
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
        setLineColor(hyperIssue_, colors.issue);
        const std::optional<QString> ordinaryIssue =
            issue(view_.editingIssues_, store.applicationShortcutIssues());
        ordinaryIssue_->setVisible(ordinaryIssue.has_value());
        ordinaryIssueText_->setText(QStringLiteral("普通快捷键：") + ordinaryIssue.value_or(QString()));
        setLineColor(ordinaryIssue_, colors.issue);
        QWidget::update();
    }

    void moveBy(int offset) { view_.move(id_, offset); }

protected:
    void paintEvent(QPaintEvent*) override {
        const PageColors colors = PageColors::current();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (view_.hoveredEntry_ == id_) {
            painter.fillPath(kit::roundedRect(rect(), 8), kit::withOpacity(colors.body, 0.025));
        }
        painter.fillRect(QRectF(36, height() - 0.5, width() - 36 - 10, 0.5),
                         kit::withOpacity(colors.hairline, 0.55));
    }

    void enterEvent(QEnterEvent*) override { view_.setHoveredEntry(id_); }

    void leaveEvent(QEvent*) override {
        if (view_.hoveredEntry_ == id_) {
            view_.setHoveredEntry(std::nullopt);
        }
    }

    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) {
            pressedAt_ = event->position().toPoint();
        }
        QWidget::mousePressEvent(event);
    }

    void mouseMoveEvent(QMouseEvent* event) override {
        if (!pressedAt_ || !(event->buttons() & Qt::LeftButton) || !view_.canEdit() ||
            (event->position().toPoint() - *pressedAt_).manhattanLength() <
                QApplication::startDragDistance()) {
            return;
        }
        pressedAt_.reset();
        auto* data = new QMimeData;
        data->setData(ApplicationShortcutsView::rowMimeType(), id_.toByteArray(QUuid::WithoutBraces));
        auto* drag = new QDrag(this);
        drag->setMimeData(data);
        drag->setPixmap(grab());
        drag->setHotSpot(event->position().toPoint());
        drag->exec(Qt::MoveAction);
    }

    void mouseReleaseEvent(QMouseEvent* event) override {
        pressedAt_.reset();
        QWidget::mouseReleaseEvent(event);
    }

private:
    struct Column {
        ShortcutRecorder::RecorderButton* recorder = nullptr;
        SettingsActionButton* clear = nullptr;
    };

    ApplicationShortcutsView& view_;
    QUuid id_;
    SymbolIcon* handle_;
    QLabel* icon_;
    QLabel* name_;
    Column hyperColumn_;
    Column ordinaryColumn_;
    SettingsActionButton* remove_;
    QWidget* hint_;
    QLabel* hintText_;
    QWidget* hyperIssue_;
    QLabel* hyperIssueText_;
    QWidget* ordinaryIssue_;
    QLabel* ordinaryIssueText_;
    std::optional<QPoint> pressedAt_;
};

// The rows, which take dropped rows at the gap nearest the pointer.
class ApplicationShortcutList : public QWidget {
public:
    explicit ApplicationShortcutList(ApplicationShortcutsView& view) : view_(view) { setAcceptDrops(true); }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override { accept(event); }
    void dragMoveEvent(QDragMoveEvent* event) override { accept(event); }

    void dropEvent(QDropEvent* event) override {
        if (!accept(event)) {
            return;
        }
        const QUuid id = QUuid::fromString(
            QString::fromLatin1(event->mimeData()->data(ApplicationShortcutsView::rowMimeType())));
        const int y = qRound(event->position().y());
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

namespace {

// The rows' accessibility actions: "上移" and "下移".
class RowAccessible : public QAccessibleWidget {
public:
    explicit RowAccessible(QWidget* row) : QAccessibleWidget(row, QAccessible::ListItem) {}

    QStringList actionNames() const override {
        return QAccessibleWidget::actionNames() << moveUp() << moveDown();
    }

    void doAction(const QString& action) override {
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

QAccessibleInterface* rowAccessible(const QString&, QObject* object) {
    if (auto* row = dynamic_cast<ApplicationShortcutRow*>(object)) {
        return new RowAccessible(row);
    }
    return nullptr;
}

} // namespace

ApplicationShortcutsView::ApplicationShortcutsView(Store& store, AccessibilityTrust& trust,
                                                   KeyboardLayout::Source keyboardLayout, QWidget* parent)
    : QWidget(parent), store_(store), trust_(trust), keyboardLayout_(std::move(keyboardLayout)),
      permissionGranted_(trust.isTrusted()) {
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(rowAccessible);
        return true;
    }();
    Q_UNUSED(factoryInstalled);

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
    const auto makeAddButton = [this](QWidget* parent) {
        auto* button =
            new SettingsActionButton(QStringLiteral("添加应用…"), {Tone::secondary, Size::regular}, parent);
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
    permissionNotice_ = new PermissionBanner(noticeBox_);
    noticeLayout->addWidget(permissionNotice_);
    layout->addWidget(noticeBox_);

    headings_ = new QWidget(this);
    headings_->setToolTip(plainToolTip(QStringLiteral("两列独立设置和清除，可只设置其中一种。")));
    auto* headings = new QHBoxLayout(headings_);
    headings->setContentsMargins(10, 0, 10, 6);
    headings->setSpacing(12);
    auto* applicationHeading = settingsLabel(QStringLiteral("应用"), 11, QFont::Normal, false, headings_);
    applicationHeading->setContentsMargins(26, 0, 0, 0);
    headings->addWidget(applicationHeading, 1);
    auto* hyperHeading = new QWidget(headings_);
    hyperHeading->setFixedWidth(hyperColumnWidth);
    auto* hyperGroup = new QHBoxLayout(hyperHeading);
    hyperGroup->setContentsMargins(0, 0, 0, 0);
    hyperGroup->setSpacing(6);
    hyperGroup->addStretch(1);
    hyperGroup->addWidget(settingsLabel(QStringLiteral("超级键"), 11, QFont::Normal, false, hyperHeading));
    badge_ = new Badge(hyperHeading);
    hyperGroup->addWidget(badge_);
    hyperGroup->addStretch(1);
    headings->addWidget(hyperHeading);
    auto* ordinaryHeading = settingsLabel(QStringLiteral("普通快捷键"), 11, QFont::Normal, false, headings_);
    ordinaryHeading->setAlignment(Qt::AlignCenter);
    ordinaryHeading->setFixedWidth(ordinaryColumnWidth);
    headings->addWidget(ordinaryHeading);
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
    rowsLayout_->addStretch(1);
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
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive) {
            readPermission();
        }
    });
    // No key event tells the recorder that the hyper key came up; the controller does.
    connect(
        &store_.hyperKey(), &HyperKeyController::isHeldChanged, this,
        [this] {
            if (recordingEntry_ && recordingHyper_) {
                if (ApplicationShortcutRow* recording = rows_.value(*recordingEntry_)) {
                    recording->hyperRecorder()->retryCompletion();
                }
            }
        },
        Qt::QueuedConnection);
    refresh();
}

ApplicationShortcutsView::~ApplicationShortcutsView() {
    // The rows' recorders report the end of a recording as they go; nothing is redrawn any more.
    disconnect(&store_, nullptr, this, nullptr);
    const QHash<QUuid, ApplicationShortcutRow*> rows = std::exchange(rows_, {});
    qDeleteAll(rows);
}

bool ApplicationShortcutsView::hyperKeyIsActive() const {
    return store_.config().hyperKey.enabled && store_.hyperKey().isActive();
}

bool ApplicationShortcutsView::hyperKeyNeedsPermission() const {
    if (hyperKeyIsActive()) {
        return false;
    }
    return !permissionGranted_ || store_.hyperKey().needsPermission();
}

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

bool ApplicationShortcutsView::canEdit() const {
    return !store_.shortcutRecordingMode().isRecording();
}

void ApplicationShortcutsView::readPermission() {
    permissionGranted_ = trust_.isTrusted();
    refresh();
}

void ApplicationShortcutsView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    readPermission();
}

void ApplicationShortcutsView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    endRecordingMode();
}

void ApplicationShortcutsView::endRecordingMode() {
    recordingEntry_.reset();
    store_.setShortcutRecordingMode(ShortcutRecordingMode::none);
}

void ApplicationShortcutsView::showApplicationPicker() {
    if (picker_ || !canEdit()) {
        return;
    }
    QList<LaunchItem> excluded;
    for (const ApplicationShortcut& entry : store_.config().applicationShortcuts) {
        excluded.append(entry.application);
    }
    const QPointer<ApplicationShortcutsView> self(this);
    picker_ = new ApplicationPickerView(store_, true, excluded, [self](const QList<QUrl>& urls) {
        if (self) {
            self->store_.addApplicationShortcuts(urls);
        }
    });
    picker_->setParent(this, picker_->windowFlags());
    picker_->setAttribute(Qt::WA_DeleteOnClose);
    picker_->open();
}

void ApplicationShortcutsView::remove(const QUuid& id) {
    store_.setConfig(ConfigurationEdits::removingApplicationShortcut(store_.config(), id));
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
    const auto target = (found - entries.begin()) + offset;
    if (target < 0 || target >= static_cast<qsizetype>(entries.size())) {
        return;
    }
    store_.moveApplicationShortcut(id, entries[static_cast<std::size_t>(target)].id);
}

void ApplicationShortcutsView::drop(const QUuid& id, int destination) {
    const std::vector<ApplicationShortcut>& entries = store_.config().applicationShortcuts;
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [&id](const ApplicationShortcut& entry) { return entry.id == id; });
    if (found != entries.end()) {
        store_.moveApplicationShortcuts({found - entries.begin()}, destination);
    }
}

void ApplicationShortcutsView::recordingChanged(const QUuid& id, bool hyper, bool recording) {
    if (recording) {
        recordingEntry_ = id;
        recordingHyper_ = hyper;
        store_.setShortcutRecordingMode(hyper ? ShortcutRecordingMode::application
                                              : ShortcutRecordingMode::standard);
        return;
    }
    if (recordingEntry_ == id) {
        recordingEntry_.reset();
    }
    store_.setShortcutRecordingMode(ShortcutRecordingMode::none);
}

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
    refresh();
}

void ApplicationShortcutsView::setHoveredEntry(const std::optional<QUuid>& id) {
    hoveredEntry_ = id;
    for (ApplicationShortcutRow* row : std::as_const(rows_)) {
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
        ApplicationShortcutRow* row = rows_.take(entry.id);
        if (row == nullptr) {
            row = new ApplicationShortcutRow(*this, entry.id, list_);
        }
        rowsLayout_->removeWidget(row);
        rowsLayout_->insertWidget(position++, row);
        kept.insert(entry.id, row);
    }
    // A row may be gone in the middle of its own button's click.
    for (ApplicationShortcutRow* gone : std::as_const(rows_)) {
        rowsLayout_->removeWidget(gone);
        gone->hide();
        gone->deleteLater();
    }
    rows_ = kept;
    for (const ApplicationShortcut& entry : entries) {
        rows_.value(entry.id)->update(entry, store_);
    }

    header_->setVisible(hasEntries);
    addButton_->setEnabled(editable);
    emptyAddButton_->setEnabled(editable);
    noticeBox_->setVisible(needsPermission);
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

void ApplicationShortcutsView::applyColors() {
    const PageColors colors = PageColors::current();
    setTextColor(title_, UiEnvironment::shared().colors().primaryText);
    static_cast<PermissionBanner*>(permissionNotice_)->applyColors(colors);
    for (QLabel* label : headings_->findChildren<QLabel*>()) {
        setTextColor(label, colors.secondary);
    }
    setTextColor(badge_, colors.warning);
    emptyState_->findChild<SymbolIcon*>(QStringLiteral("emptySymbol"))->setColor(colors.emptySymbol);
    for (QLabel* label : emptyState_->findChildren<QLabel*>()) {
        setTextColor(label, label->objectName() == QStringLiteral("secondary")
                                ? colors.secondary
                                : UiEnvironment::shared().colors().primaryText);
    }
    for (QWidget* line : footer_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        setLineColor(line, colors.secondary);
    }
    setTextColor(dragNote_, colors.secondary);
    footer_->update();
}

} // namespace corvelle
