#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <optional>
#include <stdexcept>

namespace corvelle {

// The secret store could not be asked: it is locked, refused access or is not there. The text is the store's
// own, for a developer; it never holds a secret.
class SecretStorageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The desktop's store of secrets: one text per (service, account) pair, kept on this machine only and never
// in a file of ours. Asked on the GUI thread; a store that waits for the user to unlock it keeps the caller
// suspended, not the event loop.
class SecretStorage {
public:
    virtual ~SecretStorage() = default;

    // The bytes stored under the pair as they are, none when nothing is; SecretStorageError otherwise.
    virtual QCoro::Task<std::optional<QByteArray>> read(QString service, QString account) = 0;
    // Stores the text under the pair, replacing what was there, with the label that the store shows for it;
    // SecretStorageError when it cannot.
    virtual QCoro::Task<> store(QString service, QString account, QString label, QString value) = 0;
};

} // namespace corvelle
