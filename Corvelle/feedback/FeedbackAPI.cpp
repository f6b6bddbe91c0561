#include "feedback/FeedbackAPI.h"

#include "feedback/FeedbackEndpoint.h"
#include "feedback/FeedbackFailure.h"
#include "feedback/FeedbackHealth.h"
#include "foundation/Json.h"

#include <QUrl>

#include <chrono>

namespace corvelle {

namespace {

using namespace std::chrono_literals;

constexpr std::chrono::milliseconds healthTimeout = 8s;
constexpr qint64 maximumHealthBytes = 1024;
constexpr std::chrono::milliseconds ticketTimeout = 30s;

FeedbackFailure invalidAddress() {
    return FeedbackFailure::message(QStringLiteral("反馈服务地址无效。"));
}

FeedbackFailure notReady() {
    return FeedbackFailure::message(QStringLiteral("反馈服务暂未就绪。"));
}

FeedbackFailure unreadableReply() {
    return FeedbackFailure::message(QStringLiteral("反馈服务的响应无法识别，内容已保留，可稍后重试确认。"));
}

// The endpoint with the path in place of its own, which is only ever empty or "/". The path's segments are
// kept as they are: an empty segment or a dot segment, which resolving would drop or fold into its
// neighbour, makes it a path that does not resolve.
QUrl resolve(const QString& endpoint, const QString& path) {
    std::optional<QUrl> url = FeedbackEndpoint::validated(endpoint);
    if (!url || !path.startsWith(u'/')) {
        throw invalidAddress();
    }
    url->setPath(path, QUrl::StrictMode);
    const QString written = url->path(QUrl::FullyEncoded);
    for (const QStringView segment : QStringView(written).sliced(1).split(u'/')) {
        if (segment.isEmpty() || segment == u"." || segment == u"..") {
            throw invalidAddress();
        }
    }
    if (!url->isValid()) {
        throw invalidAddress();
    }
    return *url;
}

QString ticketSegment(QStringView id) {
    return QString::fromLatin1(QUrl::toPercentEncoding(id.toString()));
}

} // namespace

FeedbackAPI::FeedbackAPI(std::unique_ptr<HttpClient> session) : session_(std::move(session)) {}

QCoro::Task<> FeedbackAPI::checkAvailability(QString endpoint) {
    HttpRequest request("GET", resolve(endpoint, QStringLiteral("/health")), healthTimeout);
    request.headers = {{"Accept", "application/json"}};
    request.maximumBytes = maximumHealthBytes;
    HttpAnswer answer;
    try {
        answer = co_await session_->send(std::move(request));
    } catch (const BodyTooLargeError&) {
        throw notReady();
    }
    std::optional<FeedbackHealth> health;
    if (answer.status == 200) {
        try {
            health = FeedbackHealth::decode(answer.body);
        } catch (const DecodingError&) {
            // An unreadable body is a service that is not ready.
        }
    }
    if (!health || !health->isReady()) {
        throw notReady();
    }
}

QCoro::Task<FeedbackTicket> FeedbackAPI::request(QString endpoint, QString path, QByteArray method,
                                                 QString token, std::optional<QByteArray> body) {
    HttpRequest request(std::move(method), resolve(endpoint, path), ticketTimeout);
    request.headers = {{"Authorization", "Bearer " + token.toUtf8()}, {"Content-Type", "application/json"}};
    request.body = std::move(body);
    request.maximumBytes = maximumTicketBytes;
    HttpAnswer answer;
    try {
        answer = co_await session_->send(std::move(request));
    } catch (const BodyTooLargeError&) {
        throw unreadableReply();
    }
    if (answer.status < 200 || answer.status > 299) {
        throw FeedbackFailure::forStatus(answer.status, answer.body);
    }
    try {
        co_return FeedbackTicket::decode(answer.body, FeedbackKeyForm::reply);
    } catch (const DecodingError&) {
        throw unreadableReply();
    }
}

QString FeedbackAPI::submissionPath() {
    return QStringLiteral("/v1/feedback");
}

QString FeedbackAPI::ticketPath(QStringView id) {
    return submissionPath() + u'/' + ticketSegment(id);
}

QString FeedbackAPI::messagesPath(QStringView id) {
    return ticketPath(id) + QStringLiteral("/messages");
}

} // namespace corvelle
