#pragma once

#include "KeyboardLayout.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QUuid>
#include <QWidget>

#include <optional>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace corvelle {

class AccessibilityTrust;
class ApplicationPickerView;
class ApplicationShortcutRow;
class SettingsActionButton;
class Store;
struct ApplicationShortcut;

// The list of per-application shortcuts: each entry's hyper chord and ordinary chord recorded or cleared in
// two independent columns, entries added through the application picker, reordered by dragging or by the
// rows' accessibility actions, and removed. It owns no data: everything goes through the store, and the
// conflict messages come back through it.
class ApplicationShortcutsView : public QWidget {
    Q_OBJECT

public:
    static constexpr int hyperColumnWidth = 194;
    static constexpr int ordinaryColumnWidth = 222;

    // The recorders read their keys in the layout that the source gives when a recording starts.
    ApplicationShortcutsView(Store& store, AccessibilityTrust& trust, KeyboardLayout::Source keyboardLayout,
                             QWidget* parent = nullptr);
    ~ApplicationShortcutsView() override;

    bool hyperKeyIsActive() const;
    bool hyperKeyNeedsPermission() const;
    // The footer's note on the hyper key; none while it runs.
    std::optional<QString> hyperKeyNotice() const;

    // The row of an entry, when the entry is listed.
    QWidget* row(const QUuid& id) const;
    // Where rows are dropped.
    QWidget* list() const;
    // The application picker while its sheet is shown.
    ApplicationPickerView* picker() const { return picker_; }

    // The MIME type of a dragged row; its data is the entry's identifier.
    static QString rowMimeType() { return QStringLiteral("application/x-corvelle-application-shortcut"); }

public Q_SLOTS:
    void refresh();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    friend class ApplicationShortcutRow;
    friend class ApplicationShortcutList;

    bool canEdit() const;
    void readPermission();
    void showApplicationPicker();
    void remove(const QUuid& id);
    void move(const QUuid& id, int offset);
    void drop(const QUuid& id, int destination);
    void recordingChanged(const QUuid& id, bool hyper, bool recording);
    void recorded(const QUuid& id, bool hyper, const std::optional<QString>& issue);
    void cleared(const QUuid& id, bool hyper);
    void setHoveredEntry(const std::optional<QUuid>& id);
    void endRecordingMode();
    void applyColors();

    Store& store_;
    AccessibilityTrust& trust_;
    KeyboardLayout::Source keyboardLayout_;
    QHash<QUuid, QString> editingIssues_;
    QHash<QUuid, QString> hyperEditingIssues_;
    std::optional<QUuid> hoveredEntry_;
    std::optional<QUuid> recordingEntry_;
    bool recordingHyper_ = false;
    bool permissionGranted_;
    QPointer<ApplicationPickerView> picker_;

    QWidget* header_;
    QLabel* title_;
    SettingsActionButton* addButton_;
    QWidget* noticeBox_;
    QWidget* permissionNotice_;
    QWidget* headings_;
    QWidget* badge_;
    QScrollArea* scroll_;
    QWidget* list_;
    QVBoxLayout* rowsLayout_;
    QHash<QUuid, ApplicationShortcutRow*> rows_;
    QWidget* emptyState_;
    SettingsActionButton* emptyAddButton_;
    QWidget* footer_;
    QLabel* dragNote_;
    QWidget* noticeRow_;
    QLabel* notice_;
};

} // namespace corvelle
