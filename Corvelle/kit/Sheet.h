#pragma once

#include "look/UiColors.h"

#include <QDialog>
#include <QSize>
#include <QString>

#include <functional>

namespace corvelle {

// A dialog sheet: window-modal, of a fixed size, painted on the window background in the sheet palette of
// the colour scheme in force. Return and Enter confirm, Esc cancels. Work that needs the sheet on screen
// starts when it is first shown, once, and stops as it closes; the sheet reports one outcome at most, and
// nothing once it is closed. Its presenter may refuse to let the user close it.
class Sheet : public QDialog {
    Q_OBJECT

public:
    Sheet(const QString& title, QSize size, QWidget* parent = nullptr);

    void done(int result) override;
    // Esc, the close button and reject() close the sheet only when `request` agrees; an outcome or done()
    // always closes it.
    void setDismissRequest(std::function<bool()> request);
    void reject() override;

protected:
    // Colours the sheet and follows the scheme from then on; the subclass calls it at the end of its
    // constructor, once its parts exist.
    void followColorScheme();
    // Reports the outcome through `report` and closes the sheet; only the first outcome is reported, and none
    // once the sheet closed.
    void finish(const std::function<void()>& report);
    // An outcome was reported, or the sheet closed.
    bool isFinished() const { return finished_; }

    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The sheet's own parts in the colours of the scheme; the palette is already the scheme's.
    virtual void applyColors(const UiColors& colors) = 0;
    // What Return and Enter do.
    virtual void confirm() = 0;
    // Called the first time the sheet is shown.
    virtual void start() {}
    // Called as the sheet closes, before it hides.
    virtual void stop() {}

    void recolor();

    std::function<bool()> dismissRequest_;
    bool started_ = false;
    bool finished_ = false;
};

} // namespace corvelle
