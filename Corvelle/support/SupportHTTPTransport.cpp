/*
 * Guards the downloads of the catalog and its images on both sides: the address is checked before
 * a request is built, and the status before the body is handed over. Both refusals are HttpErrors,
 * so a caller can handle them together with the network's own failures.
 */
#include "support/SupportHTTPTransport.h"

#include "support/SignedSupportCatalog.h"

namespace corvelle {

SupportTransportError::SupportTransportError(Kind kind_)
    : HttpError(kind_ == Kind::badURL ? "the address is not one of the sponsor catalog's"
                                      : "the server's answer is not the sponsor catalog's"),
      kind(kind_) {}

SupportHTTPTransport::SupportHTTPTransport(SupportEndpoint endpoint) : endpoint_(std::move(endpoint)) {}

QCoro::Task<QByteArray> SupportHTTPTransport::get(QString url, qint64 maximumBytes) {
    // The catalog address must match character for character; another address needs the catalog
    // rules' approval for this endpoint.
    if (url != endpoint_.catalogURL() && !SignedSupportCatalog::approvedURL(url, endpoint_)) {
        throw SupportTransportError(SupportTransportError::Kind::badURL);
    }
    HttpRequest request("GET", QUrl(url, QUrl::StrictMode), timeout);
    request.headers.append(HttpHeader("User-Agent", "Corvelle-Support/1"));
    request.maximumBytes = maximumBytes;
    // No redirect is followed, so the answer comes from the address asked for.
    const HttpAnswer answer = co_await client_.send(std::move(request));
    // Other success codes are refused too, so a partial 206 body never reaches the caller.
    if (answer.status != 200) {
        throw SupportTransportError(SupportTransportError::Kind::badServerResponse);
    }
    co_return answer.body;
}

} // namespace corvelle
