#pragma once

#include "TestCertificates.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QSslServer>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>

class QSslSocket;

namespace corvelle::test {

using TestHeader = QPair<QByteArray, QByteArray>;

// How the server answers one path.
struct TestRoute {
    enum class Framing { fixedLength, chunked };

    int status = 200;
    QList<TestHeader> headers;
    QByteArray body;
    Framing framing = Framing::fixedLength;
    // Sent as Content-Length in place of the body's size, to declare more than is sent.
    std::optional<qint64> declaredLength;
    // A chunked body without its last chunk: the answer never ends and the connection stays open.
    bool complete = true;
    // How long the server waits before it answers; a request whose delay outlasts the client's time-out is
    // left unanswered.
    std::chrono::milliseconds delay{0};
    // Closes the connection instead of answering.
    bool drop = false;

    static TestRoute redirect(int status, const QByteArray& location);
};

// One request as the server read it.
struct LoggedRequest {
    QByteArray method;
    QByteArray path;
    // Without the "?"; empty when there is none.
    QByteArray query;
    QList<TestHeader> headers;
    QByteArray body;

    // The first value of the header, whose name is compared without regard to case.
    std::optional<QByteArray> header(QByteArrayView name) const;
};

// Answers a request from what it holds, for a server that answers like the real service would.
using TestResponder = std::function<TestRoute(const LoggedRequest&)>;

// An HTTPS/1.1 server on 127.0.0.1 with a certificate for that address, signed by the given authority, and
// scripted routes. Paths without a route answer 404 with an empty body. Every request is logged, also those
// that a route drops or leaves unanswered.
class LocalHttpsServer : public QObject {
    Q_OBJECT

public:
    explicit LocalHttpsServer(const TestCertificateAuthority& authority, QObject* parent = nullptr);

    // https://127.0.0.1:<port> followed by the path, which may carry a query.
    QUrl url(const QString& pathAndQuery) const;
    quint16 port() const { return server_.serverPort(); }

    void route(const QByteArray& path, TestRoute route);
    // Every request for the path is answered by the responder, in place of a fixed route.
    void respond(const QByteArray& path, TestResponder responder);
    // Asked first, as each request arrives, for the answer to it; none leaves the request to the responders
    // and routes.
    using Handler = std::function<std::optional<TestRoute>(const LoggedRequest& request)>;
    void setHandler(Handler handler) { handler_ = std::move(handler); }

    const QList<LoggedRequest>& requests() const { return requests_; }

private:
    // What one connection has received and not yet handled; one request is answered at a time.
    struct Connection {
        QByteArray buffer;
        bool answering = false;
    };

    void accept();
    void readFrom(QSslSocket* socket);
    // False when the connection is gone or stays busy with an answer that never ends.
    bool answer(QSslSocket* socket, const TestRoute& route);

    // Before the server, whose sockets remove themselves from it when they go.
    QHash<QSslSocket*, Connection> connections_;
    QSslServer server_;
    QHash<QByteArray, TestRoute> routes_;
    QHash<QByteArray, TestResponder> responders_;
    Handler handler_;
    QList<LoggedRequest> requests_;
};

} // namespace corvelle::test
