/*
 * Creates the program's windows on demand, brings them to the front and switches the activation
 * policy with them. Each show method dismisses the wheel, finds or builds its window and ends in
 * presentAppWindow, which makes the policy regular. Closing comes back through willClose to
 * windowWillClose, which returns the policy to accessory once no other window is open. The
 * settings, feedback and about windows are built once and reused, while the support window is
 * rebuilt after it has been closed.
 */
#include "app/AppWindows.h"

#include "ActivationPolicyRecorder.h"
#include "feedback/FeedbackStore.h"
#include "feedback/FeedbackView.h"
#include "guides/AboutView.h"
#include "support/SupportService.h"
#include "support/SupportView.h"

namespace corvelle {

namespace {

// A minimised window counts as open, so it keeps the policy regular; a null pointer counts as
// closed.
bool isOpen(const AppWindow* window) {
    return window && (window->isVisible() || window->isMinimized());
}

} // namespace

AppWindows::AppWindows(Hosts hosts, QObject* parent) : QObject(parent), hosts_(std::move(hosts)) {}

AppWindows::~AppWindows() {
    // showSupport releases this window from its unique pointer and gives it no parent, so it has
    // to be deleted by hand. Deleting null does nothing.
    delete supportWindow_;
}

std::unique_ptr<AppWindow> AppWindows::makeWindow(const QString& title, QWidget* content, QSize contentSize,
                                                  AppWindow::Style style, bool withMenuBar) {
    auto window = withMenuBar
                      ? std::make_unique<AppWindow>(title, content, contentSize, style, hosts_.mainMenu)
                      : std::make_unique<AppWindow>(title, content, contentSize, style, QList<QMenu*>(),
                                                    hosts_.keyEquivalents);
    connect(window.get(), &AppWindow::willClose, this, &AppWindows::windowWillClose);
    return window;
}

void AppWindows::presentSettings() {
    hosts_.dismissWheel();
    if (!settingsWindow_) {
        settingsWindow_ = makeWindow(QStringLiteral("Corvelle"), hosts_.makeSettingsView(), {800, 510},
                                     {.miniaturizable = true}, true);
        // Centred only on creation, so showing the window again does not move it from where the
        // user left it.
        settingsWindow_->center();
    }
    presentAppWindow(settingsWindow_.get());
}

void AppWindows::showFeedback() {
    hosts_.dismissWheel();
    if (!feedbackWindow_) {
        feedbackWindow_ = makeWindow(QStringLiteral("Corvelle · 反馈与建议"),
                                     new FeedbackView(hosts_.feedback, hosts_.workspace), {780, 710},
                                     {.miniaturizable = true, .resizable = true});
        feedbackWindow_->setMinimumContentSize({740, 670});
        feedbackWindow_->center();
    }
    presentAppWindow(feedbackWindow_.get());
    // Runs at every showing, not just the first, so the availability is asked for again each time.
    hosts_.feedback.checkAvailability();
}

// An open support window is only brought forward. A closed one is replaced, so the new view starts
// from the present reminder state.
void AppWindows::showSupport() {
    hosts_.dismissWheel();
    if (isOpen(supportWindow_)) {
        presentAppWindow(supportWindow_);
        return;
    }
    if (supportWindow_) {
        // Deletion waits for the event loop, so a handler of the old window that is still running
        // can finish first.
        supportWindow_->deleteLater();
    }
    // The view's callbacks reach the window it is in, not a later one.
    auto window = std::make_shared<QPointer<AppWindow>>();
    const QPointer<AppWindows> self(this);
    auto* view = new SupportView(
        hosts_.support,
        [window] {
            if (*window) {
                (*window)->close();
            }
        },
        [window, self] {
            // Closing first may drop the policy to accessory if this was the last open window;
            // showFeedback then sets it to regular again.
            if (*window) {
                (*window)->close();
            }
            if (self) {
                self->showFeedback();
            }
        },
        QStringLiteral("wechat"), hosts_.support.reminder().selfReportedSupportAt.has_value());
    supportWindow_ =
        makeWindow(QStringLiteral("Corvelle · 赞助"), view, {500, 740}, {.miniaturizable = true}).release();
    *window = supportWindow_;
    supportWindow_->center();
    presentAppWindow(supportWindow_);
}

void AppWindows::showAbout() {
    hosts_.dismissWheel();
    if (!aboutWindow_) {
        // The view must exist before its window can be made, so its callback shares a pointer that
        // is empty now and filled in below.
        auto window = std::make_shared<QPointer<AppWindow>>();
        const QPointer<AppWindows> self(this);
        auto* view = new AboutView(
            BundleInfo::main(), hosts_.workspace,
            [window] {
                if (*window) {
                    (*window)->close();
                }
            },
            [self] {
                if (self) {
                    self->showFeedback();
                }
            });
        aboutWindow_ =
            makeWindow(QStringLiteral("关于 Corvelle"), view, {380, 430}, {.miniaturizable = false});
        *window = aboutWindow_.get();
        // 380 by 430 stands only if the view has no valid size hint. The resize comes before
        // centring, which uses the final size.
        if (const QSize fitting = view->sizeHint(); fitting.isValid()) {
            aboutWindow_->setContentSize(fitting);
        }
        aboutWindow_->center();
    }
    presentAppWindow(aboutWindow_.get());
}

void AppWindows::presentAppWindow(AppWindow* window) {
    if (hosts_.activation.policy() != ActivationPolicy::regular) {
        hosts_.activation.setPolicy(ActivationPolicy::regular);
    }
    if (window->isMinimized()) {
        window->showNormal();
    } else {
        window->show();
    }
    window->raise();
    window->activateWindow();
}

// Closing any window saves the feedback. With settings and feedback both open, closing settings
// finds feedback still open and returns early; closing feedback next finds none and sets the
// policy to accessory.
void AppWindows::windowWillClose(AppWindow* window) {
    hosts_.feedback.save();
    for (const AppWindow* other :
         {settingsWindow_.get(), feedbackWindow_.get(), supportWindow_.data(), aboutWindow_.get()}) {
        // The closing window is still visible when this runs, so without the first test it would
        // count itself and the policy would stay regular.
        if (other != window && isOpen(other)) {
            return;
        }
    }
    if (hosts_.activation.policy() != ActivationPolicy::accessory) {
        hosts_.activation.setPolicy(ActivationPolicy::accessory);
    }
}

} // namespace corvelle
