#pragma once

#include "SecretStorage.h"

#include <QHash>
#include <QPair>

namespace corvelle {

// Secrets in this process's memory only: unlike the rest of the Simulated platform they are never written to
// the state folder, and a new process starts with none.
class SimulatedSecretStorage final : public SecretStorage {
public:
    QCoro::Task<std::optional<QByteArray>> read(QString service, QString account) override;
    QCoro::Task<> store(QString service, QString account, QString label, QString value) override;

private:
    QHash<QPair<QString, QString>, QByteArray> values_;
};

} // namespace corvelle
