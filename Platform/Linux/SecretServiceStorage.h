#pragma once

#include "SecretStorage.h"

namespace corvelle {

// The desktop's Secret Service through QtKeychain, never its plain-text fallback: without a reachable store
// every call fails and nothing is written anywhere else. The pair is QtKeychain's service and key.
class SecretServiceStorage final : public SecretStorage {
public:
    QCoro::Task<std::optional<QByteArray>> read(QString service, QString account) override;
    QCoro::Task<> store(QString service, QString account, QString label, QString value) override;

private:
    // QtKeychain names an item after its service; the Secret Service lets its label be set afterwards.
    static QCoro::Task<> setLabel(QString service, QString account, QString label);
};

} // namespace corvelle
