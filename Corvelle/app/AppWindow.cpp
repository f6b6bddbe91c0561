/*
 * Builds a main window around one content widget and measures it by that widget instead of by the
 * whole window. The constructor ends in setContentSize, which relies on the style, the central
 * widget and the menu bar being in place by then. A resizable window is resized itself, while a
 * fixed one pins its content and lets the layout follow.
 */
#include "app/AppWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QMenuBar>
#include <QScreen>

namespace corvelle {

AppWindow::AppWindow(const QString& title, QWidget* content, QSize contentSize, Style style,
                     const QList<QMenu*>& menus, const QList<QAction*>& keyEquivalents, QWidget* parent)
    : QMainWindow(parent), style_(style) {
    // CustomizeWindowHint turns off the default title bar hints, so the minimise and maximise
    // buttons are requested only where the style asks for them.
    Qt::WindowFlags flags =
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    if (style.miniaturizable) {
        flags |= Qt::WindowMinimizeButtonHint;
    }
    if (style.resizable) {
        flags |= Qt::WindowMaximizeButtonHint;
    }
    setWindowFlags(flags);
    setWindowTitle(title);
    setAttribute(Qt::WA_DeleteOnClose, false);
    setCentralWidget(content);
    for (QMenu* menu : menus) {
        menuBar()->addMenu(menu);
    }
    addActions(keyEquivalents);
    auto* closeAction = new QAction(this);
    closeAction->setObjectName(QStringLiteral("closeWindow"));
    closeAction->setShortcuts(QKeySequence::Close);
    connect(closeAction, &QAction::triggered, this, &QWidget::close);
    addAction(closeAction);
    if (!style.resizable) {
        // The window follows its content's fixed size, menu bar included.
        layout()->setSizeConstraint(QLayout::SetFixedSize);
    }
    setContentSize(contentSize);
}

void AppWindow::setContentSize(QSize size) {
    if (style_.resizable) {
        // A menu bar that the desktop shows on its own (a global menu) takes no room in the window.
        const QWidget* bar = menuWidget();
        // With a bar 24 high, a content size of 780 by 710 gives a window of 780 by 734; without a
        // bar nothing is added.
        const int menuHeight = bar == nullptr || bar->isHidden() ? 0 : bar->sizeHint().height();
        resize(size.width(), size.height() + menuHeight);
    } else {
        content()->setFixedSize(size);
        adjustSize();
    }
}

void AppWindow::setMinimumContentSize(QSize size) {
    content()->setMinimumSize(size);
}

void AppWindow::center() {
    const QScreen* target = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!target) {
        return;
    }
    QRect frame(QPoint(), size());
    frame.moveCenter(target->availableGeometry().center());
    move(frame.topLeft());
}

void AppWindow::closeEvent(QCloseEvent* event) {
    // The window is still visible at this point, so a listener that looks for open windows has to
    // leave this one out.
    Q_EMIT willClose(this);
    QMainWindow::closeEvent(event);
}

} // namespace corvelle
