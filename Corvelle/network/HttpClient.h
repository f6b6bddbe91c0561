#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QCoroTask>
#include <QList>
#include <QPair>
#include <QSslConfiguration>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

class QNetworkAccessManager;

namespace corvelle {

using HttpHeader = QPair<QByteArray, QByteArray>;

// One request as a service sends it.
struct HttpRequest {
    HttpRequest(QByteArray method, QUrl url, std::chrono::milliseconds timeout);

    QByteArray method;
    QUrl url;
    // The request fails as timed out when nothing has moved for this long.
    std::chrono::milliseconds timeout;
    QList<HttpHeader> headers;
    std::optional<QByteArray> body;
    // The most body bytes an answer may have; none reads the whole body.
    std::optional<qint64> maximumBytes;
    // Reads the body in chunks and keeps none of it.
    bool discardBody = false;
    // Told the body bytes read so far, each time more have come.
    std::function<void(qint64 received)> progress;
    // How many redirects to https may be followed, each repeating this request at the new address. With
    // none, a 3xx is the answer; a redirect to any other scheme, or one past the last hop, is the answer too.
    int redirects = 0;
};

// What the server answered, whatever the status: a 404 is an answer, not an error.
struct HttpAnswer {
    int status = 0;
    QList<HttpHeader> headers;
    // Empty when the request discarded it.
    QByteArray body;
    // The address that gave this answer: the request's, or the last one a redirect led to.
    QUrl url;

    // The first value of the header, whose name is compared without regard to case.
    std::optional<QByteArray> header(QByteArrayView name) const;
};

class HttpError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// No answer came: the connection, TLS, the time-out or a cancellation ended the request.
class TransportError : public HttpError {
public:
    enum class Kind { connection, tls, timedOut, cancelled };
    TransportError(Kind kind, const QString& detail);
    Kind kind;
};

// The answer's body was over the request's maximumBytes: as its declared Content-Length, before any of it was
// read, or while it was read.
class BodyTooLargeError : public HttpError {
public:
    BodyTooLargeError();
};

// The HTTPS client of one service, over a QNetworkAccessManager of its own: it sends and keeps no cookies,
// uses and stores no cache, never answers an authentication challenge, asks for the identity encoding so
// that byte caps count what is on the wire, and trusts what TrustStore names. Requests are awaited on the GUI
// thread. Destroying the client abandons its requests in flight: their callers are never resumed.
class HttpClient {
public:
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The answer, or TransportError or BodyTooLargeError.
    QCoro::Task<HttpAnswer> send(HttpRequest request);

    // Every request in flight fails with a cancelled TransportError once the event loop runs again.
    void cancelAll();

private:
    QCoro::Task<HttpAnswer> exchange(HttpRequest request, QUrl url);

    std::unique_ptr<QNetworkAccessManager> manager_;
    QSslConfiguration tls_;
};

} // namespace corvelle
