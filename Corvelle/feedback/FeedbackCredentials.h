#pragma once

#include <QCoroTask>
#include <QString>

namespace corvelle {

// Gives the bearer token of a feedback endpoint.
class FeedbackCredentials {
public:
    virtual ~FeedbackCredentials() = default;

    // The token for the endpoint text, taken byte for byte; a FeedbackFailure when there is none to be had.
    virtual QCoro::Task<QString> token(QString endpoint) = 0;
};

} // namespace corvelle
