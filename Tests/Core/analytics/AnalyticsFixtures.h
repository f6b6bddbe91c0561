#pragma once

#include "analytics/AnalyticsEnvironment.h"
#include "analytics/AnalyticsKeyForm.h"
#include "analytics/AnalyticsPreferences.h"
#include "foundation/Json.h"
#include "settings/Configuration.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>
#include <QTime>
#include <QTimeZone>

#include <functional>
#include <ostream>
#include <vector>

namespace corvelle {

// Failures show the records in their file form.
template <class T>
requires requires(const T& value, Json::Writer& out) {
    value.toJson(out, AnalyticsKeyForm::file);
}
void PrintTo(const T& value, std::ostream* os) {
    Json::Writer writer;
    value.toJson(writer, AnalyticsKeyForm::file);
    *os << writer.take().toStdString();
}

} // namespace corvelle

namespace corvelle::test {

inline AnalyticsPreferences samplePreferences(const QString& loginState = QStringLiteral("not_registered")) {
    return AnalyticsPreferences(Configuration(), loginState);
}

inline AnalyticsEnvironment sampleEnvironment() {
    return AnalyticsEnvironment(QStringLiteral("1.4"), QStringLiteral("140"), QStringLiteral("26.0"),
                                QStringLiteral("x86_64"), 2);
}

inline QDateTime utc(int year, int month, int day, int hour = 12, int minute = 0, int second = 0) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), QTimeZone::utc());
}

// The path of every member of a document, objects and arrays alike, from the root.
inline void memberPaths(const QJsonValue& value, const QStringList& prefix, std::vector<QStringList>& paths) {
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (const QString& key : object.keys()) {
            const QStringList path = prefix + QStringList{key};
            paths.push_back(path);
            memberPaths(object[key], path, paths);
        }
    } else if (value.isArray()) {
        const QJsonArray array = value.toArray();
        for (qsizetype index = 0; index < array.size(); ++index) {
            memberPaths(array[index], prefix + QStringList{QString::number(index)}, paths);
        }
    }
}

inline std::vector<QStringList> memberPaths(const QByteArray& document) {
    std::vector<QStringList> paths;
    memberPaths(QJsonDocument::fromJson(document).object(), {}, paths);
    return paths;
}

inline QJsonValue memberAt(const QByteArray& document, const QStringList& path) {
    QJsonValue value = QJsonDocument::fromJson(document).object();
    for (const QString& step : path) {
        value = value.isArray() ? value.toArray()[step.toLongLong()] : value.toObject()[step];
    }
    return value;
}

using MemberEdit = std::function<void(QJsonObject& parent, const QString& key)>;

inline QJsonValue edited(const QJsonValue& value, QStringList path, const MemberEdit& edit) {
    const QString head = path.takeFirst();
    if (value.isArray()) {
        QJsonArray array = value.toArray();
        const qsizetype index = head.toLongLong();
        array[index] = edited(array[index], path, edit);
        return array;
    }
    QJsonObject object = value.toObject();
    if (path.isEmpty()) {
        edit(object, head);
    } else {
        object[head] = edited(object[head], path, edit);
    }
    return object;
}

// The document with one member changed.
inline QByteArray edited(const QByteArray& document, const QStringList& path, const MemberEdit& edit) {
    const QJsonValue root = edited(QJsonDocument::fromJson(document).object(), path, edit);
    return QJsonDocument(root.toObject()).toJson(QJsonDocument::Compact);
}

// Values of another JSON type than the member's own; an integral member also refuses a fraction.
inline std::vector<QJsonValue> mistyped(const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::String:
        return {1, true, QJsonObject()};
    case QJsonValue::Double:
        return {QStringLiteral("1"), 1.5, false};
    case QJsonValue::Bool:
        return {1, QStringLiteral("true")};
    case QJsonValue::Object:
        return {QJsonArray(), QStringLiteral("{}")};
    case QJsonValue::Array:
        return {QJsonObject(), 0};
    default:
        return {};
    }
}

} // namespace corvelle::test
