#pragma once

#include "settings/LaunchItem.h"
#include "store/LaunchItemIcon.h"

#include <QAbstractButton>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QScrollArea;

namespace corvelle {

class ApplicationPickerModel;
class Store;

// One application of the list: its icon, name and path, and a mark that shows whether it is ticked. The
// whole row is one button.
class ApplicationPickerRow : public QAbstractButton {
    Q_OBJECT
    // The symbol of the mark; empty when none is drawn.
    Q_PROPERTY(QString symbolName READ symbolName)

public:
    ApplicationPickerRow(const LaunchItem& item, QWidget* parent = nullptr);

    const LaunchItem& item() const { return item_; }
    bool isSelected() const { return selected_; }
    void setMarks(bool selected, bool allowsMultipleSelection);
    void setApplicationIcon(const LaunchItemIcon& icon);
    QString symbolName() const;

    static int rowHeight();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    LaunchItem item_;
    LaunchItemIcon icon_;
    bool selected_ = false;
    bool allowsMultipleSelection_ = false;
};

// The search field over the scrolling list of applications. The rows are those of `includedApplications`
// that the suggestions lack, then the model's visible applications; they are built as they scroll into view.
class ApplicationPickerList : public QWidget {
    Q_OBJECT

public:
    using OnSelect = std::function<void(const LaunchItem&)>;

    ApplicationPickerList(Store& store, ApplicationPickerModel& model, QSet<QString> selectedTargets,
                          bool allowsMultipleSelection, QList<LaunchItem> includedApplications,
                          OnSelect onSelect, QWidget* parent = nullptr);

    void setSelectedTargets(const QSet<QString>& targets);
    void setIncludedApplications(const QList<LaunchItem>& applications);

    // The listed items, in order.
    QList<LaunchItem> visibleApplications() const;
    QLineEdit* searchField() const { return search_; }
    // The row of a target once it has been built.
    ApplicationPickerRow* row(const QString& target) const;
    // The text shown instead of rows; empty while rows are listed.
    QString message() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    void placeRows();
    void applyColors();

    Store& store_;
    QPointer<ApplicationPickerModel> model_;
    QSet<QString> selectedTargets_;
    bool allowsMultipleSelection_;
    QList<LaunchItem> includedApplications_;
    OnSelect onSelect_;

    QLineEdit* search_;
    QScrollArea* scroll_;
    QWidget* canvas_;
    QLabel* message_;
    QList<LaunchItem> listed_;
    QHash<QString, ApplicationPickerRow*> rows_;
};

} // namespace corvelle
