#pragma once

#include "keys/ShortcutRecorder.h"

#include <QPoint>
#include <QUuid>
#include <QWidget>

#include <optional>

class QLabel;

namespace corvelle {

class ApplicationShortcutsView;
class SettingsActionButton;
class Store;
class SymbolIcon;
struct ApplicationShortcut;

// One entry of the application shortcuts page: handle, icon, name, the two chord columns and the remove
// button, with the recording hint and the columns' messages below. It is dragged to reorder, and its
// accessibility actions "上移" and "下移" move it by one; every change goes through the page.
class ApplicationShortcutRow : public QWidget {
public:
    ApplicationShortcutRow(ApplicationShortcutsView& view, const QUuid& id, QWidget* parent);
    ~ApplicationShortcutRow() override;

    const QUuid& id() const { return id_; }
    ShortcutRecorder::RecorderButton* hyperRecorder() const { return hyperColumn_.recorder; }

    void update(const ApplicationShortcut& entry, Store& store);
    void moveBy(int offset);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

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

} // namespace corvelle
