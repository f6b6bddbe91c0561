#pragma once

#include <QList>
#include <QMainWindow>
#include <QSize>
#include <QString>

class QAction;
class QMenu;

namespace corvelle {

// One of the program's ordinary top-level windows hosting one view. Closing only hides it; the owner hears of
// it through willClose before it hides.
class AppWindow : public QMainWindow {
    Q_OBJECT

public:
    struct Style {
        bool miniaturizable = true;
        bool resizable = false;
    };

    // The content size is the view's size, the menu bar not counted. A window with menus shows them in its
    // menu bar; the key equivalents are actions whose shortcuts work in the window without a bar. Every
    // window closes with the desktop's close key.
    AppWindow(const QString& title, QWidget* content, QSize contentSize, Style style,
              const QList<QMenu*>& menus, const QList<QAction*>& keyEquivalents = {},
              QWidget* parent = nullptr);

    QWidget* content() const { return centralWidget(); }
    QSize contentSize() const { return content()->size(); }
    void setContentSize(QSize size);
    // Only for a resizable window.
    void setMinimumContentSize(QSize size);
    bool isResizable() const { return style_.resizable; }

    // Puts the window in the middle of the available area of the screen it is on.
    void center();

Q_SIGNALS:
    void willClose(corvelle::AppWindow* window);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    Style style_;
};

} // namespace corvelle
