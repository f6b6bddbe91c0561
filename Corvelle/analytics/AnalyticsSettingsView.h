#pragma once

#include "BundleInfo.h"
#include "kit/SettingsFormSection.h"
#include "settings/Configuration.h"

#include <QPointer>
#include <QString>

class QLabel;

namespace corvelle {

class AnalyticsService;
class NoticeSheet;
class PrivacyPolicyView;
class SettingsActionButton;
class SettingsToggle;

// The form section "隐私与使用统计": consent to usage statistics given, withdrawn and cleared, the service's
// state in words and its latest notice. It holds nothing of its own but which of its two sheets is wanted:
// the consent dialog, which must be accepted before sharing starts, and the privacy text. `configuration` is
// the one consent is given with; `bundle` names the support address and the update source.
class AnalyticsSettingsView : public SettingsFormSection {
    Q_OBJECT

public:
    AnalyticsSettingsView(AnalyticsService& analytics, Configuration configuration, QWidget* parent = nullptr,
                          BundleInfo bundle = BundleInfo::main());

    AnalyticsService& analytics() const { return analytics_; }
    const Configuration& configuration() const { return configuration_; }

    // The status line's text for the service's state now.
    QString status() const;

    SettingsToggle* toggle() const { return toggle_; }
    QLabel* statusLabel() const { return status_; }
    SettingsActionButton* policyButton() const { return policyButton_; }
    SettingsActionButton* clearButton() const { return clearButton_; }
    // The last row; hidden while the service has no notice.
    QLabel* noticeLabel() const { return notice_; }
    // The consent dialog while it is open.
    NoticeSheet* consentDialog() const;
    // The privacy sheet while it is open.
    PrivacyPolicyView* policySheet() const;

public Q_SLOTS:
    void refresh();

private:
    void setConfirmingConsent(bool confirming);
    void setShowingPolicy(bool showing);
    void presentConsentDialog();
    void presentPolicy();

    AnalyticsService& analytics_;
    Configuration configuration_;
    BundleInfo bundle_;
    bool confirmingConsent_ = false;
    bool showingPolicy_ = false;

    SettingsToggle* toggle_;
    QList<QLabel*> secondaryTexts_;
    QLabel* status_;
    SettingsActionButton* policyButton_;
    SettingsActionButton* clearButton_;
    QLabel* notice_;
    QPointer<NoticeSheet> consentDialog_;
    QPointer<PrivacyPolicyView> policySheet_;
};

} // namespace corvelle
