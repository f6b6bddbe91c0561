#pragma once

#include "KeyboardLayout.h"
#include "guides/FirstRunModel.h"
#include "kit/Sheet.h"

#include <QList>

#include <optional>

class QLabel;
class QScrollArea;

namespace corvelle {

class SetupButton;
class Store;
struct Platform;
namespace firstrun {
class LinkButton;
}

// One row of the guide's step list: the step's badge (its number, or a checkmark once passed; the accent
// fill on the current step) and its title.
class FirstRunStepRow : public QWidget {
    Q_OBJECT

public:
    FirstRunStepRow(FirstRunStep step, QWidget* parent = nullptr);

    FirstRunStep step() const { return step_; }
    void setCurrent(FirstRunStep current);
    // The badge's rectangle in the row.
    static QRectF badgeRect();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    FirstRunStep step_;
    FirstRunStep current_ = FirstRunStep::style;
    QLabel* title_;
};

// The three-step first-run guide over the main window, 760 by 548: the step list with the recommended
// settings at the left; the heading, the current step's page, the store's message and the buttons at the
// right. As the review of the settings in force it walks the same pages, saves nothing and only closes.
// Outside review it cannot be closed by the user; the store hides it once the guide is finished.
class FirstRunSetupView : public Sheet {
    Q_OBJECT

public:
    static constexpr QSize sheetSize{760, 548};

    // The platform gives the trust, the workspace and the keyboard layout; they and the store outlive the
    // sheet.
    FirstRunSetupView(Store& store, Platform& platform, bool reviewOnly, FirstRunModel::Actions actions,
                      QWidget* parent = nullptr);
    ~FirstRunSetupView() override;

    FirstRunModel& model() { return model_; }
    const QList<FirstRunStepRow*>& stepRows() const { return stepRows_; }
    QLabel* stepLabel() const { return stepLabel_; }
    QLabel* pageTitle() const { return pageTitle_; }
    QLabel* pageSubtitle() const { return pageSubtitle_; }
    // The page of the current step; replaced when the step changes.
    QWidget* page() const { return page_; }
    firstrun::LinkButton* recommendedButton() const { return recommended_; }
    QLabel* errorLabel() const { return error_; }
    firstrun::LinkButton* errorButton() const { return errorButton_; }
    SetupButton* backButton() const { return back_; }
    SetupButton* closeButton() const { return close_; }
    SetupButton* ordinaryButton() const { return ordinary_; }
    SetupButton* primaryButton() const { return primary_; }

private:
    void applyColors(const UiColors& colors) override;
    void confirm() override;
    void start() override;
    void stop() override;

    QWidget* makeSidebar();
    QWidget* makeMainColumn();
    void showPage();
    void refresh();

    Platform& platform_;
    FirstRunModel model_;
    QList<FirstRunStepRow*> stepRows_;
    QList<QLabel*> primaryTexts_;
    QList<QLabel*> secondaryTexts_;
    QWidget* rule_;
    QLabel* stepLabel_;
    QLabel* pageTitle_;
    QLabel* pageSubtitle_;
    QScrollArea* scroll_;
    QWidget* page_ = nullptr;
    std::optional<FirstRunStep> shownStep_;
    firstrun::LinkButton* recommended_ = nullptr;
    QWidget* errorLines_;
    QLabel* error_;
    firstrun::LinkButton* errorButton_;
    SetupButton* back_;
    SetupButton* close_ = nullptr;
    SetupButton* ordinary_ = nullptr;
    SetupButton* primary_;
};

} // namespace corvelle
