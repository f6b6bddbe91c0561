#pragma once

#include "kit/OpenPanel.h"
#include "kit/Sheet.h"
#include "settings/LaunchItem.h"

#include <QList>
#include <QUrl>

#include <functional>
#include <memory>

class QLabel;

namespace corvelle {

class ActivityIndicator;
class ApplicationPickerList;
class ApplicationPickerModel;
class SettingsActionButton;
class Store;

// The sheet that picks installed applications: several ticked and confirmed with the add button, or one that
// closes the sheet at once; others can be browsed for. The choice goes to `onChoose`, at most once and just
// before the sheet closes; cancelling calls nothing. The list starts loading when the sheet is first shown
// and is dropped when it closes.
class ApplicationPickerView : public Sheet {
    Q_OBJECT

public:
    using OnChoose = std::function<void(const QList<QUrl>&)>;

    ApplicationPickerView(Store& store, bool allowsMultipleSelection, QList<LaunchItem> excludedApplications,
                          OnChoose onChoose, std::shared_ptr<OpenPanel> openPanel = OpenPanel::fileDialog(),
                          QWidget* parent = nullptr);
    ~ApplicationPickerView() override;

    ApplicationPickerModel& model() const { return *model_; }
    ApplicationPickerList& list() const { return *list_; }

private:
    void applyColors(const UiColors& colors) override;
    void confirm() override;
    void start() override;
    void stop() override;

    void select(const LaunchItem& item);
    void browse();
    void choose(const QList<QUrl>& urls);
    void refresh();

    bool allowsMultipleSelection_;
    QList<LaunchItem> excludedApplications_;
    OnChoose onChoose_;
    std::shared_ptr<OpenPanel> openPanel_;
    ApplicationPickerModel* model_;
    ApplicationPickerList* list_;
    QLabel* title_;
    QLabel* explanation_;
    ActivityIndicator* progress_;
    SettingsActionButton* browse_;
    SettingsActionButton* cancel_;
    SettingsActionButton* add_ = nullptr;
};

} // namespace corvelle
