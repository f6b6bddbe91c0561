#pragma once

#include "network/HttpClient.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>

namespace corvelle {

// The support transport refused an address or an answer. Like every HttpError it is a loading error: the
// support service treats it as the network's failure, not the catalog's.
class SupportTransportError : public HttpError {
public:
    enum class Kind {
        // Neither the catalog's address nor an approved payment image address: nothing was sent.
        badURL,
        // Any answer but 200, a redirect among them.
        badServerResponse,
    };
    explicit SupportTransportError(Kind kind);
    Kind kind;
};

// Fetches the sponsor catalog and its payment images.
class SupportTransport {
public:
    virtual ~SupportTransport() = default;

    // The body of a GET of the address, at most maximumBytes long. Throws an HttpError when no such body
    // comes.
    virtual QCoro::Task<QByteArray> get(QString url, qint64 maximumBytes) = 0;
};

} // namespace corvelle
