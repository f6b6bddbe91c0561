/*
 * Drives AnalyticsService through consent, activation, uploads, failures and withdrawal, with the
 * collector, the clock and the timer in the hands of the test. The service's transport parks each
 * exchange in a ScriptedCollector until settle() gives it an answer, tick() fires the captured
 * timer callback, and advance() moves the time that the service reads. Results show in three
 * places: the service's state and notice, the exchanges it opened, and the ledger file read back
 * from disk. An upload follows a probe that passed, so one round with the collector takes two
 * calls of succeed().
 */
#include "EventLoopWait.h"
#include "QtPrinters.h"
#include "TempDir.h"
#include "analytics/AnalyticsService.h"
#include "foundation/Json.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QPromise>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace corvelle {
namespace {

using test::readAll;
using test::waitUntil;

// Serves both as the configured endpoint and as the destination in prepared ledgers; the two must
// agree, or the service withdraws the stored consent when it is built.
const QString endpointText = QStringLiteral("https://stats.example.com/v1/analytics");

// The service's own texts.
const QString unreadableNotice =
    QStringLiteral("统计设置无法读取，已停止上报。可点击“关闭并清除本机统计”重置。");
const QString unsavableNotice = QStringLiteral("统计设置无法保存，已暂停上报。请检查配置目录权限。");
const QString consentNotice = QStringLiteral("统计服务连接成功后将自动开始分享；连接前不会采集使用数据。");
const QString notReadyNotice = QStringLiteral("统计服务暂未就绪，将自动重试；当前不采集使用数据。");
const QString retryNotice = QStringLiteral("暂时无法发送统计，稍后自动重试。");
const QString clearedNotice =
    QStringLiteral("已关闭分享，并清除本机统计。已经接收的数据不会因此从服务端删除。");

// One exchange with the collector; it waits until the test answers it.
struct Exchange {
    enum class Kind { probe, upload };

    Kind kind = Kind::probe;
    std::vector<AnalyticsReport> reports;
    QUrl endpoint;
    // Holds the transport's coroutine back: it awaits this promise's future and goes on once
    // settle() finishes it.
    QPromise<void> promise;
    // None: the exchange fails.
    std::optional<std::vector<AnalyticsReceipt>> answer;
    // Guards against answering one exchange twice; set before the coroutine goes on.
    bool answered = false;
    // The transport has handed the outcome back to its caller.
    bool resumed = false;
};

// Every exchange the service started, in order.
struct ScriptedCollector {
    std::vector<std::shared_ptr<Exchange>> exchanges;
    int cancels = 0;

    std::shared_ptr<Exchange> open(Exchange::Kind kind, std::vector<AnalyticsReport> reports, QUrl endpoint) {
        // Shared between this list and the transport's coroutine, so a reference to the exchange
        // holds when the list grows.
        auto exchange = std::make_shared<Exchange>();
        exchange->kind = kind;
        exchange->reports = std::move(reports);
        exchange->endpoint = std::move(endpoint);
        exchange->promise.start();
        exchanges.push_back(exchange);
        return exchange;
    }

    int waiting() const {
        return static_cast<int>(std::count_if(exchanges.begin(), exchanges.end(),
                                              [](const auto& exchange) { return !exchange->answered; }));
    }
};

class ScriptedTransport final : public AnalyticsTransport {
public:
    explicit ScriptedTransport(std::shared_ptr<ScriptedCollector> collector)
        : collector_(std::move(collector)) {}

    QCoro::Task<> checkAvailability(QUrl endpoint) override {
        const std::shared_ptr<Exchange> exchange =
            collector_->open(Exchange::Kind::probe, {}, std::move(endpoint));
        co_await exchange->promise.future();
        // Set before the outcome is passed on. The service's continuation runs in the same turn of
        // the event loop, so by the time settle() sees the flag the service has acted on the
        // outcome.
        exchange->resumed = true;
        // An empty answer is failure; a probe that passes carries an empty list instead, which is
        // still a value.
        if (!exchange->answer) {
            throw AnalyticsBadServerResponse();
        }
    }

    QCoro::Task<std::vector<AnalyticsReceipt>> send(std::vector<AnalyticsReport> reports,
                                                    QUrl endpoint) override {
        const std::shared_ptr<Exchange> exchange =
            collector_->open(Exchange::Kind::upload, std::move(reports), std::move(endpoint));
        co_await exchange->promise.future();
        exchange->resumed = true;
        if (!exchange->answer) {
            throw AnalyticsBadServerResponse();
        }
        co_return *exchange->answer;
    }

    // Answers still arrive afterwards, as a request already on its way may: the service must ignore them.
    void cancel() override { ++collector_->cancels; }

private:
    std::shared_ptr<ScriptedCollector> collector_;
};

// The upload timer, ticked by the test.
struct ManualTimer {
    // The interval stays after the timer is gone, while tick is cleared, so tick tells whether a
    // timer is running.
    std::optional<double> interval;
    std::function<void()> tick;
};

class ManualTimerHandle final : public RepeatingTimer {
public:
    explicit ManualTimerHandle(ManualTimer& timer) : timer_(timer) {}
    // Stands for stopping the timer: once the service drops its handle, no later tick can call
    // into it.
    ~ManualTimerHandle() override { timer_.tick = nullptr; }

private:
    ManualTimer& timer_;
};

// The acknowledgement the service requires: each report's identifier with the very revision that
// was sent.
std::vector<AnalyticsReceipt> receiptsFor(const std::vector<AnalyticsReport>& reports) {
    std::vector<AnalyticsReceipt> receipts;
    for (const AnalyticsReport& report : reports) {
        receipts.push_back({report.eventID, report.revision});
    }
    return receipts;
}

std::vector<QString> kinds(const std::vector<AnalyticsReport>& reports) {
    std::vector<QString> result;
    for (const AnalyticsReport& report : reports) {
        result.push_back(report.kind);
    }
    return result;
}

AnalyticsEnvironment environment() {
    return AnalyticsEnvironment(QStringLiteral("1.4"), QStringLiteral("140"), QStringLiteral("26.0"),
                                QStringLiteral("x86_64"), 2);
}

class AnalyticsServiceTest : public ::testing::Test {
protected:
    // The subfolder does not exist at first; the service makes it on its first save, and some
    // tests put a file in its place to make saving fail.
    QString file() const { return folder.path() + QStringLiteral("/Corvelle/analytics.json"); }

    AnalyticsService::Options options() const {
        AnalyticsService::Options made;
        made.fileURL = file();
        made.endpoint = QUrl(endpointText);
        made.featureEnabled = true;
        return made;
    }

    // Builds a service on the current file, clock and collector; adjust can change the options
    // first. start() is left to the caller, since some behaviour belongs to construction alone.
    // The transport holds the collector that is current now, so replacing the member later does
    // not reach this service.
    AnalyticsService& build(const std::function<void(AnalyticsService::Options&)>& adjust = {}) {
        AnalyticsService::Options made = options();
        if (adjust) {
            adjust(made);
        }
        AnalyticsService::Collaborators collaborators;
        collaborators.transport = std::make_unique<ScriptedTransport>(collector);
        // Reads the member at each call, so advance() takes effect without rebuilding.
        collaborators.clock = [this] { return now; };
        collaborators.environment = &environment;
        collaborators.loginState = [] { return QStringLiteral("enabled"); };
        collaborators.startTimer = [this](double seconds, std::function<void()> tick) {
            timer.interval = seconds;
            timer.tick = std::move(tick);
            return std::make_unique<ManualTimerHandle>(timer);
        };
        // The old service and its timer handle go first. Assigning directly would build the new
        // one, which reads and may rewrite the ledger file, while the old one still existed.
        service.reset();
        service = std::make_unique<AnalyticsService>(made, std::move(collaborators));
        return *service;
    }

    // Another start of a new installation, before a collector that has seen nothing yet.
    void buildFresh() {
        // A new collector makes the exchange and cancel counts start from zero. The clock is not
        // turned back, so in a loop each case begins at the time where the one before ended.
        collector = std::make_shared<ScriptedCollector>();
        QFile::remove(file());
        build();
    }

    // A tick of the upload timer, and the call it queues.
    void tick() {
        ASSERT_NE(timer.tick, nullptr) << "the timer runs";
        timer.tick();
        test::processPendingEvents();
    }

    void advance(qint64 seconds) { now = now.addSecs(seconds); }

    // Needs at least one exchange. The reference stays good when further exchanges open, because
    // the list holds pointers, but last() itself then gives another one.
    Exchange& last() { return *collector->exchanges.back(); }

    // Answers the exchange and waits until the service has its outcome.
    void settle(Exchange& exchange, std::optional<std::vector<AnalyticsReceipt>> answer) {
        ASSERT_FALSE(exchange.answered);
        // The answer must be in place before finish(), because the coroutine reads it when it
        // resumes. When the wait ends, the service's next step, such as the upload after a probe,
        // has already been opened.
        exchange.answer = std::move(answer);
        exchange.answered = true;
        exchange.promise.finish();
        ASSERT_TRUE(waitUntil([&exchange] { return exchange.resumed; }));
    }
    void succeed(Exchange& exchange) {
        // A probe needs no receipts, yet the list must be there, as none would mean failure.
        settle(exchange, exchange.kind == Exchange::Kind::upload ? receiptsFor(exchange.reports)
                                                                 : std::vector<AnalyticsReceipt>());
    }
    void fail(Exchange& exchange) { settle(exchange, std::nullopt); }

    // Consent given and the collector reached: the first-observation report is acknowledged.
    void activate() {
        // Leaves two exchanges behind, a probe and an upload, with nothing pending and the
        // six-hour pause running. It needs a service already built and a collector without earlier
        // exchanges.
        service->start(config);
        service->setSharing(true, config);
        ASSERT_EQ(collector->exchanges.size(), 1u);
        succeed(last());
        ASSERT_EQ(last().kind, Exchange::Kind::upload);
        succeed(last());
        ASSERT_TRUE(service->ledger().pending().empty());
    }

    // The ledger file as something else left it.
    void writeLedgerFile(const QByteArray& content) const {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(file()).absolutePath()));
        test::writeFile(file(), content);
    }

    // Decodes what is on disk, so comparing it with service->ledger() shows that the state in
    // memory was really saved.
    AnalyticsLedger fileLedger() const { return AnalyticsLedger::decode(readAll(file())); }

    // An active ledger for this collector, as a file holds it.
    AnalyticsLedger activeLedger() const {
        AnalyticsLedger ledger;
        ledger.requestSharing(false);
        ledger.destination = endpointText;
        ledger.activate(now, AnalyticsPreferences(config, QStringLiteral("enabled")), environment());
        return ledger;
    }

    test::TempDir folder;
    // The members from here to config are declared before the service and therefore destroyed
    // after it: its timer handle writes to timer in the destructor, and its clock reads now.
    std::shared_ptr<ScriptedCollector> collector = std::make_shared<ScriptedCollector>();
    ManualTimer timer;
    QDateTime now = QDateTime(QDate(2025, 3, 9), QTime(10, 0), QTimeZone::utc());
    Configuration config;
    std::unique_ptr<AnalyticsService> service;
};

TEST_F(AnalyticsServiceTest, ConsentWritesTheFileAndProbesAtOnceThenActivatesAndSendsTheFirstObservation) {
    build();
    service->start(config);
    EXPECT_EQ(timer.interval, 900.0);
    EXPECT_TRUE(collector->exchanges.empty()) << "nothing before consent";
    EXPECT_FALSE(QFile::exists(file())) << "no file before consent";

    QList<bool> announced;
    QObject::connect(service.get(), &AnalyticsService::sharingEnabledChanged,
                     [&announced](bool sharing) { announced.append(sharing); });
    // What the consent section shows, each time the service says it changed.
    QStringList shown;
    QObject::connect(service.get(), &AnalyticsService::changed, [this, &shown] {
        shown.append(QStringLiteral("%1 %2 %3")
                         .arg(service->sharingEnabled())
                         .arg(service->awaitingActivation())
                         .arg(service->notice().value_or(QStringLiteral("-"))));
    });
    service->setSharing(true, config);
    EXPECT_EQ(announced, QList<bool>{true});
    EXPECT_TRUE(service->sharingEnabled());
    EXPECT_TRUE(service->awaitingActivation());
    EXPECT_EQ(service->notice(), consentNotice);
    EXPECT_EQ(shown.last(), QStringLiteral("1 1 ") + consentNotice);
    EXPECT_EQ(test::permissions(QFileInfo(file()).absolutePath()), 0700u);
    EXPECT_EQ(test::permissions(file()), 0600u);
    const AnalyticsLedger consented = fileLedger();
    EXPECT_TRUE(consented.awaitingActivation());
    EXPECT_EQ(consented.destination, endpointText);
    EXPECT_EQ(consented.activationCohort, QStringLiteral("new_observation"));
    EXPECT_EQ(service->consentToken(), std::nullopt) << "no token before activation";

    // The probe opened inside setSharing(), with no tick in between.
    ASSERT_EQ(collector->exchanges.size(), 1u);
    EXPECT_EQ(last().kind, Exchange::Kind::probe);
    EXPECT_EQ(last().endpoint, QUrl(endpointText));
    succeed(last());

    EXPECT_FALSE(service->awaitingActivation());
    EXPECT_EQ(shown.last(), QStringLiteral("1 0 ") + consentNotice) << "the activation is announced";
    ASSERT_EQ(collector->exchanges.size(), 2u) << "the first observation goes in the same upload";
    ASSERT_EQ(last().kind, Exchange::Kind::upload);
    EXPECT_EQ(kinds(last().reports), std::vector<QString>{QStringLiteral("first_observed")});
    // Read while the upload is still unanswered: the identifier the report carries must already be
    // on disk, or a crash at this point would leave the collector with an installation that is
    // unknown here.
    const AnalyticsLedger activated = fileLedger();
    ASSERT_TRUE(activated.installationID) << "saved before it is sent";
    EXPECT_EQ(last().reports[0].installationID, *activated.installationID);
    EXPECT_EQ(last().reports[0].preferences.loginState, QStringLiteral("enabled"));
    EXPECT_EQ(last().reports[0].environment, environment());
    succeed(last());

    EXPECT_EQ(service->notice(), std::nullopt) << "acknowledged and saved";
    EXPECT_EQ(shown.last(), QStringLiteral("1 0 -"));
    // The acknowledged revision is stored with the entry; once it matches the report's own
    // revision, the entry is no longer pending.
    EXPECT_EQ(fileLedger().entries.at(0).uploadedRevision, 1);
    EXPECT_TRUE(service->consentToken().has_value());
}

TEST_F(AnalyticsServiceTest, FailuresBackOffFrom900SecondsUpTo21600AndASuccessPausesAsLong) {
    build();
    service->start(config);
    service->setSharing(true, config);
    fail(last());
    EXPECT_EQ(service->notice(), notReadyNotice);
    EXPECT_TRUE(service->ledger().awaitingActivation());

    service->record(AnalyticsAction::application, config);
    EXPECT_TRUE(service->ledger().entries.empty()) << "nothing is counted before activation";

    // The wait doubles from 900 up to 14400; the next step would be 28800 and is held at 21600,
    // which then repeats. The failure before the loop sets the first wait, and the failure at the
    // end of each pass sets the next.
    for (const qint64 delay : {900, 1800, 3600, 7200, 14400, 21600, 21600}) {
        SCOPED_TRACE(delay);
        const QDateTime failedAt = now;
        const std::size_t before = collector->exchanges.size();
        // One second early nothing may start; at the exact second the attempt is due. Both times
        // are set from failedAt, so the two steps do not add up.
        now = failedAt.addSecs(delay - 1);
        tick();
        EXPECT_EQ(collector->exchanges.size(), before) << "still waiting";
        now = failedAt.addSecs(delay);
        tick();
        ASSERT_EQ(collector->exchanges.size(), before + 1) << "due";
        EXPECT_EQ(last().kind, Exchange::Kind::probe) << "every attempt before activation is a probe";
        fail(last());
        EXPECT_EQ(service->notice(), notReadyNotice);
    }

    // Reached at last: activation, then the six-hour pause.
    now = now.addSecs(21600);
    tick();
    // The first answer is for the probe and activates, the second for the upload it leads to.
    succeed(last());
    succeed(last());
    EXPECT_EQ(service->notice(), std::nullopt);
    // The first use would skip the pause; a second change of the day's summary waits for it.
    service->record(AnalyticsAction::application, config);
    ASSERT_EQ(last().kind, Exchange::Kind::probe) << "the first use goes out at once";
    succeed(last());
    succeed(last());
    const std::size_t afterFirstUse = collector->exchanges.size();
    // The pause is counted from the last success, which happened at this time.
    const QDateTime pausedFrom = now;
    service->record(AnalyticsAction::folder, config);
    // One changed summary is waiting, so the silence that follows comes from the pause and not
    // from having nothing to send.
    EXPECT_EQ(service->ledger().pending().size(), 1u);
    now = pausedFrom.addSecs(21599);
    tick();
    EXPECT_EQ(collector->exchanges.size(), afterFirstUse);
    now = pausedFrom.addSecs(21600);
    tick();
    EXPECT_EQ(collector->exchanges.size(), afterFirstUse + 1);
}

TEST_F(AnalyticsServiceTest, OnlyAnAcknowledgementOfEverySentRevisionCounts) {
    struct Case {
        const char* name;
        std::function<std::vector<AnalyticsReceipt>(const std::vector<AnalyticsReport>&)> receipts;
        bool accepted;
    };
    // Receipts are judged as a whole: extra and repeated ones do no harm, but a report without a
    // receipt at its sent revision rejects the entire upload.
    const Case cases[] = {
        {"every report at its revision", receiptsFor, true},
        {"with receipts for reports not sent, and a duplicate",
         [](const std::vector<AnalyticsReport>& sent) {
             std::vector<AnalyticsReceipt> receipts = receiptsFor(sent);
             receipts.push_back({QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e"), 1});
             receipts.push_back(receipts.front());
             return receipts;
         },
         true},
        {"one report left out",
         [](const std::vector<AnalyticsReport>& sent) {
             std::vector<AnalyticsReceipt> receipts = receiptsFor(sent);
             receipts.pop_back();
             return receipts;
         },
         false},
        {"one report at an earlier revision",
         [](const std::vector<AnalyticsReport>& sent) {
             std::vector<AnalyticsReceipt> receipts = receiptsFor(sent);
             for (AnalyticsReceipt& receipt : receipts) {
                 // Too low for the day's summary, which was sent at revision 3.
                 receipt.revision = 1;
             }
             return receipts;
         },
         false},
        {"nothing accepted",
         [](const std::vector<AnalyticsReport>&) { return std::vector<AnalyticsReceipt>(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        buildFresh();
        service->start(config);
        service->setSharing(true, config);
        succeed(last());
        // The first batch fails, so that the first use waits for the next attempt and goes with it.
        fail(last());
        // The second use adds no report of its own: three kinds are sent, and the summary is
        // updated in place.
        service->record(AnalyticsAction::application, config);
        service->record(AnalyticsAction::application, config);
        advance(900);
        tick();
        succeed(last());
        ASSERT_EQ(last().kind, Exchange::Kind::upload);
        // A copy, since last() will mean another exchange by the time the lists are compared.
        const std::vector<AnalyticsReport> sent = last().reports;
        ASSERT_EQ(kinds(sent),
                  (std::vector<QString>{QStringLiteral("first_observed"), QStringLiteral("first_use"),
                                        QStringLiteral("daily_summary")}));
        ASSERT_EQ(sent[2].revision, 3);
        settle(last(), c.receipts(sent));

        const std::size_t exchanges = collector->exchanges.size();
        if (c.accepted) {
            EXPECT_TRUE(service->ledger().pending().empty());
            EXPECT_EQ(service->notice(), std::nullopt);
            for (const AnalyticsEntry& entry : fileLedger().entries) {
                EXPECT_EQ(entry.uploadedRevision, entry.report.revision);
            }
        } else {
            // Holds even in the case where only one of the three reports lacks its receipt:
            // nothing is marked in part.
            EXPECT_EQ(service->ledger().pending().size(), 3u) << "nothing acknowledged";
            for (const AnalyticsEntry& entry : service->ledger().entries) {
                EXPECT_EQ(entry.uploadedRevision, 0);
            }
            EXPECT_EQ(service->notice(), retryNotice);
            // The second failure in a row.
            advance(1799);
            tick();
            EXPECT_EQ(collector->exchanges.size(), exchanges);
            // 1799 seconds were too few and this makes 1800. The failed first batch and this one
            // count as two failures; the probe that passed in between did not reset the count.
            advance(1);
            tick();
            ASSERT_EQ(collector->exchanges.size(), exchanges + 1) << "the batch goes again";
            succeed(last());
            EXPECT_EQ(kinds(last().reports), kinds(sent));
        }
    }
}

TEST_F(AnalyticsServiceTest, AWithdrawalDuringAnUploadLeavesTheLedgerEmptyAndCountsNoFailure) {
    enum class Step { probe, send };
    struct Case {
        const char* name;
        Step step;
        bool withdrawByToggle;
        bool lateAnswerSucceeds;
    };
    // The four cases pair both ways of withdrawing with a probe or an upload in flight, and with a
    // late answer that passes or fails.
    const Case cases[] = {
        {"clear during the probe, which then fails", Step::probe, false, false},
        {"withdrawn during the probe, which then passes", Step::probe, true, true},
        {"clear during the send, which then is acknowledged", Step::send, false, true},
        {"withdrawn during the send, which then fails", Step::send, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        buildFresh();
        activate();
        // The first use skips the pause, which puts a probe in flight at once.
        service->record(AnalyticsAction::website, config);
        ASSERT_EQ(last().kind, Exchange::Kind::probe);
        if (c.step == Step::send) {
            succeed(last());
            ASSERT_EQ(last().kind, Exchange::Kind::upload);
        }
        // Kept apart from last(), which moves to the new consent's probe further down.
        Exchange& inFlight = last();
        const std::size_t sent = collector->exchanges.size();
        if (c.withdrawByToggle) {
            service->setSharing(false, config);
        } else {
            EXPECT_TRUE(service->clear());
        }
        EXPECT_EQ(collector->cancels, 1) << "the request in flight is abandoned";
        EXPECT_FALSE(service->sharingEnabled());
        EXPECT_EQ(service->notice(), clearedNotice);
        EXPECT_TRUE(service->ledger().entries.empty());
        EXPECT_EQ(fileLedger(), service->ledger());
        // That sharing was once on outlives the wipe, and it makes the next consent a returning
        // one.
        EXPECT_TRUE(fileLedger().everShared);

        // The old upload no longer holds the place: a new consent probes at once, before the old answer.
        service->setSharing(true, config);
        ASSERT_EQ(collector->exchanges.size(), sent + 1);
        Exchange& fresh = last();
        EXPECT_EQ(fresh.kind, Exchange::Kind::probe);
        EXPECT_EQ(service->ledger().activationCohort, QStringLiteral("returning_consent"));

        if (c.lateAnswerSucceeds) {
            // A probe that passes would normally open an upload; an answer that belongs to a
            // withdrawn consent must not, nor may it activate the new one.
            succeed(inFlight);
        } else {
            fail(inFlight);
        }
        EXPECT_EQ(collector->exchanges.size(), sent + 1) << "the old upload sends nothing further";
        EXPECT_EQ(service->notice(), consentNotice) << "no failure noted";
        EXPECT_TRUE(service->ledger().awaitingActivation()) << "nor an activation";
        EXPECT_TRUE(service->ledger().entries.empty());
        EXPECT_EQ(fileLedger(), service->ledger());

        // No failure was counted: the new consent's first failure waits 900 seconds, not 1800.
        fail(fresh);
        advance(900);
        tick();
        EXPECT_EQ(collector->exchanges.size(), sent + 2);
    }
}

TEST_F(AnalyticsServiceTest, WithdrawingWhileAwaitingActivationWipesTheConsent) {
    build();
    service->start(config);
    service->setSharing(true, config);
    fail(last());
    ASSERT_EQ(service->notice(), notReadyNotice);

    service->setSharing(false, config);
    EXPECT_FALSE(service->sharingEnabled());
    EXPECT_FALSE(service->awaitingActivation());
    EXPECT_EQ(service->notice(), clearedNotice);
    const AnalyticsLedger saved = fileLedger();
    EXPECT_FALSE(saved.sharingEnabled);
    EXPECT_EQ(saved.activationCohort, std::nullopt);
    EXPECT_EQ(saved.destination, std::nullopt);
    // A day is longer than the longest wait of 21600 seconds, so the silence is not a matter of
    // back-off.
    advance(86400);
    tick();
    EXPECT_EQ(collector->exchanges.size(), 1u) << "no further probe";
}

TEST_F(AnalyticsServiceTest, ATokenReadBeforeALaunchIsStaleAfterAClearEvenWithANewConsent) {
    struct Case {
        const char* name;
        bool clearBefore;
        bool consentAgain;
        bool recorded;
    };
    const Case cases[] = {
        {"nothing happened meanwhile", false, false, true},
        {"cleared meanwhile", true, false, false},
        {"cleared and consented again meanwhile", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        buildFresh();
        activate();
        // Stands for the moment a launch begins; the record made afterwards carries this token to
        // show which consent it falls under.
        const std::optional<QUuid> token = service->consentToken();
        ASSERT_TRUE(token);
        if (c.clearBefore) {
            ASSERT_TRUE(service->clear());
        }
        if (c.consentAgain) {
            service->setSharing(true, config);
            // Probe and upload again, as a token exists only after activation.
            succeed(last());
            succeed(last());
            ASSERT_TRUE(service->consentToken());
            ASSERT_NE(service->consentToken(), token);
        }
        const std::size_t entries = service->ledger().entries.size();
        service->record(AnalyticsAction::application, config, token);
        // A current token takes the count from 1 to 3. A stale one leaves 0 after the clear, or
        // the single entry of the new consent.
        EXPECT_EQ(service->ledger().entries.size(), c.recorded ? entries + 2 : entries)
            << "first use and the day's summary";
    }
    // An explicit empty token is refused, unlike an omitted argument, with which other tests do
    // record. The entry that remains is the first observation of the last case's new consent.
    service->record(AnalyticsAction::application, config, std::nullopt);
    EXPECT_EQ(service->ledger().entries.size(), 1u) << "no token, no record";
}

TEST_F(AnalyticsServiceTest, ALedgerFileIsReadOnlyWithinItsBounds) {
    AnalyticsLedger many = activeLedger();
    // Each copy gets an identifier of its own, so that the number of entries decides, and not a
    // repeated identifier.
    while (many.entries.size() < 33) {
        AnalyticsEntry copy = many.entries.front();
        copy.report.eventID = QUuid::createUuid().toString(QUuid::WithoutBraces);
        many.entries.push_back(copy);
    }
    AnalyticsLedger thirtyTwo = many;
    // Cut from the list of 33, so the two files differ in one entry only.
    thirtyTwo.entries.resize(32);
    AnalyticsLedger schemaTwo = activeLedger();
    schemaTwo.schemaVersion = 2;
    const QByteArray valid = activeLedger().encoded();
    const auto padded = [](const QByteArray& document, qsizetype size) {
        return document + QByteArray(size - document.size(), ' ');
    };
    struct Case {
        const char* name;
        QByteArray content;
        bool readable;
    };
    // The limits lie at 524,287 bytes and 32 entries. The padding is trailing blanks, which leave
    // the ledger's JSON valid, so size alone decides the first two cases.
    const Case cases[] = {
        {"524,287 bytes", padded(valid, 524287), true}, {"524,288 bytes", padded(valid, 524288), false},
        {"schema 2", schemaTwo.encoded(), false},       {"32 entries", thirtyTwo.encoded(), true},
        {"33 entries", many.encoded(), false},          {"not a ledger", "{\"schemaVersion\":1}", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the collector is renewed, because buildFresh() would delete the ledger file that
        // each case supplies.
        collector = std::make_shared<ScriptedCollector>();
        writeLedgerFile(c.content);
        build();
        service->start(config);
        if (c.readable) {
            // A stored active consent holds from the start: the token is there without an answer
            // from the collector.
            EXPECT_TRUE(service->sharingEnabled());
            EXPECT_EQ(service->notice(), std::nullopt);
            EXPECT_TRUE(service->consentToken());
            continue;
        }
        EXPECT_FALSE(service->sharingEnabled());
        EXPECT_EQ(service->notice(), unreadableNotice);
        // Paused: nothing is recorded, saved, consented or sent, and the file stays as it was.
        service->setSharing(true, config);
        service->record(AnalyticsAction::application, config);
        service->preferencesChanged(config);
        service->save();
        // The timer runs even while the ledger is unreadable; its tick must lead to nothing.
        tick();
        EXPECT_FALSE(service->sharingEnabled());
        EXPECT_EQ(service->notice(), unreadableNotice);
        EXPECT_TRUE(collector->exchanges.empty());
        // Compared inside EXPECT_TRUE, so a mismatch does not print half a megabyte of content.
        EXPECT_TRUE(readAll(file()) == c.content) << "the file is untouched";

        // Only the clear command replaces it.
        EXPECT_TRUE(service->clear());
        EXPECT_EQ(fileLedger(), service->ledger());
        service->setSharing(true, config);
        EXPECT_TRUE(service->sharingEnabled());
    }
}

TEST_F(AnalyticsServiceTest, ANamedPipeInTheLedgersPlaceIsRefusedAtOnceAndLeftAlone) {
    // Opened as a plain file, the pipe would wait for a writer for ever.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file()).absolutePath()));
    ASSERT_EQ(::mkfifo(QFile::encodeName(file()).constData(), 0600), 0);
    build();
    service->start(config);
    EXPECT_FALSE(service->sharingEnabled());
    EXPECT_EQ(service->notice(), unreadableNotice);
    // A save that replaced its target would turn the pipe into a plain file.
    service->save();
    struct stat status {};
    // lstat looks at the name itself without opening it, so the check cannot block on the pipe.
    ASSERT_EQ(::lstat(QFile::encodeName(file()).constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

TEST_F(AnalyticsServiceTest, AConsentThatNoLongerFitsIsWithdrawnAndSavedAtStart) {
    AnalyticsLedger badIdentifier = activeLedger();
    badIdentifier.installationID = QStringLiteral("not-a-uuid");
    // Sharing is set by hand, without the request that gives a cohort or the activation that gives
    // an identifier, so this consent is neither waiting nor active.
    AnalyticsLedger noCohort;
    noCohort.sharingEnabled = true;
    noCohort.everShared = true;
    noCohort.destination = endpointText;
    struct Case {
        const char* name;
        AnalyticsLedger stored;
        std::optional<QUrl> endpoint;
    };
    const Case cases[] = {
        {"the collector moved", activeLedger(),
         QUrl(QStringLiteral("https://moved.example.com/v1/analytics"))},
        {"no collector named any more", activeLedger(), std::nullopt},
        {"an identifier that is not a UUID", badIdentifier, QUrl(endpointText)},
        {"neither an identifier nor a cohort", noCohort, QUrl(endpointText)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeLedgerFile(c.stored.encoded());
        build([&c](AnalyticsService::Options& made) { made.endpoint = c.endpoint; });
        // start() has not been called: the withdrawal and its save belong to construction, and
        // they give no notice.
        EXPECT_FALSE(service->sharingEnabled());
        EXPECT_EQ(service->notice(), std::nullopt);
        const AnalyticsLedger saved = fileLedger();
        EXPECT_FALSE(saved.sharingEnabled);
        EXPECT_EQ(saved.destination, std::nullopt);
        EXPECT_TRUE(saved.entries.empty());
        EXPECT_TRUE(saved.everShared) << "a later consent counts as returning";
    }
}

TEST_F(AnalyticsServiceTest, WithTheFeatureOffAnExistingLedgerIsReplacedAndNothingIsSent) {
    writeLedgerFile(activeLedger().encoded());
    build([](AnalyticsService::Options& made) { made.featureEnabled = false; });
    EXPECT_EQ(fileLedger(), AnalyticsLedger()) << "an empty ledger over the old one";
    EXPECT_FALSE(service->configured()) << "the endpoint is not used";
    service->start(config);
    // Only startTimer sets tick, so an empty one shows that the service asked for no timer.
    EXPECT_EQ(timer.tick, nullptr) << "no timer";
    service->setSharing(true, config);
    service->record(AnalyticsAction::application, config);
    EXPECT_FALSE(service->sharingEnabled());
    EXPECT_TRUE(collector->exchanges.empty());
    EXPECT_EQ(fileLedger(), AnalyticsLedger());

    // The replacement depends on an existing file: with none, construction leaves the disk as it
    // is.
    QFile::remove(file());
    build([](AnalyticsService::Options& made) { made.featureEnabled = false; });
    EXPECT_FALSE(QFile::exists(file())) << "no file is made where there was none";
}

TEST_F(AnalyticsServiceTest, WithoutAnAcceptedCollectorConsentCannotBeGiven) {
    // No endpoint, one without TLS, and one with a query: each counts as not configured.
    const std::optional<QUrl> endpoints[] = {
        std::nullopt, QUrl(QStringLiteral("http://stats.example.com/v1/analytics")),
        QUrl(QStringLiteral("https://stats.example.com/v1/analytics?x"))};
    for (const std::optional<QUrl>& endpoint : endpoints) {
        SCOPED_TRACE(endpoint ? endpoint->toString().toStdString() : "none");
        build([&endpoint](AnalyticsService::Options& made) { made.endpoint = endpoint; });
        EXPECT_FALSE(service->configured());
        service->start(config);
        // Unlike with the feature off, the timer is started although there is no collector to
        // reach.
        EXPECT_EQ(timer.interval, 900.0) << "the timer runs";
        service->setSharing(true, config);
        tick();
        EXPECT_FALSE(service->sharingEnabled());
        EXPECT_EQ(service->notice(), std::nullopt);
        EXPECT_FALSE(QFile::exists(file()));
        EXPECT_TRUE(collector->exchanges.empty());
    }
}

TEST_F(AnalyticsServiceTest, AFailedSaveGivesItsNoticeAndStopsRecordingAndUploads) {
    build();
    activate();
    service->record(AnalyticsAction::application, config);
    ASSERT_EQ(last().kind, Exchange::Kind::probe);
    Exchange& inFlight = last();
    // The folder can no longer be written: a file stands in its place.
    ASSERT_TRUE(QDir(QFileInfo(file()).absolutePath()).removeRecursively());
    test::writeFile(QFileInfo(file()).absolutePath(), "not a folder");

    // Taken before the calls that meet the failed save, so the later comparison also shows that
    // they left no entry behind.
    const std::size_t entries = service->ledger().entries.size();
    service->preferencesChanged(config);
    service->record(AnalyticsAction::folder, config);
    EXPECT_EQ(service->notice(), unsavableNotice);
    EXPECT_EQ(collector->cancels, 1) << "the running upload is cancelled";
    EXPECT_EQ(service->consentToken(), std::nullopt);
    EXPECT_TRUE(service->sharingEnabled()) << "the consent itself stands";

    // The probe's late answer. Activation used a probe and an upload, this probe is the third
    // exchange, and an upload would be the fourth.
    succeed(inFlight);
    EXPECT_EQ(collector->exchanges.size(), 3u) << "the cancelled upload sends nothing";
    service->record(AnalyticsAction::folder, config);
    advance(86400);
    tick();
    EXPECT_EQ(collector->exchanges.size(), 3u) << "no upload while paused";
    EXPECT_EQ(service->ledger().entries.size(), entries) << "nothing recorded while paused";
    EXPECT_EQ(service->notice(), unsavableNotice);

    // Withdrawing still works: the file cannot be written, and there is none to delete.
    EXPECT_TRUE(service->clear());
    EXPECT_EQ(service->notice(), clearedNotice);
    EXPECT_FALSE(service->sharingEnabled());
}

TEST_F(AnalyticsServiceTest, AFolderTheUserCannotWriteGivesTheSaveNoticeAndStopsUploads) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to run the service as another user";
    }
    // With its entries marked as acknowledged, the ledger has nothing left to send, so an exchange
    // can only come from the launch that the probe records.
    AnalyticsLedger settled = activeLedger();
    for (AnalyticsEntry& entry : settled.entries) {
        entry.uploadedRevision = entry.report.revision;
    }
    // Readable for the probe's user, but only root may write there.
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                             QFile::ReadOther | QFile::ExeOther);
    struct Case {
        const char* name;
        QStringList command;
        bool saved;
    };
    // The test binary itself, which plays the probe when started with --analytics-probe.
    const QString probe = QCoreApplication::applicationFilePath();
    // The owner's run shows that the same file and steps do lead to a save, so the other run's
    // failure comes from the change of user. setpriv drops the supplementary groups too, which
    // leaves that user with the rights of others.
    const Case cases[] = {
        {"the owner", {probe}, true},
        {"another user",
         {QStringLiteral("setpriv"), QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
          QStringLiteral("--clear-groups"), probe},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeLedgerFile(settled.encoded());
        // Set anew for each case: the service makes its folder 0700 and its file 0600, and with
        // such rights the other user could not read the ledger and would not get as far as a save.
        QFile::setPermissions(QFileInfo(file()).absolutePath(), QFile::ReadOwner | QFile::WriteOwner |
                                                                    QFile::ExeOwner | QFile::ReadOther |
                                                                    QFile::ExeOther);
        QFile::setPermissions(file(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);

        QProcess run;
        run.start(c.command.front(), c.command.mid(1) + QStringList{QStringLiteral("--analytics-probe"),
                                                                    QFileInfo(file()).absolutePath()});
        ASSERT_TRUE(run.waitForFinished(60000));
        ASSERT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
        const QByteArray output = run.readAllStandardOutput();
        ASSERT_TRUE(output.contains('{')) << output.toStdString();
        // Parsing starts at the last brace, which skips anything printed before the report. That
        // works while the report has no nested object.
        const QJsonObject report = QJsonDocument::fromJson(output.sliced(output.lastIndexOf('{'))).object();
        if (c.saved) {
            EXPECT_TRUE(report.value(QStringLiteral("notice")).isNull());
            EXPECT_TRUE(report.value(QStringLiteral("consentToken")).toBool());
            EXPECT_EQ(report.value(QStringLiteral("exchanges")).toInt(), 1)
                << "the first use goes out at once";
            const AnalyticsLedger saved = fileLedger();
            ASSERT_FALSE(saved.entries.empty());
            EXPECT_EQ(saved.entries.back().report.kind, QStringLiteral("daily_summary"))
                << "the launch was saved";
            EXPECT_EQ(saved.entries.back().report.counts.applicationOpens, 1);
        } else {
            EXPECT_EQ(report.value(QStringLiteral("notice")).toString(), unsavableNotice);
            // The default of true makes an absent key fail the check.
            EXPECT_FALSE(report.value(QStringLiteral("consentToken")).toBool(true));
            EXPECT_EQ(report.value(QStringLiteral("exchanges")).toInt(), 0) << "no upload";
            EXPECT_EQ(fileLedger(), settled) << "the file is as it was";
        }
    }
}

TEST_F(AnalyticsServiceTest, AConsentThatCannotBeSavedIsNotRecorded) {
    test::writeFile(QFileInfo(file()).absolutePath(), "not a folder");
    build();
    service->start(config);
    service->setSharing(true, config);
    // A consent that never reached the disk is taken back in memory, whereas one saved earlier
    // stands when a later save fails.
    EXPECT_FALSE(service->sharingEnabled());
    EXPECT_FALSE(service->ledger().sharingEnabled);
    EXPECT_EQ(service->notice(), unsavableNotice);
    EXPECT_TRUE(collector->exchanges.empty());
}

TEST_F(AnalyticsServiceTest, AClearThatCanNeitherWriteNorDeleteTheFileFails) {
    // A folder in the ledger's place can be neither replaced by a file nor removed as one.
    ASSERT_TRUE(QDir().mkpath(file() + QStringLiteral("/inside")));
    build();
    // Already there after construction, which is when the file is read.
    EXPECT_EQ(service->notice(), unreadableNotice);
    EXPECT_FALSE(service->clear());
    EXPECT_EQ(service->notice(),
              QStringLiteral("当前已停止上报，但无法清除统计设置文件。请检查配置目录权限。"));
    EXPECT_FALSE(service->sharingEnabled());
}

TEST_F(AnalyticsServiceTest, SnapshotsAndSavesHappenOnlyWhileSharing) {
    build();
    service->start(config);
    service->save();
    service->preferencesChanged(config);
    EXPECT_FALSE(QFile::exists(file())) << "nothing to save while sharing is off";

    // Calls start() a second time, which must not add an exchange of its own: activate() checks
    // that there is just one.
    activate();
    const std::size_t exchanges = collector->exchanges.size();
    Configuration changed = config;
    changed.deadZone = 50;
    service->preferencesChanged(changed);
    const AnalyticsLedger saved = fileLedger();
    // The first observation and the snapshot; the changed dead zone of 50 is in the latter.
    ASSERT_EQ(saved.entries.size(), 2u);
    EXPECT_EQ(saved.entries[1].report.kind, QStringLiteral("preferences_snapshot"));
    EXPECT_EQ(saved.entries[1].report.preferences.deadZonePt, 50);
    EXPECT_EQ(collector->exchanges.size(), exchanges) << "a snapshot schedules no upload";

    // With the file gone, save() has to write the whole ledger from memory, though nothing in it
    // has changed.
    QFile::remove(file());
    service->save();
    EXPECT_EQ(fileLedger(), service->ledger());
}

} // namespace
} // namespace corvelle
