#pragma once

#include "KeyboardGrab.h"

#include <QImage>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <memory>

namespace corvelle {

// The borderless, transparent window the wheel is shown in. It floats above every window and outside the
// window manager's workspaces, never takes the focus from the application in front, and holds the keyboard
// while it is shown, so that arrows and Escape reach the program. Losing the keyboard counts as losing key
// status. Main thread only.
class WheelPanel final : public QWidget {
    Q_OBJECT

public:
    explicit WheelPanel(const KeyboardGrab::Factory& keyboardGrab, QWidget* parent = nullptr);
    ~WheelPanel() override;

    // Called on Escape and when the panel loses the keyboard.
    void setOnCancel(std::function<void()> onCancel) { onCancel_ = std::move(onCancel); }

    // In the program's screen coordinates (points, y up).
    QRectF frame() const { return frame_; }
    void setFrame(const QRectF& frame);

    bool hasShadow() const { return hasShadow_; }
    void setHasShadow(bool hasShadow);

    // The view the panel shows, kept centred in it: a panel smaller than its view, on a small screen, shows
    // the view's middle.
    QWidget* contentView() const { return contentView_; }
    void setContentView(QWidget* view);

    // What the screen showed under the panel before it appeared, painted as the panel's background where
    // nothing can show through it; a null image paints nothing.
    const QImage& background() const { return background_; }
    void setBackground(const QImage& background);

    // Whether the panel takes input while a modal window of the program is open.
    bool worksWhenModal() const { return worksWhenModal_; }
    void setWorksWhenModal(bool worksWhenModal) { worksWhenModal_ = worksWhenModal; }

    // Shows the panel in front of every window and takes the keyboard.
    void makeKeyAndOrderFront();
    void orderOut();

    void cancelOperation();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void centreContent();

    std::function<void()> onCancel_;
    QWidget* contentView_ = nullptr;
    QImage background_;
    QRectF frame_;
    bool hasShadow_ = true;
    bool worksWhenModal_ = false;
    std::unique_ptr<KeyboardGrab> keyboardGrab_;
};

} // namespace corvelle
