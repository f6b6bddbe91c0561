#include "AnalyticsCollectorAnswer.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace corvelle::test {

TestRoute analyticsCollectorAnswer(const LoggedRequest& request) {
    TestRoute route;
    if (request.method == "GET") {
        route.body = R"({"service":"corvelle-analytics","version":1,"enabled":true})";
        return route;
    }
    QJsonArray accepted;
    for (const QJsonValue& report : uploadedReports(request)) {
        accepted.append(QJsonObject{{QStringLiteral("event_id"), report[QStringLiteral("event_id")]},
                                    {QStringLiteral("revision"), report[QStringLiteral("revision")]}});
    }
    route.body = QJsonDocument(QJsonObject{{QStringLiteral("accepted"), accepted}}).toJson();
    return route;
}

QJsonArray uploadedReports(const LoggedRequest& request) {
    return QJsonDocument::fromJson(request.body).object()[QStringLiteral("reports")].toArray();
}

} // namespace corvelle::test
