#pragma once

#include "foundation/JsonForward.h"

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QVariant>

#include <rapidjson/document.h>

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace corvelle {

// Thrown by every strict JSON reader; the text names the member that was refused.
class DecodingError : public std::runtime_error {
public:
    explicit DecodingError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

namespace Json {

[[noreturn]] void fail(std::string_view context, std::string_view problem);

// Only integral numbers within T's range: an 8-bit field refuses 256 and 1.5, accepts 1e2.
template <std::integral T>
requires(!std::same_as<T, bool>) T toInteger(const Value& value, std::string_view context) {
    if (value.IsInt64()) {
        if (std::in_range<T>(value.GetInt64())) {
            return static_cast<T>(value.GetInt64());
        }
        fail(context, "integer out of range");
    }
    if (value.IsUint64()) {
        if (std::in_range<T>(value.GetUint64())) {
            return static_cast<T>(value.GetUint64());
        }
        fail(context, "integer out of range");
    }
    if (!value.IsDouble()) {
        fail(context, "expected an integer");
    }
    const double number = value.GetDouble();
    if (std::floor(number) != number) {
        fail(context, "expected an integer");
    }
    constexpr double lowest = static_cast<double>(std::numeric_limits<T>::min());
    // 2^digits, exact as a double unlike max() of a 64-bit type.
    constexpr double above = static_cast<double>(std::numeric_limits<T>::max() / 2 + 1) * 2.0;
    if (number < lowest || number >= above) {
        fail(context, "integer out of range");
    }
    return static_cast<T>(number);
}

bool toBool(const Value& value, std::string_view context);
double toDouble(const Value& value, std::string_view context);
QString toString(const Value& value, std::string_view context);
// The value itself once it is known to be an object or an array.
const Value& toObject(const Value& value, std::string_view context);
Value::ConstArray toArray(const Value& value, std::string_view context);

// The member of an object, none when it is missing. Of repeated names the last one counts.
const Value* find(const Value& object, std::string_view key);

// A reader takes the value and the member's name, or only the value.
template <class Reader> auto read(const Reader& reader, const Value& value, std::string_view key) {
    if constexpr (std::is_invocable_v<const Reader&, const Value&, std::string_view>) {
        return reader(value, key);
    } else {
        return reader(value);
    }
}

// For optional members a missing member and null are the same.
template <class Reader>
auto optional(const Value& object, std::string_view key, const Reader& reader)
    -> std::optional<decltype(read(reader, object, key))> {
    const Value* member = find(object, key);
    if (!member || member->IsNull()) {
        return std::nullopt;
    }
    return read(reader, *member, key);
}

template <class Reader> auto required(const Value& object, std::string_view key, const Reader& reader) {
    const Value* member = find(object, key);
    if (!member) {
        fail(key, "missing member");
    }
    return read(reader, *member, key);
}

// A whole parsed document. It owns the values that root() and everything read from it point to.
class Document {
public:
    // Throws DecodingError for anything but one well-formed JSON text in UTF-8.
    static Document parse(const QByteArray& bytes);

    const Value& root() const { return *document_; }

private:
    explicit Document(std::unique_ptr<rapidjson::Document> document) : document_(std::move(document)) {}

    std::unique_ptr<rapidjson::Document> document_;
};

// Parses a whole document that must be an object.
Document parseObject(const QByteArray& bytes);

// Any value as Qt's variants: objects as QVariantMap, arrays as QVariantList, integers as qlonglong (or
// qulonglong above its range), other numbers as double, null as nullptr. For documents without a fixed shape;
// typed documents use the strict readers.
QVariant toVariant(const Value& value);

// Writes a document in one pass, in the same bytes as Qt's JSON writer: object members in ascending order
// of their names (the writer's caller gives them so), numbers in their shortest form, non-ASCII text as
// UTF-8. The indented layout uses four spaces per level and ends with a newline.
class Writer {
public:
    enum class Layout { compact, indented };

    explicit Writer(Layout layout = Layout::compact);

    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    // Names the next value of the object being written.
    Writer& key(std::string_view name);

    void null();
    void boolean(bool value);
    template <std::integral T>
    requires(!std::same_as<T, bool>) void integer(T value) {
        if constexpr (std::is_signed_v<T>) {
            signedInteger(value);
        } else {
            unsignedInteger(value);
        }
    }
    // A whole double within 2^53 is written as an integer, anything not finite as null.
    void number(double value);
    void string(QStringView text);
    // The form toVariant() reads: maps as objects, lists as arrays, integers, doubles, text, Booleans; any
    // other type as null.
    void variant(const QVariant& value);

    // The bytes written so far; the writer is empty afterwards.
    QByteArray take();

private:
    struct Level {
        bool object = false;
        bool empty = true;
#ifndef NDEBUG
        std::string lastKey;
#endif
    };

    void signedInteger(std::int64_t value);
    void unsignedInteger(std::uint64_t value);
    void beforeValue();
    void open(char bracket, bool object);
    void close(char bracket);
    void newline(std::size_t depth);

    Layout layout_;
    std::string bytes_;
    std::vector<Level> levels_;
    bool afterKey_ = false;
};

// The bytes of a value that writes itself with `toJson(Json::Writer&) const`.
template <class T> QByteArray encode(const T& value, Writer::Layout layout = Writer::Layout::compact) {
    Writer writer(layout);
    value.toJson(writer);
    return writer.take();
}

} // namespace Json
} // namespace corvelle
