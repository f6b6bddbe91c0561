#pragma once

#include <QWidget>

class QLabel;

namespace corvelle {

class SettingsActionButton;
class SettingsViewModel;
class SymbolIcon;

// The wheel page's footer: the status line, which says how the wheel is called right now, and the buttons
// for feedback, the appearance settings and the wheel's preview, on a faint plate under a hairline.
class SettingsFooter : public QWidget {
    Q_OBJECT

public:
    SettingsFooter(SettingsViewModel& model, QWidget* parent = nullptr);

    QLabel* statusLine() const { return statusLine_; }
    SettingsActionButton* feedbackButton() const { return feedback_; }
    SettingsActionButton* appearanceButton() const { return appearance_; }
    SettingsActionButton* previewButton() const { return preview_; }

    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SettingsViewModel& model_;
    SymbolIcon* keyboard_;
    QLabel* statusLine_;
    SettingsActionButton* feedback_;
    SettingsActionButton* appearance_;
    SettingsActionButton* preview_;
};

} // namespace corvelle
