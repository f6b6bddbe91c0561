#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>

namespace corvelle {

// The secret store behind the feedback credentials: one text per service and account. Failures are
// FeedbackFailure with the text the user sees.
class FeedbackCredentialStorage {
public:
    virtual ~FeedbackCredentialStorage() = default;

    // The stored text, none when nothing is stored.
    virtual QCoro::Task<std::optional<QString>> read(QString service, QString account) = 0;
    // Stores the value unless a text is already stored; the text stored afterwards, which is the other one
    // when another writer got there first.
    virtual QCoro::Task<QString> save(QString value, QString service, QString account) = 0;
};

} // namespace corvelle
