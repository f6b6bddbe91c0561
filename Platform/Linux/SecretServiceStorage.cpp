#include "Linux/SecretServiceStorage.h"

#include <QCoroSignal>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QMap>

#include <qt6keychain/keychain.h>

namespace corvelle {

namespace {

using Attributes = QMap<QString, QString>;

const QString secretsService = QStringLiteral("org.freedesktop.secrets");

// A job deletes itself once it has reported, after the awaiting call has read it, so that QtKeychain's
// callbacks never outlive it.
template <class Job> Job* newJob(const QString& service, const QString& account) {
    auto* job = new Job(service);
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(account);
    return job;
}

QCoro::Task<QDBusMessage> call(QDBusMessage message) {
    QDBusPendingCallWatcher watcher(QDBusConnection::sessionBus().asyncCall(message));
    co_await qCoro(&watcher, &QDBusPendingCallWatcher::finished);
    co_return watcher.reply();
}

} // namespace

QCoro::Task<std::optional<QByteArray>> SecretServiceStorage::read(QString service, QString account) {
    auto* job = newJob<QKeychain::ReadPasswordJob>(service, account);
    job->start();
    co_await qCoro(job, &QKeychain::Job::finished);
    switch (job->error()) {
    case QKeychain::NoError:
        co_return job->binaryData();
    case QKeychain::EntryNotFound:
        co_return std::nullopt;
    default:
        throw SecretStorageError(job->errorString().toStdString());
    }
}

QCoro::Task<> SecretServiceStorage::store(QString service, QString account, QString label, QString value) {
    auto* job = newJob<QKeychain::WritePasswordJob>(service, account);
    job->setTextData(value);
    job->start();
    co_await qCoro(job, &QKeychain::Job::finished);
    if (job->error() != QKeychain::NoError) {
        throw SecretStorageError(job->errorString().toStdString());
    }
    co_await setLabel(service, account, label);
}

QCoro::Task<> SecretServiceStorage::setLabel(QString service, QString account, QString label) {
    qDBusRegisterMetaType<Attributes>();
    // QtKeychain's attributes of the item: "server" is the service, "user" the key.
    QDBusMessage search = QDBusMessage::createMethodCall(
        secretsService, QStringLiteral("/org/freedesktop/secrets"),
        QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("SearchItems"));
    search << QVariant::fromValue(
        Attributes{{QStringLiteral("server"), service}, {QStringLiteral("user"), account}});
    const QDBusMessage found = co_await call(search);
    if (found.type() != QDBusMessage::ReplyMessage || found.arguments().isEmpty()) {
        // Without the Secret Service (another backend of QtKeychain) the item keeps QtKeychain's label; the
        // secret itself is stored.
        co_return;
    }
    const auto unlocked = qdbus_cast<QList<QDBusObjectPath>>(found.arguments().constFirst());
    for (const QDBusObjectPath& item : unlocked) {
        QDBusMessage set = QDBusMessage::createMethodCall(secretsService, item.path(),
                                                          QStringLiteral("org.freedesktop.DBus.Properties"),
                                                          QStringLiteral("Set"));
        set << QStringLiteral("org.freedesktop.Secret.Item") << QStringLiteral("Label")
            << QVariant::fromValue(QDBusVariant(label));
        co_await call(set);
    }
}

} // namespace corvelle
