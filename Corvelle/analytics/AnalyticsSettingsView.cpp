/*
 * Lays out the settings rows for sharing usage statistics and keeps them matched to the analytics
 * service. A click either changes the service or opens a sheet, and the service's changed signal
 * leads back to refresh(), which rewrites the widgets from the service's present state. Two flags
 * record which sheet is wanted, and two guarded pointers record which one is open. A privacy text
 * asked for from the consent dialog waits in its flag until the handler for the dialog's end opens
 * it.
 */
#include "analytics/AnalyticsSettingsView.h"

#include "analytics/AnalyticsService.h"
#include "analytics/PrivacyPolicyView.h"
#include "kit/NoticeSheet.h"
#include "kit/SettingsActionButton.h"
#include "kit/SettingsText.h"
#include "kit/SettingsToggle.h"
#include "kit/UiEnvironment.h"

#include <QHBoxLayout>
#include <QLabel>

namespace corvelle {

namespace {

using Tone = SettingsActionButtonStyle::Tone;
using Size = SettingsActionButtonStyle::Size;

QLabel* smallText(const QString& text) {
    return settingsLabel(text, 12, QFont::Normal, true, nullptr);
}

} // namespace

AnalyticsSettingsView::AnalyticsSettingsView(AnalyticsService& analytics, Configuration configuration,
                                             QWidget* parent, BundleInfo bundle)
    : SettingsFormSection(QStringLiteral("隐私与使用统计"), parent), analytics_(analytics),
      configuration_(std::move(configuration)), bundle_(std::move(bundle)) {
    toggle_ = new SettingsToggle(QStringLiteral("分享使用统计"));
    toggle_->setFont(kit::systemFont(14, QFont::Normal));
    // Turning it on only asks; the switch follows the service, so it stays off until consent is given.
    connect(toggle_, &QAbstractButton::clicked, this, [this](bool on) {
        // Only a user's click gets here, since setChecked() does not emit clicked: refresh() can
        // move the switch without asking for consent or clearing anything.
        if (on) {
            setConfirmingConsent(true);
        } else {
            analytics_.clear();
        }
        // The click has already flipped the switch, so it is set back to what the service says
        // while the question is still open.
        refresh();
    });
    addRow(toggle_);

    for (const QString& text :
         {QStringLiteral(
              "默认关闭。自愿分享使用次数、设置偏好和基本运行信息，用于改进 "
              "Corvelle；不开启也能正常使用全部功能。软件更新仍使用独立的随机标识统计活跃安装数。"),
          QStringLiteral("不包含输入文字、入口名称、应用清单、文件路径、网址或硬件编号。可随时关闭并清除本机"
                         "统计；已上传记录按 90 天保存期限处理。")}) {
        secondaryTexts_.append(smallText(text));
        addRow(secondaryTexts_.back());
    }
    status_ = smallText(QString());
    secondaryTexts_.append(status_);
    addRow(status_);

    auto* actions = new QWidget;
    auto* row = new QHBoxLayout(actions);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    policyButton_ = new SettingsActionButton(QStringLiteral("隐私政策与数据说明"),
                                             {Tone::secondary, Size::compact}, actions);
    connect(policyButton_, &QAbstractButton::clicked, this, [this] { setShowingPolicy(true); });
    row->addWidget(policyButton_, 0, Qt::AlignVCenter);
    row->addStretch(1);
    clearButton_ = new SettingsActionButton(QStringLiteral("关闭并清除本机统计"),
                                            {Tone::destructive, Size::compact}, actions);
    // The outcome arrives as the service's notice.
    connect(clearButton_, &QAbstractButton::clicked, this, [this] { analytics_.clear(); });
    row->addWidget(clearButton_, 0, Qt::AlignVCenter);
    addRow(actions);

    notice_ = smallText(QString());
    secondaryTexts_.append(notice_);
    addRow(notice_);

    connect(&analytics_, &AnalyticsService::changed, this, &AnalyticsSettingsView::refresh);
    connect(&UiEnvironment::shared(), &UiEnvironment::changed, this, &AnalyticsSettingsView::refresh);
    // status_ and notice_ were made empty; this first call fills them without waiting for a
    // signal.
    refresh();
}

NoticeSheet* AnalyticsSettingsView::consentDialog() const {
    return consentDialog_;
}

PrivacyPolicyView* AnalyticsSettingsView::policySheet() const {
    return policySheet_;
}

QString AnalyticsSettingsView::status() const {
    // The first case that fits wins: an unconfigured service gets this text even with sharing on,
    // and waiting for activation is looked at only once sharing is on.
    if (!analytics_.configured()) {
        return QStringLiteral("当前构建未启用统计服务，不会采集或上传使用统计。");
    }
    if (!analytics_.sharingEnabled()) {
        return QStringLiteral("未开启分享：不生成统计安装标识，不记录使用数据，也不连接统计服务。");
    }
    if (analytics_.awaitingActivation()) {
        return QStringLiteral(
            "已同意，等待统计服务就绪。连接成功前不生成使用统计安装标识或记录使用数据，就绪后会自动开始。");
    }
    return QStringLiteral("已开启分享，统计记录在本机汇总后发送；你可随时在此关闭。");
}

void AnalyticsSettingsView::refresh() {
    const bool sharing = analytics_.sharingEnabled();
    const std::optional<QString>& notice = analytics_.notice();
    toggle_->setChecked(sharing);
    // With sharing on the switch stays usable, so consent can always be withdrawn.
    toggle_->setEnabled(analytics_.configured() || sharing);
    // setChecked() does not repaint for an unchanged value, so a refresh caused by colours alone
    // asks for it here.
    toggle_->update();
    status_->setText(status());
    // Also after a failure notice, such as the unreadable file's, which asks for this very button.
    clearButton_->setEnabled(sharing || notice.has_value());
    notice_->setText(notice.value_or(QString()));
    notice_->setVisible(notice.has_value());

    const UiColors colors = UiEnvironment::shared().colors();
    for (QLabel* text : std::as_const(secondaryTexts_)) {
        setTextColor(text, colors.secondaryText);
    }
}

void AnalyticsSettingsView::setConfirmingConsent(bool confirming) {
    confirmingConsent_ = confirming;
    // A second request while the dialog is open only sets the flag again, so two dialogs are not
    // stacked.
    if (confirming && !consentDialog_) {
        presentConsentDialog();
    }
}

void AnalyticsSettingsView::setShowingPolicy(bool showing) {
    showingPolicy_ = showing;
    // Over the consent dialog it waits until the dialog has closed.
    if (showing && !consentDialog_ && !policySheet_) {
        presentPolicy();
    }
}

void AnalyticsSettingsView::presentConsentDialog() {
    consentDialog_ = new NoticeSheet(
        QStringLiteral("分享使用统计？"),
        QStringLiteral("同意后，Corvelle "
                       "会在使用统计服务连接成功时生成独立的使用统计安装标识，分享使用次数、设置偏好和基本运"
                       "行信息，用于改善产品。统计发送至中国大陆的服务，保留 90 "
                       "天；不包含输入文字、入口名称、应用清单、路径或网址。你可随时关闭，不影响正常使用。更"
                       "新请求的随机标识与此功能独立。"),
        {{QStringLiteral("同意并开启"),
          [this] {
              // The service is told before the dialog closes, and the finished handler ignores the
              // result code: this call alone is the consent, not accept().
              analytics_.setSharing(true, configuration_);
              consentDialog_->accept();
          },
          Tone::primary},
         {QStringLiteral("查看隐私政策"),
          [this] {
              // With the dialog still open this only sets the flag, which the finished handler
              // then acts on. Sharing stays as it was, although the dialog is accepted.
              setShowingPolicy(true);
              consentDialog_->accept();
          },
          Tone::secondary},
         // Last, so that Return declines: consent is only ever given by its own button.
         {QStringLiteral("暂不开启"), [this] { consentDialog_->reject(); }, Tone::secondary}},
        this);
    connect(consentDialog_, &QDialog::finished, this, [this] {
        // deleteLater() because the dialog is still emitting its signal; the pointer is cleared at
        // once so that a new dialog can be opened before the old one is gone.
        consentDialog_->deleteLater();
        consentDialog_ = nullptr;
        confirmingConsent_ = false;
        if (showingPolicy_) {
            presentPolicy();
        }
    });
    consentDialog_->show();
}

void AnalyticsSettingsView::presentPolicy() {
    const std::optional<QUrl>& endpoint = analytics_.endpoint();
    // Only the host is handed on, without scheme or path; with no endpoint the sheet puts its own
    // wording in that place.
    policySheet_ =
        new PrivacyPolicyView(bundle_, endpoint ? std::optional(endpoint->host()) : std::nullopt, this);
    connect(policySheet_, &QDialog::finished, this, [this] {
        policySheet_->deleteLater();
        policySheet_ = nullptr;
        // Left set, the flag would make the end of the next consent dialog open the privacy text
        // unasked.
        showingPolicy_ = false;
    });
    policySheet_->show();
}

} // namespace corvelle
