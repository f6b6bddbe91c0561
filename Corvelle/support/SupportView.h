#pragma once

#include "support/SupportCatalog.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace corvelle {

class ActivityIndicator;
class SettingsActionButton;
class SupportService;
class SymbolIcon;

// The support window's content: why the maker asks for support, the payment code of the verified sponsor
// catalog for the chosen method, "我已赞助" and the thanks that follow, and a way to give feedback instead.
// It shows only what the service has verified and fetches nothing itself: it asks the service to load when
// it first comes on screen (unless it thanks) and when the user asks again. The payment method and the
// thank-you state are initial values that the view then owns.
class SupportView : public QWidget {
    Q_OBJECT

public:
    // What the payment card shows.
    enum class PaymentState { qr, loading, unavailable };

    SupportView(SupportService& support, std::function<void()> onDone, std::function<void()> onFeedback,
                QString methodID, bool thanking, QWidget* parent = nullptr);
    ~SupportView() override;

    SupportService& support() const { return support_; }
    const std::function<void()>& onDone() const { return onDone_; }
    const std::function<void()>& onFeedback() const { return onFeedback_; }
    QString methodID() const { return methodID_; }
    bool thanking() const { return thanking_; }

    // The catalog's method of methodID, else its first one; none without a catalog.
    std::optional<SupportMethod> selected() const;
    PaymentState paymentState() const;
    // The method choice as the card shows it: the picker, a single title, or nothing.
    QWidget* methodPicker() const { return picker_; }
    QLabel* methodTitle() const { return methodTitle_; }
    QWidget* qrImage() const { return qrImage_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* makeHeader();
    QWidget* makeInvitation();
    QWidget* makePaymentCard();
    QWidget* makeQrPage();
    QWidget* makeLoadingPage();
    QWidget* makeUnavailablePage();
    QWidget* makeThankYou();
    QWidget* makeFooter();

    // Shows what the service has published now.
    void refresh();
    void refreshMethodChoice();
    void applyColors();
    void chooseMethod(const QString& id);
    void reportSupport();
    void switchContent(bool thanking);
    void sponsorAgain();
    void reload();

    SupportService& support_;
    std::function<void()> onDone_;
    std::function<void()> onFeedback_;
    QString methodID_;
    bool thanking_;
    bool appeared_ = false;

    QWidget* invitation_ = nullptr;
    QWidget* card_ = nullptr;
    QWidget* thankYou_ = nullptr;
    QWidget* choice_ = nullptr;
    QWidget* picker_ = nullptr;
    // The ids the picker was made for.
    QStringList pickerIds_;
    QLabel* methodTitle_ = nullptr;
    QWidget* qrPage_ = nullptr;
    QWidget* loadingPage_ = nullptr;
    QWidget* unavailablePage_ = nullptr;
    QWidget* qrImage_ = nullptr;
    QLabel* caption_ = nullptr;
    SettingsActionButton* qrReload_ = nullptr;
    ActivityIndicator* activity_ = nullptr;
    SymbolIcon* unavailableSymbol_ = nullptr;
    QLabel* unavailableText_ = nullptr;
    SettingsActionButton* unavailableReload_ = nullptr;
    QLabel* footerTitle_ = nullptr;
    // Labels by the colour role they take.
    QList<QLabel*> primaryLabels_;
    QList<QLabel*> secondaryLabels_;
};

} // namespace corvelle
