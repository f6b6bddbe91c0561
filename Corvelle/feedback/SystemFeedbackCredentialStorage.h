#pragma once

#include "feedback/FeedbackCredentialStorage.h"

namespace corvelle {

class SecretStorage;

// The feedback credentials in the desktop's secret store, each item labelled "Corvelle Feedback". The store
// replaces on store, so saving reads first, stores only when nothing is there, and reads again to return what
// is kept, the token of a writer that stored in between included.
class SystemFeedbackCredentialStorage final : public FeedbackCredentialStorage {
public:
    // The platform's store, which outlives this.
    explicit SystemFeedbackCredentialStorage(SecretStorage& secrets);

    // A store that cannot be asked, and stored bytes that are not UTF-8, fail with the read text.
    QCoro::Task<std::optional<QString>> read(QString service, QString account) override;
    // A store that refuses the value, or keeps nothing after it, fails with the save text.
    QCoro::Task<QString> save(QString value, QString service, QString account) override;

private:
    SecretStorage& secrets_;
};

} // namespace corvelle
