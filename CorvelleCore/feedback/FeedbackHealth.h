#pragma once

#include "foundation/JsonForward.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace corvelle {

// The body of the feedback service's availability answer, read with its keys as they are.
struct FeedbackHealth {
    QString service;
    qint64 version = 0;

    bool operator==(const FeedbackHealth&) const = default;

    // The answer of a service that is ready: "corvelle-feedback", version 1.
    bool isReady() const;

    // Throws DecodingError unless the bytes are an object with both members of their types.
    static FeedbackHealth decode(const QByteArray& bytes);
    static FeedbackHealth fromJson(const Json::Value& value);
};

} // namespace corvelle
