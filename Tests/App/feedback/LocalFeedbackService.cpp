#include "feedback/LocalFeedbackService.h"

#include "feedback/FeedbackDiagnostics.h"
#include "foundation/Base64.h"
#include "foundation/Json.h"

namespace corvelle::test {

namespace {

constexpr double serviceTime = 1767225600;
const QByteArray ticketsPath = "/v1/feedback";

QString text(const Json::Value& object, const char* key) {
    const Json::Value* member = Json::find(object, key);
    return member ? Json::toString(*member, key) : QString();
}

} // namespace

LocalFeedbackService::LocalFeedbackService(const TestCertificateAuthority& authority) : server_(authority) {
    server_.setHandler([this](const LoggedRequest& request) {
        if (intercept) {
            if (std::optional<TestRoute> answered = intercept(request)) {
                return answered;
            }
        }
        return std::optional(handle(request));
    });
}

QString LocalFeedbackService::endpoint() const {
    return QStringLiteral("https://127.0.0.1:%1").arg(server_.port());
}

QList<LoggedRequest> LocalFeedbackService::requestsTo(const QByteArray& method,
                                                      const QByteArray& path) const {
    QList<LoggedRequest> matching;
    for (const LoggedRequest& request : requests()) {
        if (request.method == method && request.path == path) {
            matching.append(request);
        }
    }
    return matching;
}

QByteArray LocalFeedbackService::reply(const FeedbackTicket& ticket) {
    QByteArray local = ticket.encode();
    for (const auto& [field, key] : {std::pair{"\"createdAt\":", "\"created_at\":"},
                                     {"\"updatedAt\":", "\"updated_at\":"},
                                     {"\"appVersion\":", "\"app_version\":"},
                                     {"\"osVersion\":", "\"os_version\":"}}) {
        local.replace(field, key);
    }
    return local;
}

TestRoute LocalFeedbackService::answer(int status, const QByteArray& body) {
    TestRoute route;
    route.status = status;
    route.body = body;
    route.headers = {{"Content-Type", "application/json"}};
    return route;
}

TestRoute LocalFeedbackService::handle(const LoggedRequest& request) {
    if (request.method == "GET" && request.path == "/health") {
        return answer(200, R"({"service":"corvelle-feedback","version":1})");
    }
    if (!request.header("Authorization").value_or(QByteArray()).startsWith("Bearer ")) {
        return answer(401, {});
    }
    const QList<QByteArray> segments = request.path.sliced(1).split('/');
    if (segments.size() < 2 || segments[0] != "v1" || segments[1] != "feedback") {
        return answer(404, {});
    }
    try {
        if (request.method == "POST" && request.path == ticketsPath) {
            const Json::Document sent = Json::parseObject(request.body);
            const QString id = text(sent.root(), "id");
            if (!tickets.contains(id)) {
                FeedbackTicket ticket{
                    .id = id,
                    .category = *FeedbackCategory::fromRawValue(text(sent.root(), "category")),
                    .body = text(sent.root(), "body"),
                    .diagnostics = std::nullopt,
                    .attachments = {},
                    .status = QStringLiteral("new"),
                    .createdAt = serviceTime,
                    .updatedAt = serviceTime,
                    .messages = {},
                };
                if (const Json::Value* diagnostics = Json::find(sent.root(), "diagnostics")) {
                    ticket.diagnostics = FeedbackDiagnostics::fromJson(*diagnostics, FeedbackKeyForm::reply);
                }
                for (const Json::Value& attachment :
                     Json::toArray(*Json::find(sent.root(), "attachments"), "attachments")) {
                    const QByteArray data = Base64::decode(text(attachment, "data")).value();
                    ticket.attachments.push_back(
                        {text(attachment, "id"), text(attachment, "name"), data.size()});
                    images.insert(text(attachment, "id"), data);
                }
                tickets.emplace(id, ticket);
            }
            return answer(201, reply(tickets.at(id)));
        }
        const QString id = QUrl::fromPercentEncoding(segments.value(2));
        if (!tickets.contains(id)) {
            return answer(404, {});
        }
        FeedbackTicket& ticket = tickets.at(id);
        if (request.method == "POST" && segments.size() == 4 && segments[3] == "messages") {
            const Json::Document sent = Json::parseObject(request.body);
            const QString messageId = text(sent.root(), "id");
            if (std::none_of(ticket.messages.begin(), ticket.messages.end(),
                             [&](const FeedbackMessage& message) { return message.id == messageId; })) {
                ticket.messages.push_back(
                    {messageId, QStringLiteral("user"), text(sent.root(), "body"), serviceTime + 60});
                ticket.updatedAt = serviceTime + 60;
            }
            return answer(200, reply(ticket));
        }
        if (request.method == "GET" && segments.size() == 3) {
            return answer(200, reply(ticket));
        }
    } catch (const std::exception&) {
        return answer(400, {});
    }
    return answer(404, {});
}

} // namespace corvelle::test
