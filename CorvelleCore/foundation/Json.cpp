#include "foundation/Json.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace corvelle::Json {

void fail(QStringView context, QStringView problem) {
    throw DecodingError(context.toString() + QStringLiteral(": ") + problem.toString());
}

bool toBool(const QJsonValue& value, QStringView context) {
    if (!value.isBool()) {
        fail(context, u"expected true or false");
    }
    return value.toBool();
}

double toDouble(const QJsonValue& value, QStringView context) {
    if (!value.isDouble()) {
        fail(context, u"expected a number");
    }
    return value.toDouble();
}

QString toString(const QJsonValue& value, QStringView context) {
    if (!value.isString()) {
        fail(context, u"expected a string");
    }
    return value.toString();
}

QJsonObject toObject(const QJsonValue& value, QStringView context) {
    if (!value.isObject()) {
        fail(context, u"expected an object");
    }
    return value.toObject();
}

QJsonArray toArray(const QJsonValue& value, QStringView context) {
    if (!value.isArray()) {
        fail(context, u"expected an array");
    }
    return value.toArray();
}

QJsonObject parseObject(const QByteArray& bytes) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        throw DecodingError(QStringLiteral("document: ") + error.errorString());
    }
    if (!document.isObject()) {
        throw DecodingError(QStringLiteral("document: expected an object"));
    }
    return document.object();
}

} // namespace corvelle::Json
