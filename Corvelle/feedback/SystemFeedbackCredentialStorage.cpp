/*
 * Reads and saves feedback tokens through the secret store, turning its errors into two
 * user-facing messages. Saving runs read, store and read in that order, so a token already there
 * wins.
 */
#include "feedback/SystemFeedbackCredentialStorage.h"

#include "SecretStorage.h"
#include "feedback/FeedbackFailure.h"

#include <QStringDecoder>

namespace corvelle {

namespace {

FeedbackFailure unreadable() {
    return FeedbackFailure::message(QStringLiteral("无法读取反馈凭证，请解锁系统钥匙串后重试。"));
}

FeedbackFailure unsaved() {
    return FeedbackFailure::message(QStringLiteral("反馈凭证未能存入钥匙串，内容已保留，请稍后重试。"));
}

} // namespace

SystemFeedbackCredentialStorage::SystemFeedbackCredentialStorage(SecretStorage& secrets)
    : secrets_(secrets) {}

QCoro::Task<std::optional<QString>> SystemFeedbackCredentialStorage::read(QString service, QString account) {
    std::optional<QByteArray> bytes;
    try {
        bytes = co_await secrets_.read(service, account);
    } catch (const SecretStorageError&) {
        throw unreadable();
    }
    if (!bytes) {
        co_return std::nullopt;
    }
    // Stateless makes a sequence cut off at the end an error instead of input to be continued;
    // ConvertInitialBom keeps a leading byte order mark as a character instead of dropping it.
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    // The decoding runs in this conversion to QString, so hasError has a result to report only
    // after it.
    QString text = utf8.decode(*bytes);
    if (utf8.hasError()) {
        throw unreadable();
    }
    co_return text;
}

QCoro::Task<QString> SystemFeedbackCredentialStorage::save(QString value, QString service, QString account) {
    if (std::optional<QString> stored = co_await read(service, account)) {
        co_return *stored;
    }
    try {
        co_await secrets_.store(service, account, QStringLiteral("Corvelle Feedback"), value);
    } catch (const SecretStorageError&) {
        throw unsaved();
    }
    std::optional<QString> stored = co_await read(service, account);
    if (!stored) {
        throw unsaved();
    }
    co_return *stored;
}

} // namespace corvelle
