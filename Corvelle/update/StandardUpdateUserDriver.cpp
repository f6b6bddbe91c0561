/*
 * Shows each stage of an update as a dialog, at most one at a time. Every stage builds its dialog
 * and hands it to present(), which replaces the one before and keeps the callback for the user's
 * answer. A dialog closed by the user gives that answer; one closed by the driver through
 * closeWindow() stays silent. A found update is also held in waiting_ until it is answered or
 * dismissed, so it can be announced first and shown later.
 */
#include "update/StandardUpdateUserDriver.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvelle {

namespace {

QLabel* plainLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // Versions and error messages come from outside this class, so markup in them is shown as
    // typed: a text with <b> displays those characters.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAccessibleName(text);
    return label;
}

QPushButton* button(const QString& title, QWidget* parent) {
    auto* made = new QPushButton(title, parent);
    made->setAccessibleName(title);
    // Push buttons in a QDialog are auto-default, so a focused one would take Enter over from the
    // button marked as default.
    made->setAutoDefault(false);
    return made;
}

QDialog* dialog(const QString& title) {
    // Has no parent, so nothing deletes it by itself; it must go to present(), after which the
    // driver disposes of it.
    auto* made = new QDialog;
    made->setWindowTitle(title);
    made->setMinimumWidth(420);
    return made;
}

} // namespace

StandardUpdateUserDriver::StandardUpdateUserDriver(QString runningVersion,
                                                   StandardUserDriverDelegate* delegate)
    : runningVersion_(std::move(runningVersion)), delegate_(delegate) {}

StandardUpdateUserDriver::~StandardUpdateUserDriver() {
    // Takes an open dialog down with the driver; no reply is given for it.
    closeWindow();
}

void StandardUpdateUserDriver::showUpdateFound(const UpdateFeedItem& item, const UserUpdateState& state,
                                               std::function<void(UpdateChoice)> reply) {
    // Stored before the delegate is asked, because in the quiet case below nothing is shown and
    // showUpdateInFocus() later needs the item and the reply. That case needs a scheduled check
    // and a delegate that both supports gentle reminders and declines to have the driver show this
    // update. A check the user started is presented at once.
    waiting_ = Waiting{item, state, std::move(reply)};
    if (!state.userInitiated && delegate_ && delegate_->supportsGentleScheduledUpdateReminders() &&
        !delegate_->shouldHandleShowingScheduledUpdate(item, false)) {
        delegate_->willHandleShowingUpdate(false, item, state);
        return;
    }
    if (delegate_) {
        delegate_->willHandleShowingUpdate(true, item, state);
    }
    presentFound();
}

void StandardUpdateUserDriver::showUpdateInFocus() {
    if (!waiting_) {
        if (window_) {
            window_->raise();
            window_->activateWindow();
        }
        return;
    }
    // A copy, so the delegate below gets a valid item even if waiting_ is cleared in the meantime.
    const UpdateFeedItem item = waiting_->item;
    // No window means the update was only announced so far, so its dialog is built now; otherwise
    // the open one comes to the front.
    if (!window_) {
        presentFound();
    } else {
        window_->raise();
        window_->activateWindow();
    }
    if (delegate_) {
        delegate_->didReceiveUserAttentionForUpdate(item);
    }
}

void StandardUpdateUserDriver::presentFound() {
    // Needs waiting_ to be set; both callers see to that.
    const Waiting& waiting = *waiting_;
    QDialog* found = dialog(QStringLiteral("软件更新"));
    auto* layout = new QVBoxLayout(found);
    auto* heading = plainLabel(
        QStringLiteral("Corvelle ") + waiting.item.displayVersion + QStringLiteral(" 已可更新"), found);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    layout->addWidget(heading);
    layout->addWidget(plainLabel(QStringLiteral("你现在使用的是 ") + runningVersion_ +
                                     QStringLiteral("。下载后会先校验发布者的签名，再交给系统的软件安装器。"),
                                 found));
    // Notes of nothing but spaces or line breaks count as none, and the box is left out.
    if (waiting.item.releaseNotes && !waiting.item.releaseNotes->trimmed().isEmpty()) {
        auto* notes = new QPlainTextEdit(waiting.item.releaseNotes->trimmed(), found);
        notes->setReadOnly(true);
        notes->setAccessibleName(QStringLiteral("更新说明"));
        notes->setMinimumHeight(140);
        layout->addWidget(notes);
    }
    auto* row = new QHBoxLayout;
    QPushButton* skip = button(QStringLiteral("跳过这个版本"), found);
    QPushButton* later = button(QStringLiteral("稍后提醒"), found);
    QPushButton* install = button(QStringLiteral("安装更新"), found);
    install->setDefault(true);
    row->addWidget(skip);
    row->addStretch();
    row->addWidget(later);
    row->addWidget(install);
    layout->addLayout(row);

    // The reply is given once: by a button, or by closing the window.
    auto choice = std::make_shared<UpdateChoice>(UpdateChoice::remindLater);
    // All three buttons close with reject(), so the dialog's result says nothing; the shared
    // choice carries the answer. It starts as remindLater, which is therefore also what Escape or
    // the title bar gives.
    connect(skip, &QPushButton::clicked, found, [found, choice] {
        *choice = UpdateChoice::skip;
        found->reject();
    });
    connect(later, &QPushButton::clicked, found, &QDialog::reject);
    connect(install, &QPushButton::clicked, found, [found, choice] {
        *choice = UpdateChoice::install;
        found->reject();
    });
    present(found, [this, choice] {
        if (!waiting_) {
            return;
        }
        // The reply is moved out and waiting_ cleared before the call, since the reply may lead
        // straight back into the driver and must not find the answered update still waiting.
        std::function<void(UpdateChoice)> reply = std::move(waiting_->reply);
        waiting_.reset();
        reply(*choice);
    });
}

void StandardUpdateUserDriver::showUpdateNotFound(std::function<void()> acknowledgement) {
    QDialog* notFound = dialog(QStringLiteral("软件更新"));
    auto* layout = new QVBoxLayout(notFound);
    layout->addWidget(plainLabel(QStringLiteral("已是最新版本"), notFound));
    layout->addWidget(plainLabel(
        QStringLiteral("Corvelle ") + runningVersion_ + QStringLiteral(" 是目前的最新版本。"), notFound));
    QPushButton* ok = button(QStringLiteral("好"), notFound);
    ok->setDefault(true);
    layout->addWidget(ok, 0, Qt::AlignRight);
    connect(ok, &QPushButton::clicked, notFound, &QDialog::reject);
    // Button, Escape and title bar all count as the acknowledgement.
    present(notFound, std::move(acknowledgement));
}

void StandardUpdateUserDriver::showDownloadInitiated(std::function<void()> cancellation) {
    QDialog* download = dialog(QStringLiteral("软件更新"));
    auto* layout = new QVBoxLayout(download);
    layout->addWidget(plainLabel(QStringLiteral("正在下载更新…"), download));
    auto* bar = new QProgressBar(download);
    // A range of 0 to 0 makes Qt show a busy bar, which stays until the first progress with a
    // known size.
    bar->setRange(0, 0);
    bar->setAccessibleName(QStringLiteral("下载进度"));
    layout->addWidget(bar);
    // Not made the default button, so Enter does not cancel the download.
    QPushButton* cancel = button(QStringLiteral("取消"), download);
    layout->addWidget(cancel, 0, Qt::AlignRight);
    connect(cancel, &QPushButton::clicked, download, &QDialog::reject);
    // Only the user's closing counts; the driver's own once the download is done does not.
    present(download, std::move(cancellation));
    progress_ = bar;
}

void StandardUpdateUserDriver::showDownloadProgress(qint64 received, qint64 expected) {
    if (!progress_ || expected <= 0) {
        return;
    }
    // In thousandths, so that a large package fits the bar's int range.
    progress_->setRange(0, 1000);
    // 2,500,000 of 10,000,000 bytes gives 250. The minimum holds the bar at 1000 if more arrives
    // than was announced.
    progress_->setValue(static_cast<int>(std::min<qint64>(received, expected) * 1000 / expected));
}

void StandardUpdateUserDriver::showUpdaterError(const UpdateError& error,
                                                std::function<void()> acknowledgement) {
    QDialog* alert = dialog(QStringLiteral("软件更新"));
    auto* layout = new QVBoxLayout(alert);
    layout->addWidget(plainLabel(QStringLiteral("更新出错"), alert));
    layout->addWidget(plainLabel(error.message, alert));
    QPushButton* ok = button(QStringLiteral("好"), alert);
    ok->setDefault(true);
    layout->addWidget(ok, 0, Qt::AlignRight);
    connect(ok, &QPushButton::clicked, alert, &QDialog::reject);
    present(alert, std::move(acknowledgement));
}

void StandardUpdateUserDriver::dismissUpdateInstallation() {
    // The pending reply is dropped without being called, and the window closes silently; the
    // delegate hears of the end last, with both already gone.
    waiting_.reset();
    closeWindow();
    if (delegate_) {
        delegate_->willFinishUpdateSession();
    }
}

// Takes over the dialog and returns at once, as show() does not block; the answer comes later
// through the finished signal.
void StandardUpdateUserDriver::present(QDialog* shown, std::function<void()> closedByUser) {
    closeWindow();
    window_ = shown;
    // However the user closes it: a button, Escape or the title bar.
    connect(shown, &QDialog::finished, this, [this, shown, closedByUser = std::move(closedByUser)] {
        // Cleared before the reply runs, so a reply that presents the next dialog does not find
        // this one still registered.
        if (window_ == shown) {
            window_ = nullptr;
        }
        // Copied first: disconnecting ends this connection and its captures.
        const std::function<void()> reply = closedByUser;
        shown->disconnect(this);
        // Deferred, because the dialog is still emitting its signal here.
        shown->deleteLater();
        // Comes last: the reply may change or end the driver's session, and nothing after it
        // touches the driver.
        reply();
    });
    shown->show();
    shown->raise();
    shown->activateWindow();
}

void StandardUpdateUserDriver::closeWindow() {
    if (window_) {
        // Closed without the reply that the user's closing gives.
        QDialog* old = window_;
        window_ = nullptr;
        // Disconnected before hiding, so nothing the dialog emits on its way out can reach the
        // driver as an answer from the user.
        old->disconnect(this);
        old->hide();
        old->deleteLater();
    }
}

} // namespace corvelle
