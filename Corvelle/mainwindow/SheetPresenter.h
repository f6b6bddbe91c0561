#pragma once

#include "mainwindow/MessageAlertPresenter.h"

#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

namespace corvelle {

// Shows over its owner, one at a time, what the owner's rules ask for: a window the rules make, or the
// store's message through the shared alert presenter. It follows the rules on the event loop's next turn
// after a change, takes down what the rules no longer want, and asks again once a window has closed.
template <typename Presentation> class SheetPresenter {
public:
    struct Rules {
        // What is to be on screen, given what is.
        std::function<std::optional<Presentation>(std::optional<Presentation>)> next;
        // The window for a presentation (for the alert, what the alert presenter gives, which shows itself);
        // none when there is nothing to show after all.
        std::function<QDialog*(Presentation)> make;
        std::function<void(Presentation)> shown = [](Presentation) {};
        std::function<void(Presentation)> closed = [](Presentation) {};
    };

    // `alert` is the presentation that stands for the store's message.
    SheetPresenter(QWidget& owner, MessageAlertPresenter& alerts, Presentation alert, Rules rules)
        : owner_(owner), alerts_(alerts), alert_(alert), rules_(std::move(rules)) {}
    SheetPresenter(const SheetPresenter&) = delete;
    SheetPresenter& operator=(const SheetPresenter&) = delete;

    ~SheetPresenter() {
        // A window left open closes without asking the owner for anything more.
        if (window_) {
            window_->disconnect(&owner_);
        }
    }

    std::optional<Presentation> presented() const { return presented_; }
    QDialog* presentedWindow() const { return window_; }

    // Follows the rules once the change that asked for it has run its course.
    void schedule() {
        if (pending_) {
            return;
        }
        pending_ = true;
        QTimer::singleShot(0, &owner_, [this] { follow(); });
    }

    // Takes the alert off the owner, the message left waiting: the owner leaves the screen.
    void withdrawAlert() {
        if (presented_ == alert_) {
            alerts_.withdraw(&owner_);
        }
    }

private:
    void follow() {
        pending_ = false;
        if (!owner_.isVisible()) {
            return;
        }
        const std::optional<Presentation> next = rules_.next(presented_);
        if (next == presented_) {
            return;
        }
        if (presented_) {
            // Its finishing asks for the next one.
            if (*presented_ == alert_) {
                alerts_.withdraw(&owner_);
            } else if (window_) {
                window_->done(QDialog::Rejected);
            }
            return;
        }
        QDialog* window = rules_.make(*next);
        if (window == nullptr) {
            return;
        }
        presented_ = next;
        window_ = window;
        const Presentation shown = *next;
        QObject::connect(window, &QDialog::finished, &owner_,
                         [this, window, shown] { finished(window, shown); });
        if (shown != alert_) {
            window->show();
        }
        rules_.shown(shown);
    }

    void finished(QDialog* window, Presentation presentation) {
        if (window != window_) {
            return;
        }
        presented_.reset();
        window_ = nullptr;
        if (presentation != alert_) {
            window->deleteLater();
        }
        rules_.closed(presentation);
        schedule();
    }

    QWidget& owner_;
    MessageAlertPresenter& alerts_;
    Presentation alert_;
    Rules rules_;
    std::optional<Presentation> presented_;
    QPointer<QDialog> window_;
    bool pending_ = false;
};

} // namespace corvelle
