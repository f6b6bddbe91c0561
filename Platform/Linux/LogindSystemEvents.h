#pragma once

#include "SystemEvents.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace corvelle {

// Sleep and the session's activity from logind on the system bus: the manager's PrepareForSleep signal,
// and the Active property of this process's session (the session named by XDG_SESSION_ID, else the one
// logind finds for this process). Without a system bus or without logind it reports nothing.
class LogindSystemEvents final : public SystemEvents {
    Q_OBJECT

public:
    // Without a bus the system bus is used; without a session id XDG_SESSION_ID is read at start.
    explicit LogindSystemEvents(std::optional<QDBusConnection> bus = std::nullopt,
                                std::optional<QString> sessionID = std::nullopt, QObject* parent = nullptr);

    void start() override;

private Q_SLOTS:
    void prepareForSleep(bool starting);
    void sessionPropertiesChanged(const QString& interface, const QVariantMap& changed,
                                  const QStringList& invalidated);

private:
    void followSession(const QDBusMessage& reply);
    void readActive();
    void setActive(bool active);

    std::optional<QDBusConnection> bus_;
    std::optional<QString> sessionID_;
    QString sessionPath_;
    bool started_ = false;
    std::optional<bool> active_;
};

} // namespace corvelle
