#pragma once

#include "feedback/FeedbackTicket.h"
#include "network/HttpClient.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <QStringView>

#include <memory>
#include <optional>

namespace corvelle {

// The client of the feedback service. It keeps no state but its session, an HttpClient of its own that
// never follows a redirect. Every refusal is a FeedbackFailure; an error of the transport itself
// (TransportError: no connection, TLS, time-out, cancellation) is passed on unchanged.
class FeedbackAPI {
public:
    // The largest ticket reply read; a longer one counts as unreadable.
    static constexpr qint64 maximumTicketBytes = 8 * 1024 * 1024;

    explicit FeedbackAPI(std::unique_ptr<HttpClient> session = std::make_unique<HttpClient>());

    HttpClient& session() const { return *session_; }

    // Succeeds when the service at the endpoint answers its health check: GET /health without a credential.
    QCoro::Task<> checkAvailability(QString endpoint);
    // One ticket exchange: the path (beginning with "/") replaces the endpoint's, with the bearer token; the
    // ticket of the reply.
    QCoro::Task<FeedbackTicket> request(QString endpoint, QString path, QByteArray method, QString token,
                                        std::optional<QByteArray> body);

    // The paths of the exchanges. A ticket id goes in percent-encoded as one path segment, so no id can reach
    // another path; one that cannot be a segment of its own ("", ".", "..") gives a path that does not
    // resolve.
    static QString submissionPath();
    static QString ticketPath(QStringView id);
    static QString messagesPath(QStringView id);

private:
    std::unique_ptr<HttpClient> session_;
};

} // namespace corvelle
