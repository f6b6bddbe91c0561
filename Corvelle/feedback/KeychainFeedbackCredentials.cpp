/*
 * Resolves an endpoint to its feedback token: the storage is asked first, under a hash of the
 * endpoint, and a random token is made and saved when it holds none.
 */
#include "feedback/KeychainFeedbackCredentials.h"

#include "feedback/FeedbackFailure.h"
#include "foundation/CorvelleIdentity.h"
#include "foundation/SecureRandom.h"
#include "foundation/Sha256.h"

namespace corvelle {

namespace {

constexpr qsizetype tokenBytes = 32;

} // namespace

KeychainFeedbackCredentials::KeychainFeedbackCredentials(std::unique_ptr<FeedbackCredentialStorage> storage)
    : storage_(std::move(storage)) {}

QCoro::Task<QString> KeychainFeedbackCredentials::token(QString endpoint) {
    const QString accountName = account(endpoint);
    const QString service = CorvelleIdentity::feedbackCredentialService();
    if (std::optional<QString> stored = co_await storage_->read(service, accountName)) {
        co_return *stored;
    }
    QByteArray random;
    try {
        random = SecureRandom::bytes(tokenBytes);
    } catch (const RandomSourceError&) {
        throw FeedbackFailure::message(QStringLiteral("无法创建安全的反馈凭证，请稍后重试。"));
    }
    // What save returns is handed out, not the value made here, because the storage may already
    // have kept another writer's token. The 32 bytes become 64 hexadecimal characters.
    co_return co_await storage_->save(QString::fromLatin1(random.toHex()), service, accountName);
}

QString KeychainFeedbackCredentials::account(QStringView endpoint) {
    return Sha256::hex(endpoint.toUtf8());
}

} // namespace corvelle
