/*
 * Passes a one-line request from one copy of the program to another over a local socket. The
 * constructor opens the server, and each new connection gets a handler that waits for a full line,
 * compares it with the request, hangs up and then runs the callback. The asking side is one
 * blocking call that needs no event loop. Both sides meet only when they use the same path.
 */
#include "app/ReopenChannel.h"

#include "foundation/CorvelleIdentity.h"

#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>

#include <pwd.h>
#include <unistd.h>

namespace corvelle {

namespace {

// The whole request; anything else on the socket is ignored.
const QByteArray request = QByteArrayLiteral("reopen\n");

QString userName() {
    if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_name != nullptr) {
        return QString::fromLocal8Bit(entry->pw_name);
    }
    // An account without an entry still gets a name of its own, so users' paths stay apart.
    return QString::number(::getuid());
}

} // namespace

ReopenChannel::ReopenChannel(const QString& path, std::function<void()> onReopen, QObject* parent)
    : QObject(parent), server_(new QLocalServer(this)), onReopen_(std::move(onReopen)) {
    // Must precede listen, because the access rights are applied when the socket is created.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &ReopenChannel::accept);
    if (path.isEmpty()) {
        return;
    }
    // A socket file left behind makes the first attempt fail with this error; after other errors
    // the channel simply does not listen.
    if (!server_->listen(path) && server_->serverError() == QAbstractSocket::AddressInUseError) {
        QLocalServer::removeServer(path);
        server_->listen(path);
    }
}

ReopenChannel::~ReopenChannel() {
    server_->close();
}

bool ReopenChannel::isListening() const {
    return server_->isListening();
}

void ReopenChannel::accept() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        const auto read = [this, socket] {
            // A request is one short line; a peer that sends more gets nothing done.
            if (socket->bytesAvailable() > request.size()) {
                socket->abort();
                return;
            }
            // An incomplete line such as "reo" stays buffered until readyRead comes again.
            if (!socket->canReadLine()) {
                return;
            }
            const bool asked = socket->readLine() == request;
            socket->disconnectFromServer();
            if (asked && onReopen_) {
                onReopen_();
            }
        };
        connect(socket, &QLocalSocket::readyRead, this, read);
        // Data may have arrived before the connection to readyRead was made, and no further signal
        // would announce it.
        read();
    }
}

bool ReopenChannel::ask(const QString& path, std::chrono::milliseconds limit) {
    if (path.isEmpty()) {
        return false;
    }
    // One deadline covers both steps: of 1000 ms, 300 spent connecting leave 700 for writing.
    const QDeadlineTimer deadline(limit);
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(static_cast<int>(deadline.remainingTime()))) {
        return false;
    }
    socket.write(request);
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime()))) {
            return false;
        }
    }
    socket.disconnectFromServer();
    // True means that the request was written, not that the other copy acted on it.
    return true;
}

QString ReopenChannel::defaultPath(const QString& runtimeDirectory) {
    if (!runtimeDirectory.startsWith(u'/')) {
        return {};
    }
    return runtimeDirectory + u'/' + CorvelleIdentity::bundleIdentifier() + u'.' + userName() +
           QStringLiteral(".reopen");
}

} // namespace corvelle
