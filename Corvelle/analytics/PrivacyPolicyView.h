#pragma once

#include "BundleInfo.h"
#include "kit/Sheet.h"

#include <QSize>
#include <QString>
#include <QUrl>

#include <optional>

class QLabel;
class QTextBrowser;

namespace corvelle {

class SettingsActionButton;

// The privacy contact of the bundle information.
struct CorvellePrivacy {
    // The maker's support address; none when the bundle names none.
    static std::optional<QString> supportAddress(const BundleInfo& bundle);
    // A new message to the support address with the subject "Corvelle 隐私咨询"; none without an address.
    static std::optional<QUrl> contactURL(const BundleInfo& bundle);
};

// The sheet of the full privacy text: a header with "完成", then the eight sections of the policy and the
// contact block in one scrolling, selectable text. Esc and "完成" close it.
class PrivacyPolicyView : public Sheet {
    Q_OBJECT

public:
    static constexpr QSize sheetSize{570, 600};

    // `collectorHost`: the host the statistics go to; none when this build names no collector.
    PrivacyPolicyView(const BundleInfo& bundle, const std::optional<QString>& collectorHost,
                      QWidget* parent = nullptr);

    SettingsActionButton* doneButton() const { return done_; }
    QTextBrowser* text() const { return text_; }

private:
    void applyColors(const UiColors& colors) override;
    void confirm() override { reject(); }
    void fill(const UiColors& colors);

    std::optional<QString> supportAddress_;
    std::optional<QUrl> contactURL_;
    QString collectorHost_;
    QString webDomain_;
    QLabel* title_;
    QLabel* updated_;
    SettingsActionButton* done_;
    QTextBrowser* text_;
};

} // namespace corvelle
