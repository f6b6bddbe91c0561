/*
 * Keeps one alert in step with the store's message. present() opens it, follow() updates its text
 * or takes it down when the message changes, and each way of closing ends in closed().
 * withdrawing_ tells closed() whether the message is to be kept or cleared.
 */
#include "mainwindow/MessageAlertPresenter.h"

#include "kit/NoticeSheet.h"
#include "store/Store.h"

#include <memory>

namespace corvelle {

MessageAlertPresenter::MessageAlertPresenter(Store& store, QObject* parent) : QObject(parent), store_(store) {
    connect(&store_, &Store::messageChanged, this, &MessageAlertPresenter::follow);
}

MessageAlertPresenter::~MessageAlertPresenter() {
    // Marks the teardown as a withdrawal, so it never clears the store's message.
    withdrawing_ = true;
    delete alert_;
}

NoticeSheet* MessageAlertPresenter::present(QWidget* host) {
    if (alert_ || !store_.message()) {
        return nullptr;
    }
    // The button's action is built before the sheet exists, so it gets a shared slot that is
    // filled in afterwards. The QPointer inside turns null with the sheet.
    auto self = std::make_shared<QPointer<NoticeSheet>>();
    alert_ = new NoticeSheet(QStringLiteral("Corvelle 提示"), *store_.message(),
                             {{QStringLiteral("知道了"),
                               [self] {
                                   if (*self) {
                                       (*self)->accept();
                                   }
                               }}},
                             host->window());
    *self = alert_;
    connect(alert_, &QDialog::finished, this, &MessageAlertPresenter::closed);
    alert_->show();
    return alert_;
}

void MessageAlertPresenter::withdraw(QWidget* host) {
    if (!alert_ || alert_->parentWidget() != host->window()) {
        return;
    }
    // done() emits finished, which runs closed() before the flag drops again.
    withdrawing_ = true;
    alert_->done(QDialog::Rejected);
    withdrawing_ = false;
}

void MessageAlertPresenter::follow() {
    if (!alert_) {
        return;
    }
    if (const std::optional<QString>& message = store_.message()) {
        alert_->setText(*message);
    } else {
        withdraw(alert_->parentWidget());
    }
}

void MessageAlertPresenter::closed() {
    NoticeSheet* alert = alert_;
    // Cleared before setMessage(), so the change that it signals finds no alert in follow().
    alert_ = nullptr;
    alert->deleteLater();
    if (!withdrawing_ && store_.message()) {
        store_.setMessage(std::nullopt);
    }
}

} // namespace corvelle
