/*
 * Sends a request over Qt's network manager and gives back the answer, or throws when none came or
 * its body was too large. send() loops over exchange(), one round trip per address, and decides
 * itself whether to follow a redirect. Within a round trip a BodyReader collects and counts the
 * bytes while the coroutine waits for the reply to finish. Aborts can come from the size cap, from
 * cancelAll() or from the time-out, so each of the first two leaves a mark by which exchange() and
 * transportKind() tell them apart.
 */
#include "network/HttpClient.h"

#include "network/TrustStore.h"

#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QScopeGuard>

#include <algorithm>

namespace corvelle {

namespace {

// Marks a reply that cancelAll aborted, to tell it from one the transfer time-out aborted.
constexpr char cancelledProperty[] = "corvelleCancelled";

// Reads the body as it arrives, counting every byte against the cap.
class BodyReader {
public:
    // Has to be built before the reply is awaited, so that the header and body signals find it
    // connected. It keeps a reference to the reply, which must outlive it.
    BodyReader(QNetworkReply& reply, const HttpRequest& request)
        : reply_(reply), maximum_(request.maximumBytes), discard_(request.discardBody),
          progress_(request.progress) {
        QObject::connect(&reply, &QNetworkReply::metaDataChanged, &context_,
                         [this] { checkDeclaredLength(); });
        QObject::connect(&reply, &QNetworkReply::readyRead, &context_, [this] { take(); });
    }

    // Runs on each readyRead and once more from exchange() after the reply has finished, to
    // collect what is left. After a refusal it does nothing, so the body stays empty.
    void take() {
        if (tooLarge_) {
            return;
        }
        const QByteArray chunk = reply_.readAll();
        count_ += chunk.size();
        // Reaching the cap exactly is allowed. With a cap of 100, chunks of 60 and 40 pass, while
        // 60 and 50 make 110 and are refused. Discarded bytes count as well.
        if (maximum_ && count_ > *maximum_) {
            refuse();
            return;
        }
        if (!discard_) {
            body_ += chunk;
        }
        if (progress_ && !chunk.isEmpty()) {
            progress_(count_);
        }
    }

    bool tooLarge() const { return tooLarge_; }
    QByteArray takeBody() { return std::move(body_); }

private:
    void checkDeclaredLength() {
        bool known = false;
        const qint64 declared = reply_.header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        // An answer that declares no length, or one that cannot be read as a number, passes here
        // and is held to the cap by take().
        if (maximum_ && known && declared > *maximum_) {
            refuse();
        }
    }

    // Aborted from the event loop, so that the waiting request resumes there and not inside this signal.
    void refuse() {
        // Set before the abort is queued. exchange() looks at it first, otherwise the abort would
        // be taken for a time-out.
        tooLarge_ = true;
        body_.clear();
        QMetaObject::invokeMethod(&reply_, &QNetworkReply::abort, Qt::QueuedConnection);
    }

    QNetworkReply& reply_;
    std::optional<qint64> maximum_;
    bool discard_;
    std::function<void(qint64)> progress_;
    QByteArray body_;
    qint64 count_ = 0;
    bool tooLarge_ = false;
    // Ends both connections with the reader, before the reply is deleted.
    QObject context_;
};

// Qt reports a 4xx or 5xx status as one of these; the status itself is then the answer.
bool isStatusError(QNetworkReply::NetworkError error) {
    // A 404, for instance, arrives as ContentNotFoundError, within the first range. A 400 arrives
    // as ProtocolInvalidOperationError, which lies outside both ranges and is named separately.
    return (error >= QNetworkReply::ContentAccessDenied && error <= QNetworkReply::UnknownContentError) ||
           error == QNetworkReply::ProtocolInvalidOperationError ||
           (error >= QNetworkReply::InternalServerError && error <= QNetworkReply::UnknownServerError);
}

TransportError::Kind transportKind(const QNetworkReply& reply) {
    // Comes before the error code, since a cancelled reply carries the same OperationCanceledError
    // as a timed-out one.
    if (reply.property(cancelledProperty).toBool()) {
        return TransportError::Kind::cancelled;
    }
    switch (reply.error()) {
    case QNetworkReply::SslHandshakeFailedError:
        return TransportError::Kind::tls;
    // The transfer time-out aborts the reply; every other abort is marked above or refused as too large.
    case QNetworkReply::OperationCanceledError:
    case QNetworkReply::TimeoutError:
        return TransportError::Kind::timedOut;
    default:
        return TransportError::Kind::connection;
    }
}

std::optional<QUrl> redirectTarget(const HttpAnswer& answer) {
    constexpr int redirects[] = {301, 302, 303, 307, 308};
    if (std::find(std::begin(redirects), std::end(redirects), answer.status) == std::end(redirects)) {
        return std::nullopt;
    }
    const std::optional<QByteArray> location = answer.header("Location");
    if (!location) {
        return std::nullopt;
    }
    // A relative Location is resolved against the address that answered: "../c" from the path /a/b
    // gives /c on the same host.
    const QUrl target = answer.url.resolved(QUrl::fromEncoded(*location, QUrl::StrictMode));
    // Returning nothing makes send() hand the redirect itself to the caller as the answer.
    if (!target.isValid() || target.scheme() != u"https" || target.host().isEmpty()) {
        return std::nullopt;
    }
    return target;
}

} // namespace

HttpRequest::HttpRequest(QByteArray method_, QUrl url_, std::chrono::milliseconds timeout_)
    : method(std::move(method_)), url(std::move(url_)), timeout(timeout_) {}

std::optional<QByteArray> HttpAnswer::header(QByteArrayView name) const {
    // The first match wins when a header is repeated.
    for (const HttpHeader& header : headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0) {
            return header.second;
        }
    }
    return std::nullopt;
}

TransportError::TransportError(Kind kind_, const QString& detail)
    : HttpError(detail.toStdString()), kind(kind_) {}

BodyTooLargeError::BodyTooLargeError() : HttpError("the answer's body is over its limit") {}

HttpClient::HttpClient() : manager_(std::make_unique<QNetworkAccessManager>()) {
    // Qt follows no redirect itself, so each 3xx comes back to send(), which counts the hops.
    manager_->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    // Replies are deleted by the clean-up in exchange(), which still reads them after they have
    // finished.
    manager_->setAutoDeleteReplies(false);
    tls_ = QSslConfiguration::defaultConfiguration();
    tls_.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (std::optional<QList<QSslCertificate>> trusted = TrustStore::fromEnvironment()) {
        // Replaces the default certificate list rather than adding to it. Without a list from the
        // TrustStore the default one stays.
        tls_.setCaCertificates(*trusted);
    }
}

// Defined here, where QNetworkAccessManager is a complete type, as the unique_ptr needs for
// deleting it.
HttpClient::~HttpClient() = default;

QCoro::Task<HttpAnswer> HttpClient::send(HttpRequest request) {
    QUrl url = request.url;
    for (int hop = 0;; ++hop) {
        HttpAnswer answer = co_await exchange(request, url);
        // With two redirects allowed, hops 0 and 1 may be followed and the answer of hop 2 is
        // returned even if it is another redirect: three exchanges at most. Each has its own
        // time-out and its own body cap.
        const std::optional<QUrl> next = hop < request.redirects ? redirectTarget(answer) : std::nullopt;
        if (!next) {
            co_return answer;
        }
        url = *next;
    }
}

void HttpClient::cancelAll() {
    for (QNetworkReply* reply : manager_->findChildren<QNetworkReply*>(Qt::FindDirectChildrenOnly)) {
        // Marked at once although the abort comes later, so a reply that finishes in between is
        // still reported as cancelled.
        reply->setProperty(cancelledProperty, true);
        QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
    }
}

QCoro::Task<HttpAnswer> HttpClient::exchange(HttpRequest request, QUrl url) {
    QNetworkRequest wire(url);
    wire.setSslConfiguration(tls_);
    // Zero would mean no time-out at all.
    wire.setTransferTimeout(static_cast<int>(std::max<qint64>(request.timeout.count(), 1)));
    wire.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    wire.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    wire.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    wire.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    wire.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    wire.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    for (const HttpHeader& header : request.headers) {
        wire.setRawHeader(header.first, header.second);
    }
    // Set after the caller's headers, so it replaces any Accept-Encoding among them.
    wire.setRawHeader("Accept-Encoding", "identity");

    // An empty body and no body are different here: only a missing one takes the overload without
    // data.
    const QPointer<QNetworkReply> reply =
        request.body ? manager_->sendCustomRequest(wire, request.method, *request.body)
                     : manager_->sendCustomRequest(wire, request.method);
    // Declared before the reader, so on every way out, exceptions included, the reader is
    // destroyed first and the reply is released after it. The pointer is null if the reply was
    // already deleted.
    const auto cleanup = qScopeGuard([&reply] {
        if (reply) {
            reply->deleteLater();
        }
    });
    BodyReader reader(*reply, request);
    co_await reply.get();

    if (reader.tooLarge()) {
        throw BodyTooLargeError();
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError error = reply->error();
    // A valid status alone is not enough: a connection lost in mid-body leaves the status set but
    // also an error that is no status error, and a partial body must not pass for an answer.
    if (!status.isValid() || reply->property(cancelledProperty).toBool() ||
        (error != QNetworkReply::NoError && !isStatusError(error))) {
        throw TransportError(transportKind(*reply), reply->errorString());
    }
    // Picks up bytes not yet taken when the reply finished. They can still exceed the cap, hence
    // the second check.
    reader.take();
    if (reader.tooLarge()) {
        throw BodyTooLargeError();
    }
    co_return HttpAnswer{status.toInt(), reply->rawHeaderPairs(), reader.takeBody(), url};
}

} // namespace corvelle
