#include "LocalHttpsServer.h"

#include <QHostAddress>
#include <QSslSocket>
#include <QTimer>

#include <stdexcept>

namespace corvelle::test {

namespace {

constexpr qsizetype chunkSize = 256;

std::optional<QByteArray> firstValue(const QList<TestHeader>& headers, QByteArrayView name) {
    for (const TestHeader& header : headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0) {
            return header.second;
        }
    }
    return std::nullopt;
}

QByteArray chunked(const QByteArray& body, bool complete) {
    QByteArray wire;
    for (qsizetype start = 0; start < body.size(); start += chunkSize) {
        const QByteArray chunk = body.mid(start, chunkSize);
        wire += QByteArray::number(chunk.size(), 16) + "\r\n" + chunk + "\r\n";
    }
    if (complete) {
        wire += "0\r\n\r\n";
    }
    return wire;
}

TestRoute unscripted() {
    TestRoute route;
    route.status = 404;
    return route;
}

} // namespace

TestRoute TestRoute::redirect(int status, const QByteArray& location) {
    TestRoute route;
    route.status = status;
    route.headers = {{"Location", location}};
    return route;
}

std::optional<QByteArray> LoggedRequest::header(QByteArrayView name) const {
    return firstValue(headers, name);
}

LocalHttpsServer::LocalHttpsServer(const TestCertificateAuthority& authority, QObject* parent)
    : QObject(parent) {
    const TlsIdentity identity = authority.issueLocalhost();
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(identity.certificate);
    tls.setPrivateKey(identity.key);
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    server_.setSslConfiguration(tls);
    // Not newConnection: QSslServer offers a socket only once its handshake is done.
    connect(&server_, &QTcpServer::pendingConnectionAvailable, this, &LocalHttpsServer::accept);
    if (!server_.listen(QHostAddress::LocalHost, 0)) {
        throw std::runtime_error("the local HTTPS server cannot listen: " +
                                 server_.errorString().toStdString());
    }
}

QUrl LocalHttpsServer::url(const QString& pathAndQuery) const {
    return QUrl(QStringLiteral("https://127.0.0.1:%1%2").arg(port()).arg(pathAndQuery));
}

void LocalHttpsServer::route(const QByteArray& path, TestRoute route) {
    routes_.insert(path, std::move(route));
}

void LocalHttpsServer::respond(const QByteArray& path, TestResponder responder) {
    responders_.insert(path, std::move(responder));
}

void LocalHttpsServer::accept() {
    while (QTcpSocket* pending = server_.nextPendingConnection()) {
        auto* const socket = qobject_cast<QSslSocket*>(pending);
        connections_.insert(socket, Connection());
        connect(socket, &QSslSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QObject::destroyed, this, [this, socket] { connections_.remove(socket); });
        readFrom(socket);
    }
}

void LocalHttpsServer::readFrom(QSslSocket* socket) {
    if (!connections_.contains(socket)) {
        return;
    }
    connections_[socket].buffer += socket->readAll();
    while (!connections_[socket].answering) {
        QByteArray& buffer = connections_[socket].buffer;
        const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
        if (headEnd < 0) {
            return;
        }
        const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
        const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
        if (requestLine.size() != 3) {
            socket->abort();
            return;
        }
        LoggedRequest request;
        request.method = requestLine[0];
        const QByteArray& target = requestLine[1];
        const qsizetype question = target.indexOf('?');
        request.path = question < 0 ? target : target.left(question);
        request.query = question < 0 ? QByteArray() : target.mid(question + 1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0) {
                request.headers.append({lines[i].left(colon).trimmed(), lines[i].mid(colon + 1).trimmed()});
            }
        }
        const qsizetype bodyLength = request.header("Content-Length").value_or("0").toLongLong();
        const qsizetype bodyStart = headEnd + 4;
        if (buffer.size() < bodyStart + bodyLength) {
            return;
        }
        request.body = buffer.mid(bodyStart, bodyLength);
        buffer.remove(0, bodyStart + bodyLength);

        std::optional<TestRoute> handled = handler_ ? handler_(request) : std::nullopt;
        const auto responder = responders_.constFind(request.path);
        TestRoute route = handled                           ? std::move(*handled)
                          : responder != responders_.cend() ? (*responder)(request)
                                                            : routes_.value(request.path, unscripted());
        requests_.append(std::move(request));
        connections_[socket].answering = true;
        if (route.delay.count() > 0) {
            QTimer::singleShot(route.delay, socket, [this, socket, route] {
                if (answer(socket, route)) {
                    readFrom(socket);
                }
            });
            return;
        }
        if (!answer(socket, route)) {
            return;
        }
    }
}

bool LocalHttpsServer::answer(QSslSocket* socket, const TestRoute& route) {
    if (route.drop) {
        socket->abort();
        return false;
    }
    QByteArray head = "HTTP/1.1 " + QByteArray::number(route.status) + " Scripted\r\n";
    for (const TestHeader& header : route.headers) {
        head += header.first + ": " + header.second + "\r\n";
    }
    if (route.framing == TestRoute::Framing::chunked) {
        head += "Transfer-Encoding: chunked\r\n\r\n";
        socket->write(head + chunked(route.body, route.complete));
    } else {
        head += "Content-Length: " + QByteArray::number(route.declaredLength.value_or(route.body.size())) +
                "\r\n\r\n";
        socket->write(head + route.body);
    }
    const bool ends = route.complete && route.declaredLength.value_or(route.body.size()) <= route.body.size();
    if (ends && connections_.contains(socket)) {
        connections_[socket].answering = false;
    }
    return ends;
}

} // namespace corvelle::test
