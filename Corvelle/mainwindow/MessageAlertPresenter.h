#pragma once

#include "kit/NoticeSheet.h"

#include <QObject>
#include <QPointer>

class QWidget;

namespace corvelle {

class Store;

// The one presenter of the store's message: an alert titled "Corvelle 提示" with the message and the button
// "知道了". Every window that shows the message asks this presenter, so a message is on screen once at most;
// closing the alert in any way clears the message.
class MessageAlertPresenter : public QObject {
    Q_OBJECT

public:
    explicit MessageAlertPresenter(Store& store, QObject* parent = nullptr);
    ~MessageAlertPresenter() override;

    // Shows the message as a sheet of `host`'s window. None when there is no message, or when the alert is up
    // already, on this window or another.
    NoticeSheet* present(QWidget* host);
    // Takes the alert off `host`'s window without clearing the message, which then waits; the host's rules
    // hold it back again.
    void withdraw(QWidget* host);
    // The alert on screen.
    NoticeSheet* alert() const { return alert_; }

private:
    void follow();
    void closed();

    Store& store_;
    QPointer<NoticeSheet> alert_;
    bool withdrawing_ = false;
};

} // namespace corvelle
