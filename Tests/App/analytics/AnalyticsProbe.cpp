/*
 * Runs the analytics service once in a process of its own and prints what it did as one compact
 * JSON object. The transport counts an exchange when it begins and then suspends for ever, so the
 * printed number shows what the service started, not what succeeded. The folder comes from the
 * command line, which lets a test run the same steps as another user.
 */
#include "analytics/AnalyticsProbe.h"

#include "analytics/AnalyticsService.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <cstring>

namespace corvelle::test {

namespace {

// Counts what the service asks of the collector; no answer ever comes.
class SilentTransport final : public AnalyticsTransport {
public:
    explicit SilentTransport(int& exchanges) : exchanges_(exchanges) {}

    QCoro::Task<> checkAvailability(QUrl) override {
        ++exchanges_;
        // Nothing resumes this coroutine, so the service sees neither success nor failure.
        co_await std::suspend_always();
    }
    QCoro::Task<std::vector<AnalyticsReceipt>> send(std::vector<AnalyticsReport>, QUrl) override {
        ++exchanges_;
        co_await std::suspend_always();
        co_return {};
    }
    void cancel() override {}

private:
    int& exchanges_;
};

} // namespace

std::optional<int> runAnalyticsProbeIfRequested(int argc, char** argv) {
    // None means that the probe was not asked for; a value is the exit code.
    if (argc != 3 || std::strcmp(argv[1], "--analytics-probe") != 0) {
        return std::nullopt;
    }
    // QCoreApplication keeps a reference to this count, so it must stay alive; 1 hides the probe's
    // own arguments.
    int applicationArgc = 1;
    QCoreApplication application(applicationArgc, argv);

    // Declared before the service, whose transport refers to it until destroyed.
    int exchanges = 0;
    AnalyticsService::Options options;
    options.fileURL = QFile::decodeName(argv[2]) + QStringLiteral("/analytics.json");
    options.endpoint = QUrl(QStringLiteral("https://stats.example.com/v1/analytics"));
    options.featureEnabled = true;
    AnalyticsService::Collaborators collaborators;
    collaborators.transport = std::make_unique<SilentTransport>(exchanges);
    collaborators.environment = [] {
        return AnalyticsEnvironment(QStringLiteral("1.4"), QStringLiteral("140"), QStringLiteral("26.0"),
                                    QStringLiteral("x86_64"), 1);
    };
    AnalyticsService service(options, std::move(collaborators));
    const Configuration configuration;
    service.start(configuration);
    service.record(AnalyticsAction::application, configuration);

    const QJsonObject report{
        {QStringLiteral("notice"), service.notice() ? QJsonValue(*service.notice()) : QJsonValue()},
        {QStringLiteral("consentToken"), service.consentToken().has_value()},
        {QStringLiteral("exchanges"), exchanges},
    };
    const QByteArray line = QJsonDocument(report).toJson(QJsonDocument::Compact);
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stdout);
    std::fflush(stdout);
    return 0;
}

} // namespace corvelle::test
