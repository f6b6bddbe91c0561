#pragma once

#include "feedback/FeedbackCredentialStorage.h"
#include "feedback/FeedbackCredentials.h"

#include <QStringView>

#include <memory>

namespace corvelle {

// One random token per endpoint, made the first time it is asked for and kept in the storage from then on.
class KeychainFeedbackCredentials final : public FeedbackCredentials {
public:
    explicit KeychainFeedbackCredentials(std::unique_ptr<FeedbackCredentialStorage> storage);

    FeedbackCredentialStorage& storage() const { return *storage_; }

    // A stored token unchanged; else 32 secure random bytes in lower-case hexadecimal, as the storage kept
    // them or the token of a writer that came first.
    QCoro::Task<QString> token(QString endpoint) override;

    // The account of an endpoint: the SHA-256 of its UTF-8 bytes in lower-case hexadecimal.
    static QString account(QStringView endpoint);

private:
    std::unique_ptr<FeedbackCredentialStorage> storage_;
};

} // namespace corvelle
