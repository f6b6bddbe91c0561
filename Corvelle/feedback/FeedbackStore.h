#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <optional>

namespace corvelle {

// The feedback archive and the feedback service as the application delegate sees them. This build keeps no
// archive yet: nothing is written, and no service is asked.
class FeedbackStore : public QObject {
    Q_OBJECT

public:
    // The endpoint is the service's base address as the bundle gives it, not yet checked.
    explicit FeedbackStore(std::optional<QString> endpoint = std::nullopt, QObject* parent = nullptr);

    const std::optional<QString>& endpoint() const { return endpoint_; }

    // Writes the archive when it is writable; whether it did.
    virtual bool save();
    // Asks the service whether it is available; never throws.
    virtual QCoro::Task<> checkAvailability();

private:
    std::optional<QString> endpoint_;
};

} // namespace corvelle
