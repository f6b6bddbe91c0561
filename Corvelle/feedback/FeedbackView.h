#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QStackedWidget;

namespace corvelle {

class ActivityIndicator;
class FeedbackComposer;
class FeedbackHistory;
class FeedbackStore;
class SettingsActionButton;
class SettingsSegmentedControl;
class SymbolIcon;
class Workspace;

// The feedback window's content over the one feedback store, which it observes and never owns: a header, the
// switch between writing feedback and the user's own tickets, the service's availability, the store's
// messages, and the page chosen. The page and the selected ticket are the view's own and last as long as it
// does, so the window, made once, reopens where the user left it. Screenshots of a ticket open in the
// desktop's application for them.
class FeedbackView : public QWidget {
    Q_OBJECT

public:
    enum Page { compose = 0, history = 1 };

    FeedbackView(FeedbackStore& feedback, Workspace& workspace, QWidget* parent = nullptr);
    ~FeedbackView() override;

    FeedbackStore& feedback() const { return feedback_; }
    int tab() const { return tab_; }
    const std::optional<QString>& selection() const { return selection_; }

    SettingsSegmentedControl* pageSwitch() const { return pageSwitch_; }
    QWidget* availabilityBanner() const { return availability_; }
    SymbolIcon* availabilitySymbol() const { return availabilitySymbol_; }
    QLabel* availabilityText() const { return availabilityText_; }
    // The progress line below the text while the check runs.
    QWidget* checkingLine() const { return checking_; }
    SettingsActionButton* availabilityButton() const { return availabilityButton_; }
    // The message banners shown now, top to bottom.
    QList<QWidget*> shownBanners() const;
    FeedbackComposer* composer() const { return composer_; }
    FeedbackHistory* historyPane() const { return history_; }

protected:
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* makeHeader();
    QWidget* makeAvailabilityBanner();
    void setTab(int tab);
    void showSubmitted(const QString& id);
    // Shows what the store publishes now.
    void refresh();
    void applyColors();

    FeedbackStore& feedback_;
    int tab_ = compose;
    std::optional<QString> selection_;

    SettingsSegmentedControl* pageSwitch_ = nullptr;
    QWidget* availability_ = nullptr;
    SymbolIcon* availabilitySymbol_ = nullptr;
    QLabel* availabilityText_ = nullptr;
    QWidget* checking_ = nullptr;
    ActivityIndicator* checkingProgress_ = nullptr;
    SettingsActionButton* availabilityButton_ = nullptr;
    // persistenceError, error and notice, in this order.
    QList<QWidget*> banners_;
    QStackedWidget* pages_ = nullptr;
    FeedbackComposer* composer_ = nullptr;
    FeedbackHistory* history_ = nullptr;
};

} // namespace corvelle
