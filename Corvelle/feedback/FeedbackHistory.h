#pragma once

#include "kit/Binding.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QListWidget;
class QStackedWidget;

namespace corvelle {

class FeedbackDetail;
class FeedbackStore;
class SettingsActionButton;
class Workspace;

// The feedback window's second page: the store's tickets, newest first, and the detail of the one selected,
// or a word on what to do when none is. The selection is its owner's; a selected ticket that left the store
// shows nothing until another is chosen.
class FeedbackHistory : public QWidget {
    Q_OBJECT

public:
    // `onCompose` switches the window to the composer.
    FeedbackHistory(FeedbackStore& feedback, Workspace& workspace, Binding<std::optional<QString>> selection,
                    std::function<void()> onCompose, QWidget* parent = nullptr);
    ~FeedbackHistory() override;

    QListWidget* list() const { return list_; }
    FeedbackDetail* detail() const { return detail_; }
    // The pane shown without a selected ticket.
    QWidget* emptyState() const { return empty_; }
    QLabel* emptyText() const { return emptyText_; }
    SettingsActionButton* composeButton() const { return compose_; }

    // Shows what the store holds and the selection now.
    void refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* makeEmptyState();
    void refreshList();
    // Gives every row the height its text takes at the list's width.
    void fitRows();
    void applyColors();
    void chooseRow();

    FeedbackStore& feedback_;
    Binding<std::optional<QString>> selection_;
    std::function<void()> onCompose_;
    QListWidget* list_ = nullptr;
    // What the rows show, one entry a row, so that they are made again only when it changes.
    QStringList shownRows_;
    QStackedWidget* pane_ = nullptr;
    QWidget* empty_ = nullptr;
    QLabel* emptyText_ = nullptr;
    SettingsActionButton* compose_ = nullptr;
    FeedbackDetail* detail_ = nullptr;
};

} // namespace corvelle
