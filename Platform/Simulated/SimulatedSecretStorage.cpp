/*
 * Keeps each secret as UTF-8 bytes in a hash keyed by service and account; storing under the same
 * pair again replaces the value, and the label is ignored.
 */
#include "Simulated/SimulatedSecretStorage.h"

namespace corvelle {

QCoro::Task<std::optional<QByteArray>> SimulatedSecretStorage::read(QString service, QString account) {
    const auto found = values_.constFind({service, account});
    if (found == values_.constEnd()) {
        co_return std::nullopt;
    }
    co_return *found;
}

QCoro::Task<> SimulatedSecretStorage::store(QString service, QString account, QString, QString value) {
    values_.insert({service, account}, value.toUtf8());
    co_return;
}

} // namespace corvelle
