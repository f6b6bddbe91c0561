#pragma once

#include "LocalHttpsServer.h"
#include "feedback/FeedbackTicket.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <map>
#include <optional>

namespace corvelle::test {

// A feedback service on the local HTTPS server, which keeps what it is sent as the real one would: it
// answers the health check, makes a ticket of a submission, adds a follow-up to it and gives it back. A
// submission or a message whose id it already has changes nothing and is answered with the ticket as it is,
// so a repeated request makes no duplicate. Replies are in the service's snake-case form.
class LocalFeedbackService {
public:
    // The server's certificate is signed by the authority, which the client must trust.
    explicit LocalFeedbackService(const TestCertificateAuthority& authority);

    // https://127.0.0.1:<port>
    QString endpoint() const;
    const QList<LoggedRequest>& requests() const { return server_.requests(); }
    // The requests of the method to the path.
    QList<LoggedRequest> requestsTo(const QByteArray& method, const QByteArray& path) const;

    // The tickets it keeps, by id, and the image bytes of their attachments, by attachment id.
    std::map<QString, FeedbackTicket> tickets;
    QHash<QString, QByteArray> images;

    // Asked first for every request; an answer it gives is sent instead of the service's own. It may let the
    // service handle the request first through handle().
    std::function<std::optional<TestRoute>(const LoggedRequest&)> intercept;
    // What the service does with the request, and its answer.
    TestRoute handle(const LoggedRequest& request);

    // The service's form of a ticket.
    static QByteArray reply(const FeedbackTicket& ticket);
    static TestRoute answer(int status, const QByteArray& body);

private:
    LocalHttpsServer server_;
};

} // namespace corvelle::test
