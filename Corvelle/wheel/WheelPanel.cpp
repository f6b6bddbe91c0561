/*
 * Ties a native window to a keyboard grab made for it. Showing sets the modal relation, shows and
 * raises the window, then acquires the grab; hiding releases the grab first. Escape and a lost
 * grab both end in `cancelOperation`, which only runs the owner's callback and does not itself
 * hide the panel.
 */
#include "wheel/WheelPanel.h"

#include "ScreenCoordinates.h"
#include "keys/KeyCode.h"
#include "keys/KeyCodeTable.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QWindow>

namespace corvelle {

WheelPanel::WheelPanel(const KeyboardGrab::Factory& keyboardGrab, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowDoesNotAcceptFocus | Qt::X11BypassWindowManagerHint) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_X11DoNotAcceptFocus);
    setFocusPolicy(Qt::NoFocus);
    // Forces the native window into being now: `windowHandle()` is null until then, and the grab
    // needs it. The attributes above come first so that the window is created with them.
    winId();
    keyboardGrab_ = keyboardGrab(*windowHandle());
    // Losing the keyboard is losing key status, which cancels like Escape.
    connect(keyboardGrab_.get(), &KeyboardGrab::lost, this, &WheelPanel::cancelOperation);
}

WheelPanel::~WheelPanel() = default;

void WheelPanel::setFrame(const QRectF& frame) {
    frame_ = frame;
    setGeometry(ScreenCoordinates::toLogical(frame).toAlignedRect());
}

void WheelPanel::setHasShadow(bool hasShadow) {
    if (hasShadow_ != hasShadow) {
        hasShadow_ = hasShadow;
        update();
    }
}

void WheelPanel::setContentView(QWidget* view) {
    contentView_ = view;
    // `setParent` hides a widget, so a newly adopted view has to be shown again.
    if (view->parentWidget() != this) {
        view->setParent(this);
        view->show();
    }
    centreContent();
}

void WheelPanel::setBackground(const QImage& background) {
    background_ = background;
    update();
}

void WheelPanel::centreContent() {
    if (contentView_ != nullptr) {
        // A view larger than the panel gets a negative offset: 400 wide in a panel of 300 sits at
        // -50, losing 50 on both sides.
        contentView_->move((width() - contentView_->width()) / 2, (height() - contentView_->height()) / 2);
    }
}

void WheelPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    centreContent();
}

void WheelPanel::paintEvent(QPaintEvent*) {
    if (background_.isNull()) {
        return;
    }
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QRectF(rect()), background_);
}

void WheelPanel::makeKeyAndOrderFront() {
    // A window that a modal window counts as its own is not blocked by it.
    windowHandle()->setTransientParent(worksWhenModal_ ? QGuiApplication::modalWindow() : nullptr);
    show();
    raise();
    keyboardGrab_->acquire();
}

void WheelPanel::orderOut() {
    keyboardGrab_->release();
    hide();
}

void WheelPanel::cancelOperation() {
    // The local copy keeps the callable alive if the callback replaces `onCancel_` while it runs.
    if (const std::function<void()> onCancel = onCancel_) {
        onCancel();
    }
}

void WheelPanel::keyPressEvent(QKeyEvent* event) {
    if (KeyCodeTable::macKeyCode(event->nativeScanCode()) == KeyCode::escape) {
        cancelOperation();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace corvelle
