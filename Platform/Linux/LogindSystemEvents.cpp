#include "LogindSystemEvents.h"

#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

#include <unistd.h>
#include <utility>

namespace corvelle {

namespace {
const QString service = QStringLiteral("org.freedesktop.login1");
const QString managerPath = QStringLiteral("/org/freedesktop/login1");
const QString managerInterface = QStringLiteral("org.freedesktop.login1.Manager");
const QString sessionInterface = QStringLiteral("org.freedesktop.login1.Session");
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
const QString activeProperty = QStringLiteral("Active");

// Every call is asynchronous, so a bus without logind never holds up the main thread.
template <class Handler>
void whenAnswered(const QDBusConnection& bus, const QDBusMessage& call, QObject* context, Handler handler) {
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context, [watcher, handler] {
        watcher->deleteLater();
        if (!watcher->isError()) {
            handler(watcher->reply());
        }
    });
}
} // namespace

LogindSystemEvents::LogindSystemEvents(std::optional<QDBusConnection> bus, std::optional<QString> sessionID,
                                       QObject* parent)
    : SystemEvents(parent), bus_(std::move(bus)), sessionID_(std::move(sessionID)) {}

void LogindSystemEvents::start() {
    if (started_) {
        return;
    }
    started_ = true;
    if (!bus_) {
        bus_ = QDBusConnection::systemBus();
    }
    if (!bus_->isConnected()) {
        return;
    }
    bus_->connect(service, managerPath, managerInterface, QStringLiteral("PrepareForSleep"), this,
                  SLOT(prepareForSleep(bool)));
    if (!sessionID_) {
        sessionID_ = qEnvironmentVariable("XDG_SESSION_ID");
    }
    QDBusMessage call;
    if (!sessionID_->isEmpty()) {
        call = QDBusMessage::createMethodCall(service, managerPath, managerInterface,
                                              QStringLiteral("GetSession"));
        call << *sessionID_;
    } else {
        call = QDBusMessage::createMethodCall(service, managerPath, managerInterface,
                                              QStringLiteral("GetSessionByPID"));
        call << static_cast<uint>(::getpid());
    }
    whenAnswered(*bus_, call, this, [this](const QDBusMessage& reply) { followSession(reply); });
}

void LogindSystemEvents::followSession(const QDBusMessage& reply) {
    if (reply.arguments().isEmpty()) {
        return;
    }
    const QDBusObjectPath path = qdbus_cast<QDBusObjectPath>(reply.arguments().constFirst());
    if (path.path().isEmpty()) {
        return;
    }
    sessionPath_ = path.path();
    bus_->connect(service, sessionPath_, propertiesInterface, QStringLiteral("PropertiesChanged"), this,
                  SLOT(sessionPropertiesChanged(QString, QVariantMap, QStringList)));
    readActive();
}

void LogindSystemEvents::readActive() {
    QDBusMessage call =
        QDBusMessage::createMethodCall(service, sessionPath_, propertiesInterface, QStringLiteral("Get"));
    call << sessionInterface << activeProperty;
    whenAnswered(*bus_, call, this, [this](const QDBusMessage& reply) {
        if (reply.arguments().isEmpty()) {
            return;
        }
        const QVariant value = qdbus_cast<QDBusVariant>(reply.arguments().constFirst()).variant();
        if (value.typeId() == QMetaType::Bool) {
            setActive(value.toBool());
        }
    });
}

void LogindSystemEvents::prepareForSleep(bool starting) {
    if (starting) {
        Q_EMIT willSleep();
    } else {
        Q_EMIT didWake();
    }
}

void LogindSystemEvents::sessionPropertiesChanged(const QString& interface, const QVariantMap& changed,
                                                  const QStringList& invalidated) {
    if (interface != sessionInterface) {
        return;
    }
    if (const auto found = changed.constFind(activeProperty);
        found != changed.constEnd() && found->typeId() == QMetaType::Bool) {
        setActive(found->toBool());
    } else if (invalidated.contains(activeProperty)) {
        readActive();
    }
}

void LogindSystemEvents::setActive(bool active) {
    // The program starts as if its session were in front; a first answer that it is not is a change too.
    const bool previous = std::exchange(active_, active).value_or(true);
    if (previous == active) {
        return;
    }
    if (active) {
        Q_EMIT sessionBecameActive();
    } else {
        Q_EMIT sessionResigned();
    }
}

} // namespace corvelle
