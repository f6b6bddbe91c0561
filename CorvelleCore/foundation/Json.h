#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <cmath>
#include <concepts>
#include <limits>
#include <optional>
#include <stdexcept>

namespace corvelle {

// Thrown by every strict JSON reader; the text names the member that was refused.
class DecodingError : public std::runtime_error {
public:
    explicit DecodingError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

namespace Json {

[[noreturn]] void fail(QStringView context, QStringView problem);

// Only integral numbers within T's range: an 8-bit field refuses 256 and 1.5.
template <std::integral T> T toInteger(const QJsonValue& value, QStringView context) {
    if (!value.isDouble()) {
        fail(context, u"expected an integer");
    }
    const double number = value.toDouble();
    if (!std::isfinite(number) || number != std::floor(number)) {
        fail(context, u"expected an integer");
    }
    constexpr double lowest = static_cast<double>(std::numeric_limits<T>::min());
    // 2^digits is exact as a double, unlike max() for 64-bit types.
    constexpr double above = std::ldexp(1.0, std::numeric_limits<T>::digits);
    if (number < lowest || number >= above) {
        fail(context, u"integer out of range");
    }
    if constexpr (sizeof(T) == 8) {
        return static_cast<T>(value.toInteger());
    }
    return static_cast<T>(number);
}

bool toBool(const QJsonValue& value, QStringView context);
double toDouble(const QJsonValue& value, QStringView context);
QString toString(const QJsonValue& value, QStringView context);
QJsonObject toObject(const QJsonValue& value, QStringView context);
QJsonArray toArray(const QJsonValue& value, QStringView context);

// For optional members a missing member and null are the same.
inline bool isAbsent(const QJsonObject& object, QStringView key) {
    const QJsonValue value = object.value(key);
    return value.isUndefined() || value.isNull();
}

template <class Reader>
auto optional(const QJsonObject& object, QStringView key, Reader read)
    -> std::optional<decltype(read(QJsonValue(), key))> {
    if (isAbsent(object, key)) {
        return std::nullopt;
    }
    return read(object.value(key), key);
}

template <class Reader> auto required(const QJsonObject& object, QStringView key, Reader read) {
    if (!object.contains(key)) {
        fail(key, u"missing member");
    }
    return read(object.value(key), key);
}

// Parses a whole document that must be an object.
QJsonObject parseObject(const QByteArray& bytes);

} // namespace Json
} // namespace corvelle
