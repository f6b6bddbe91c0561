#pragma once

#include <QString>
#include <QWidget>

#include <functional>

namespace corvelle {

class SupportService;

// The support window's content. The payment method and the thank-you state are initial values that the view
// then owns.
class SupportView : public QWidget {
    Q_OBJECT

public:
    SupportView(SupportService& support, std::function<void()> onDone, std::function<void()> onFeedback,
                QString methodID, bool thanking, QWidget* parent = nullptr);

    SupportService& support() const { return support_; }
    const std::function<void()>& onDone() const { return onDone_; }
    const std::function<void()>& onFeedback() const { return onFeedback_; }
    QString methodID() const { return methodID_; }
    bool thanking() const { return thanking_; }

private:
    SupportService& support_;
    std::function<void()> onDone_;
    std::function<void()> onFeedback_;
    QString methodID_;
    bool thanking_;
};

} // namespace corvelle
