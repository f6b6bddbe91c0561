#pragma once

#include "kit/OpenPanel.h"
#include "kit/Sheet.h"
#include "settings/LaunchItem.h"
#include "settings/LaunchItemPickerDraft.h"
#include "wheel/Direction.h"

#include <functional>
#include <memory>
#include <optional>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace corvelle {

class ActivityIndicator;
class ApplicationPickerList;
class ApplicationPickerModel;
class FittedText;
class SettingsActionButton;
class SettingsSegmentedControl;
class Store;
class SymbolIcon;

// The sheet that decides what one wheel direction opens: an application from the suggestions or browsed for,
// a folder, or a web page. Choices stay in the draft until a save hands the new entry to `onSave`; removing
// calls `onRemove`. At most one of the two is called, once, and the sheet closes right after; cancelling
// calls neither.
class LaunchItemPickerView : public Sheet {
    Q_OBJECT

public:
    using OnSave = std::function<void(const LaunchItem&)>;
    using OnRemove = std::function<void()>;

    LaunchItemPickerView(Store& store, Direction direction, std::optional<LaunchItem> item, OnSave onSave,
                         OnRemove onRemove, std::shared_ptr<OpenPanel> openPanel = OpenPanel::fileDialog(),
                         QWidget* parent = nullptr);
    ~LaunchItemPickerView() override;

    const LaunchItemPickerDraft& draft() const { return draft_; }
    bool attemptedWebsiteSave() const { return attemptedWebsiteSave_; }
    // The address line shows the error instead of the hint.
    bool websiteAddressIsInvalid() const;
    ApplicationPickerModel& applications() const { return *applications_; }

private:
    void applyColors(const UiColors& colors) override;
    void confirm() override;
    void start() override;
    void stop() override;

    QWidget* makeApplicationPage(Store& store);
    QWidget* makeFolderPage();
    QWidget* makeWebsitePage();

    void save();
    void remove();
    void browseApplication();
    void browseFolder();
    void setKind(LaunchItem::Kind kind);
    void refresh();

    Store& store_;
    std::optional<LaunchItem> item_;
    OnSave onSave_;
    OnRemove onRemove_;
    std::shared_ptr<OpenPanel> openPanel_;
    LaunchItemPickerDraft draft_;
    bool attemptedWebsiteSave_ = false;
    ApplicationPickerModel* applications_;

    FittedText* title_ = nullptr;
    ActivityIndicator* progress_ = nullptr;
    SettingsSegmentedControl* kindSwitch_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    ApplicationPickerList* list_ = nullptr;
    SymbolIcon* folderSymbol_ = nullptr;
    FittedText* folderName_ = nullptr;
    FittedText* folderTarget_ = nullptr;
    SettingsActionButton* folderButton_ = nullptr;
    QLineEdit* address_ = nullptr;
    QLabel* addressHint_ = nullptr;
    QLineEdit* websiteName_ = nullptr;
    QFrame* divider_ = nullptr;
    QPushButton* remove_ = nullptr;
    SettingsActionButton* cancel_ = nullptr;
    SettingsActionButton* save_ = nullptr;
};

} // namespace corvelle
