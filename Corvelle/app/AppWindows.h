#pragma once

#include "app/AppWindow.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class QAction;
class QMenu;

namespace corvelle {

class ActivationPolicyRecorder;
class FeedbackStore;
class SupportService;
class Workspace;

// The program's four windows: main, feedback, support and about. Each is made on first use and then kept
// (closing only hides it), except the support window, which is built anew unless it is still open. While any
// of them is open the program is a regular application; when the last one closes it goes back to the status
// area alone.
class AppWindows : public QObject {
    Q_OBJECT

public:
    struct Hosts {
        // Makes the main window's view, once.
        std::function<QWidget*()> makeSettingsView;
        FeedbackStore& feedback;
        // Opens a ticket's screenshots and the about window's e-mail link.
        Workspace& workspace;
        SupportService& support;
        // Closes a shown wheel; every way of showing a window calls it first.
        std::function<void()> dismissWheel;
        ActivationPolicyRecorder& activation;
        // The main menu, in the main window's menu bar.
        QList<QMenu*> mainMenu;
        // The main menu's actions that the other windows keep without its bar.
        QList<QAction*> keyEquivalents;
    };

    explicit AppWindows(Hosts hosts, QObject* parent = nullptr);
    ~AppWindows() override;

    // The main window; the caller waits for the first-start setup first.
    void presentSettings();
    // Also asks the feedback service whether it is available, every time.
    void showFeedback();
    void showSupport();
    void showAbout();

    AppWindow* settingsWindow() const { return settingsWindow_.get(); }
    AppWindow* feedbackWindow() const { return feedbackWindow_.get(); }
    AppWindow* supportWindow() const { return supportWindow_; }
    AppWindow* aboutWindow() const { return aboutWindow_.get(); }

private:
    std::unique_ptr<AppWindow> makeWindow(const QString& title, QWidget* content, QSize contentSize,
                                          AppWindow::Style style, bool withMenuBar = false);
    void presentAppWindow(AppWindow* window);
    void windowWillClose(AppWindow* window);

    Hosts hosts_;
    std::unique_ptr<AppWindow> settingsWindow_;
    std::unique_ptr<AppWindow> feedbackWindow_;
    // Replaced windows are deleted once their events are done.
    QPointer<AppWindow> supportWindow_;
    std::unique_ptr<AppWindow> aboutWindow_;
};

} // namespace corvelle
