#pragma once

#include "guides/SuperKeyOnboardingModel.h"
#include "kit/Sheet.h"

class QLabel;
class QStackedWidget;
class QVBoxLayout;

namespace corvelle {

class SuperKeyGuideButton;

// The hyper-key guide as a sheet of 660 × 480: the introduction with the keycap on the left; on the right the
// authorization pane (the settings-list miniature, the notice that the program works without it, the privacy
// line, the help link and the waiting line) or the help pane with its five topics; the actions bar below.
// Return is the primary action, Esc leaves the help pane, else cancels.
class SuperKeyOnboardingView : public Sheet {
    Q_OBJECT

public:
    static constexpr QSize sheetSize{660, 480};

    SuperKeyOnboardingView(Store& store, bool reviewOnly, SuperKeyOnboardingModel::Actions actions,
                           SuperKeyOnboardingModel::System system, QWidget* parent = nullptr);
    ~SuperKeyOnboardingView() override;

    SuperKeyOnboardingModel& model() { return model_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void applyColors(const UiColors& colors) override;
    void confirm() override;
    void start() override;
    void stop() override;

    void refresh();
    void rebuildHelp();
    QWidget* makeIntroduction();
    QWidget* makeAuthorization();

    SuperKeyOnboardingModel model_;
    QWidget* introduction_ = nullptr;
    QStackedWidget* panes_ = nullptr;
    QWidget* authorization_ = nullptr;
    QWidget* help_ = nullptr;
    QLabel* introductionTitle_ = nullptr;
    QLabel* introductionBody_ = nullptr;
    QWidget* keycap_ = nullptr;
    QLabel* title_ = nullptr;
    QWidget* miniature_ = nullptr;
    QWidget* permissionSwitch_ = nullptr;
    QLabel* waiting_ = nullptr;
    QLabel* recheckResult_ = nullptr;
    QVBoxLayout* topics_ = nullptr;
    SuperKeyGuideButton* secondary_ = nullptr;
    SuperKeyGuideButton* primary_ = nullptr;
    bool helpBuilt_ = false;
};

} // namespace corvelle
