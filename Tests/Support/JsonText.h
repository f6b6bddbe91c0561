#pragma once

#include "foundation/Json.h"

#include <QByteArray>

namespace corvelle::test {

// What T::fromJson reads from a JSON text; the document lives as long as the reading.
template <class T> T fromJsonText(const QByteArray& text) {
    const Json::Document document = Json::Document::parse(text);
    return T::fromJson(document.root());
}

// The value written by its toJson and read back by fromJson.
template <class T> T roundTrip(const T& value) {
    return fromJsonText<T>(Json::encode(value));
}

} // namespace corvelle::test
