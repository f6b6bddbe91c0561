/*
 * Drives the feedback store through submitting, retrying and adding follow-ups against a local
 * HTTPS service, and compares three views: the store's records, the archive on disk and the
 * tickets the service holds. A submission is first saved as a pending record and only then sent. A
 * lost or mismatched answer leaves it pending, and a retry sends it again under the same id. An
 * interceptor on the service can drop, delay or replace an answer, and clearing it brings back the
 * normal behaviour. A restart is played by destroying the store and creating another over the same
 * folder.
 */
#include "AwaitTask.h"
#include "DesktopFixture.h"
#include "EventLoopWait.h"
#include "QtPrinters.h"
#include "TempDir.h"
#include "feedback/FeedbackArchive.h"
#include "feedback/FeedbackWorld.h"
#include "feedback/KeychainFeedbackCredentials.h"
#include "feedback/LocalFeedbackService.h"
#include "feedback/SystemFeedbackCredentialStorage.h"
#include "foundation/Json.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace corvelle {
namespace {

using test::LocalFeedbackService;
using test::LoggedRequest;
using test::TestRoute;

// The store's messages, compared as whole strings. The two texts for a duplicate mark different
// outcomes: with duplicateText the content stays pending, with restoredText it has gone back into
// a draft.
const QString unreachableText = QStringLiteral("暂时无法连接反馈服务，内容已保存在本机，可以稍后重试。");
const QString submittedText = QStringLiteral("反馈已提交，感谢你的建议。");
const QString updatedText = QStringLiteral("反馈已更新。");
const QString mismatchText = QStringLiteral("反馈服务返回了不匹配的编号，内容已保留。");
const QString duplicateText = QStringLiteral("相同内容近期已经提交，请在原反馈中补充，或修改内容后再提交。");
const QString restoredText =
    QStringLiteral("相同内容近期已经提交，内容已恢复为草稿。请在原反馈中补充，或修改后再提交。");

// The connection ends without an answer, which the store reports as an unreachable service.
// Whether the request was handled is a separate matter, which the interceptor decides.
TestRoute dropped() {
    TestRoute route;
    route.drop = true;
    return route;
}

// The path has to match as a whole, so follow-ups, which go to /v1/feedback/<id>/messages, don't
// count as submissions.
bool isSubmission(const LoggedRequest& request) {
    return request.method == "POST" && request.path == "/v1/feedback";
}

// Only for requests whose body is a JSON object with an id, because the result of find() is
// dereferenced directly.
QString sentId(const LoggedRequest& request) {
    const Json::Document body = Json::parseObject(request.body);
    return Json::toString(*Json::find(body.root(), "id"), "id");
}

// The feedback store against feedback services on the local HTTPS server, trusted through SSL_CERT_FILE.
class FeedbackStoreSync : public ::testing::Test {
protected:
    // The certificate file has to be written and named in the environment before a store makes its
    // first connection, or the local service would not be trusted. SSL_CERT_DIR is unset so that
    // no folder of other certificates plays a part.
    FeedbackStoreSync() {
        test::writeFile(certificates.file(QStringLiteral("ca.pem")), authority.pem());
        environment.set("SSL_CERT_FILE", certificates.file(QStringLiteral("ca.pem")));
        environment.unset("SSL_CERT_DIR");
    }

    // A store for the service whose health check has answered.
    std::unique_ptr<FeedbackStore> availableStore(LocalFeedbackService& at) {
        // The health check has to come first: until it has answered, canSubmit() stays false and a
        // submission can't begin.
        auto store = world.store(at.endpoint());
        test::awaitTask(store->checkAvailability());
        EXPECT_TRUE(store->serviceAvailable());
        return store;
    }

    // Starts from the current draft, so attached screenshots stay. The body is passed on
    // untrimmed, which lets a test see what the store does with the spaces.
    static void compose(FeedbackStore& store, const QString& body, bool includeDiagnostics = true) {
        FeedbackDraft draft = store.draft();
        draft.category = FeedbackCategory::problem;
        draft.body = body;
        draft.includeDiagnostics = includeDiagnostics;
        store.setDraft(draft);
    }

    void attachScreenshot(FeedbackStore& store) {
        QImage image(240, 160, QImage::Format_RGB32);
        image.fill(QColor(200, 60, 40));
        const QString path = pictures.file(QStringLiteral("shot.png"));
        ASSERT_TRUE(QImageWriter(path, "png").write(image));
        // The import is awaited to its end, so the attachment is in the draft and saved when this
        // returns.
        test::awaitTask(store.importScreenshots({QUrl::fromLocalFile(path)}));
        ASSERT_EQ(store.draft().attachments.size(), 1u);
    }

    // The token the credentials give for the endpoint text.
    QString tokenFor(const QString& endpoint) {
        // A second credentials object over the secrets the store works with. It gives the token
        // the store has already used for this endpoint, so a test can compare it with the header
        // that was sent.
        KeychainFeedbackCredentials credentials(
            std::make_unique<SystemFeedbackCredentialStorage>(world.secrets));
        return test::awaitTask(credentials.token(endpoint));
    }

    FeedbackArchive archiveOnDisk() const {
        return FeedbackArchive::decode(test::readAll(world.archivePath()));
    }

    test::ScopedEnvironment environment;
    test::TempDir certificates;
    test::TempDir pictures;
    // The authority has to be declared before the service, which is built from it.
    test::TestCertificateAuthority authority{QStringLiteral("Corvelle Feedback Test CA")};
    LocalFeedbackService service{authority};
    test::FeedbackWorld world;
};

TEST_F(FeedbackStoreSync, OfflineTheTicketStaysOnThisMachineAndARestartSendsTheSameTicket) {
    auto store = availableStore(service);
    compose(*store, QStringLiteral("  轮盘在副屏上偏移\n"));
    attachScreenshot(*store);
    // Kept for the comparisons below, because submit() empties the draft.
    const FeedbackDraft composed = store->draft();
    // Only submissions are dropped. The health check and other requests are still answered, so the
    // store goes on taking the service for available.
    service.intercept = [](const LoggedRequest& request) {
        return isSubmission(request) ? std::optional(dropped()) : std::nullopt;
    };
    ASSERT_TRUE(store->canSubmit());

    // submit() gives back the id although the service was not reached: the result tells that the
    // ticket is kept, not that it has arrived.
    const std::optional<QString> id = test::awaitTask(store->submit());
    ASSERT_TRUE(id);
    EXPECT_EQ(store->error(), unreachableText);
    EXPECT_EQ(store->notice(), std::nullopt);
    EXPECT_FALSE(store->busy());
    EXPECT_EQ(store->draft(), FeedbackDraft());
    ASSERT_EQ(store->records().size(), 1u);
    // A reference into the first store's records, so it must not be used after the reset below.
    const FeedbackRecord& pending = store->records()[0];
    EXPECT_EQ(pending.ticket.id, *id);
    EXPECT_TRUE(pending.pendingSubmission);
    EXPECT_EQ(pending.endpoint, service.endpoint());
    // The spaces and the line break around the typed text are gone: trimming happens when the
    // draft becomes a ticket.
    EXPECT_EQ(pending.ticket.body, QStringLiteral("轮盘在副屏上偏移"));
    EXPECT_EQ(pending.ticket.category, FeedbackCategory::problem);
    EXPECT_EQ(pending.ticket.status, QStringLiteral("new"));
    EXPECT_EQ(pending.ticket.diagnostics, world.services().diagnostics);
    EXPECT_EQ(pending.ticket.attachments, composed.attachments);
    EXPECT_TRUE(service.tickets.empty());

    // A restart: a new store over the same folder, the service reachable again.
    store.reset();
    service.intercept = nullptr;
    store = world.store(service.endpoint());
    ASSERT_EQ(store->records().size(), 1u);
    EXPECT_TRUE(store->records()[0].pendingSubmission);
    test::awaitTask(store->retry(*id));
    EXPECT_EQ(store->notice(), submittedText);
    EXPECT_EQ(store->error(), std::nullopt);
    EXPECT_FALSE(store->records()[0].pendingSubmission);
    // After an answer the record holds the ticket as the service sees it, not the one built
    // locally.
    EXPECT_EQ(store->records()[0].ticket, service.tickets.at(*id));
    EXPECT_FALSE(archiveOnDisk().records[0].pendingSubmission);

    // Every attempt, the network layer's own repeats of a dropped one included, sends the same ticket.
    const QList<LoggedRequest> sent = service.requestsTo("POST", "/v1/feedback");
    // At least one request comes from the failed submission and one from the retry. The exact
    // number is left open, since the network layer may repeat a dropped request.
    ASSERT_GE(sent.size(), 2);
    for (const LoggedRequest& attempt : sent) {
        EXPECT_EQ(attempt.body, sent.last().body);
    }
    EXPECT_EQ(sentId(sent.last()), *id);
    const FeedbackAttachment& attachment = composed.attachments[0];
    // The picture arrives byte for byte as it lies in the store's folder.
    EXPECT_EQ(service.images.value(attachment.id),
              test::readAll(store->imageURL(attachment.id).toLocalFile()));
    EXPECT_EQ(sent[1].header("Authorization"), "Bearer " + tokenFor(service.endpoint()).toUtf8());
}

TEST_F(FeedbackStoreSync, TheSubmissionLeavesOnlyOnceItsRecordIsOnDisk) {
    auto store = availableStore(service);
    compose(*store, QStringLiteral("启动后托盘图标不见了"));
    std::optional<FeedbackArchive> seenBySender;
    // The program stops right when the request has left: no answer ever comes back.
    service.intercept = [&](const LoggedRequest& request) -> std::optional<TestRoute> {
        if (isSubmission(request)) {
            // The archive is read at the moment the request arrives. If the save came after the
            // sending, the record would be missing here and a crash at this point would lose the
            // ticket.
            seenBySender = archiveOnDisk();
            return dropped();
        }
        return std::nullopt;
    };
    const std::optional<QString> id = test::awaitTask(store->submit());
    ASSERT_TRUE(id);
    ASSERT_TRUE(seenBySender);
    ASSERT_EQ(seenBySender->records.size(), 1u);
    EXPECT_EQ(seenBySender->records[0].ticket.id, *id);
    EXPECT_TRUE(seenBySender->records[0].pendingSubmission);
    // The text has already moved from the draft to the record. With both on disk, a restart would
    // offer the same text for a second submission.
    EXPECT_EQ(seenBySender->draft, FeedbackDraft());

    store.reset();
    service.intercept = nullptr;
    store = world.store(service.endpoint());
    test::awaitTask(store->retry(*id));
    EXPECT_EQ(store->notice(), submittedText);
    // The dropped attempts were not stored by the service, so the one ticket comes from the retry.
    EXPECT_EQ(service.tickets.size(), 1u);
    EXPECT_EQ(service.tickets.at(*id).body, QStringLiteral("启动后托盘图标不见了"));
}

TEST_F(FeedbackStoreSync, ALostAnswerIsSettledByARetryWithoutADuplicate) {
    auto store = availableStore(service);
    compose(*store, QStringLiteral("快捷键冲突时提示不清楚"));
    // The service keeps the ticket, but its answers never arrive.
    service.intercept = [&](const LoggedRequest& request) -> std::optional<TestRoute> {
        if (isSubmission(request)) {
            // The service stores the ticket, but its answer is thrown away. To the store this
            // looks just like a service that was never reached.
            service.handle(request);
            return dropped();
        }
        return std::nullopt;
    };
    const std::optional<QString> id = test::awaitTask(store->submit());
    ASSERT_TRUE(id);
    EXPECT_EQ(store->error(), unreachableText);
    EXPECT_TRUE(store->records()[0].pendingSubmission);
    // The network layer may have sent the request more than once, and there is still one ticket,
    // because the repeats carry the same id.
    EXPECT_EQ(service.tickets.size(), 1u);

    service.intercept = nullptr;
    test::awaitTask(store->retry(*id));
    EXPECT_EQ(store->notice(), submittedText);
    // The service already knew the ticket, and the retry still ends as a normal success.
    EXPECT_FALSE(store->records()[0].pendingSubmission);
    EXPECT_EQ(store->records()[0].ticket, service.tickets.at(*id));
    EXPECT_EQ(service.tickets.size(), 1u);
    const QList<LoggedRequest> sent = service.requestsTo("POST", "/v1/feedback");
    ASSERT_GE(sent.size(), 2);
    for (const LoggedRequest& attempt : sent) {
        // A new id for a retry would make a second ticket out of the same feedback.
        EXPECT_EQ(sentId(attempt), *id);
    }
}

TEST_F(FeedbackStoreSync, AnAnswerAboutAnotherTicketLeavesTheRecordPending) {
    auto store = availableStore(service);
    compose(*store, QStringLiteral("暗色模式下文字太淡"));
    service.intercept = [](const LoggedRequest& request) -> std::optional<TestRoute> {
        if (!isSubmission(request)) {
            return std::nullopt;
        }
        // The answer is well formed and even has the same category and body, so the id is what
        // gives it away.
        FeedbackTicket other{.id = QStringLiteral("00000000-0000-4000-8000-000000000000"),
                             .category = FeedbackCategory::problem,
                             .body = QStringLiteral("暗色模式下文字太淡"),
                             .diagnostics = std::nullopt,
                             .attachments = {},
                             .status = QStringLiteral("new"),
                             .createdAt = 1767225600,
                             .updatedAt = 1767225600,
                             .messages = {}};
        return LocalFeedbackService::answer(201, LocalFeedbackService::reply(other));
    };
    const std::optional<QString> id = test::awaitTask(store->submit());
    ASSERT_TRUE(id);
    EXPECT_EQ(store->error(), mismatchText);
    EXPECT_EQ(store->notice(), std::nullopt);
    ASSERT_EQ(store->records().size(), 1u);
    // Taking over the foreign ticket would lose the link to the user's own, so the record keeps
    // its id and its text and can be sent again.
    EXPECT_TRUE(store->records()[0].pendingSubmission);
    EXPECT_EQ(store->records()[0].ticket.id, *id);
    EXPECT_EQ(store->records()[0].ticket.body, QStringLiteral("暗色模式下文字太淡"));
}

TEST_F(FeedbackStoreSync, ARejectedDuplicateComesBackToAnEmptyComposerOnly) {
    auto store = availableStore(service);
    // Diagnostics are switched off, so the restored draft below also shows that this choice comes
    // back and isn't reset.
    compose(*store, QStringLiteral("  希望支持九个方向 "), false);
    attachScreenshot(*store);
    const FeedbackDraft composed = store->draft();
    service.intercept = [](const LoggedRequest& request) -> std::optional<TestRoute> {
        if (isSubmission(request)) {
            return LocalFeedbackService::answer(409, R"({"code":"duplicate_content"})");
        }
        return std::nullopt;
    };

    // No id comes back, because the record is gone and its content is a draft again.
    EXPECT_EQ(test::awaitTask(store->submit()), std::nullopt);
    EXPECT_EQ(store->error(), restoredText);
    EXPECT_TRUE(store->records().empty());
    // The body is the trimmed one, since the draft is rebuilt from the ticket and not from what
    // was typed.
    const FeedbackDraft restored{FeedbackCategory::problem, QStringLiteral("希望支持九个方向"), false,
                                 composed.attachments};
    EXPECT_EQ(store->draft(), restored);
    // The picture must outlive the removed record, as the restored draft refers to it again.
    EXPECT_TRUE(QFileInfo::exists(store->imageURL(composed.attachments[0].id).toLocalFile()));
    EXPECT_TRUE(archiveOnDisk().records.empty());
    EXPECT_EQ(archiveOnDisk().draft, restored);

    // Once the composer holds something else, the rejected ticket stays where it is.
    service.intercept = [](const LoggedRequest& request) {
        return isSubmission(request) ? std::optional(dropped()) : std::nullopt;
    };
    // The restored draft is submitted as it stands. This time the answer is lost, so the record
    // stays pending and the composer is empty for the next text.
    const std::optional<QString> id = test::awaitTask(store->submit());
    ASSERT_TRUE(id);
    // The composer is filled while the first ticket is still pending. Restoring that ticket now
    // would overwrite this text.
    compose(*store, QStringLiteral("另一条"));
    service.intercept = [](const LoggedRequest& request) -> std::optional<TestRoute> {
        if (isSubmission(request)) {
            return LocalFeedbackService::answer(409, R"({"code":"duplicate_content"})");
        }
        return std::nullopt;
    };
    test::awaitTask(store->retry(*id));
    EXPECT_EQ(store->error(), duplicateText);
    ASSERT_EQ(store->records().size(), 1u);
    // The same refusal as before, but the record stays, because its content has nowhere else to
    // go.
    EXPECT_TRUE(store->records()[0].pendingSubmission);
    EXPECT_EQ(store->draft().body, QStringLiteral("另一条"));
}

TEST_F(FeedbackStoreSync, FollowUpsAreTrimmedAndLimited) {
    auto store = availableStore(service);
    compose(*store, QStringLiteral("轮盘偶尔不消失"));
    const QString id = test::awaitTask(store->submit()).value();
    EXPECT_EQ(store->notice(), submittedText);

    const QString pad = QStringLiteral(" \n ");
    struct Case {
        const char* name;
        QString body;
        bool kept;
    };
    // In the last case the trimmed text has 4996 + 4 = 5000 scalars, which is just allowed, but
    // 4996 + 8 = 5004 UTF-16 units. A limit that counted QString::size() would refuse it. The
    // padding adds six characters, so counting before trimming would refuse it as well.
    const Case cases[] = {
        {"spaces only", QStringLiteral(" \t\n "), false},
        {"5001 scalars after trimming", pad + QString(5001, u'b') + pad, false},
        // Two flags are four scalars but eight UTF-16 units.
        {"5000 scalars after trimming", pad + QString(4996, u'a') + QStringLiteral("🇨🇳🇨🇳") + pad, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = service.tickets.at(id).messages.size();
        EXPECT_EQ(test::awaitTask(store->supplement(id, c.body)), c.kept);
        // The service's own list is compared too, so a refused text that was sent anyway would be
        // noticed.
        EXPECT_EQ(service.tickets.at(id).messages.size(), before + (c.kept ? 1 : 0));
    }
    const FeedbackMessage& sent = store->records()[0].ticket.messages.back();
    EXPECT_EQ(sent.body, QString(4996, u'a') + QStringLiteral("🇨🇳🇨🇳"));
    EXPECT_EQ(sent.author, QStringLiteral("user"));
    EXPECT_EQ(store->notice(), updatedText);
    EXPECT_EQ(store->records()[0].pendingMessage, std::nullopt);
    // Three calls but one request: the two refused texts were turned away before anything was
    // sent.
    EXPECT_EQ(service.requestsTo("POST", "/v1/feedback/" + id.toLatin1() + "/messages").size(), 1);

    // 99 messages take one more; 100 none.
    FeedbackTicket& kept = service.tickets.at(id);
    // The messages are added on the service's side only. One is there already, so the loop adds m1
    // to m98 and ends at 99.
    while (kept.messages.size() < 99) {
        kept.messages.push_back({QStringLiteral("m%1").arg(kept.messages.size()), QStringLiteral("admin"),
                                 QStringLiteral("收到"), 1767229200});
    }
    // Nothing is pending on this ticket, so the retry just fetches it and brings the 99 messages
    // into the store.
    test::awaitTask(store->retry(id));
    EXPECT_EQ(store->notice(), updatedText);
    ASSERT_EQ(store->records()[0].ticket.messages.size(), 99u);
    // The limit includes the hundredth message: with 99 there is room for one more, and the next
    // call is refused.
    EXPECT_TRUE(test::awaitTask(store->supplement(id, QStringLiteral("第一百条"))));
    ASSERT_EQ(store->records()[0].ticket.messages.size(), 100u);
    EXPECT_FALSE(test::awaitTask(store->supplement(id, QStringLiteral("第一百零一条"))));
    EXPECT_EQ(service.tickets.at(id).messages.size(), 100u);

    // Nor on a ticket still awaiting its submission, nor beside a message still pending.
    service.intercept = [](const LoggedRequest& request) {
        return request.method == "POST" ? std::optional(dropped()) : std::nullopt;
    };
    compose(*store, QStringLiteral("第二条反馈"));
    const QString second = test::awaitTask(store->submit()).value();
    // The service doesn't have this ticket yet, so there is nothing a follow-up could be added to.
    EXPECT_FALSE(test::awaitTask(store->supplement(second, QStringLiteral("补充"))));
    EXPECT_EQ(store->record(second)->pendingMessage, std::nullopt);
}

TEST_F(FeedbackStoreSync, ARejectedDuplicateFollowUpReturnsToTheReplyDraftWhenThatIsEmpty) {
    auto store = availableStore(service);
    compose(*store, QStringLiteral("设置窗口打不开"));
    const QString id = test::awaitTask(store->submit()).value();
    const QByteArray messages = "/v1/feedback/" + id.toLatin1() + "/messages";
    service.intercept = [&](const LoggedRequest& request) -> std::optional<TestRoute> {
        if (request.path == messages) {
            return LocalFeedbackService::answer(409, R"({"code":"duplicate_content"})");
        }
        return std::nullopt;
    };
    store->setMessageDraft(id, QStringLiteral("同样的补充"));
    // True although the service refuses the message: the result tells that the follow-up was taken
    // on, not that it was accepted.
    EXPECT_TRUE(test::awaitTask(store->supplement(id, QStringLiteral("同样的补充"))));
    EXPECT_EQ(store->error(), restoredText);
    EXPECT_EQ(store->records()[0].pendingMessage, std::nullopt);
    // The text is back in the reply field and no longer pending, so a later retry won't send the
    // refused message again.
    EXPECT_EQ(store->records()[0].draftMessage, QStringLiteral("同样的补充"));
    EXPECT_EQ(archiveOnDisk().records[0].draftMessage, QStringLiteral("同样的补充"));

    // A reply typed meanwhile stays, and so does the pending message.
    service.intercept = [&](const LoggedRequest& request) {
        return request.path == messages ? std::optional(dropped()) : std::nullopt;
    };
    EXPECT_TRUE(test::awaitTask(store->supplement(id, QStringLiteral("同样的补充"))));
    // The dropped answer leaves the message pending, which the next step needs: a retry sends it
    // again.
    ASSERT_TRUE(store->records()[0].pendingMessage);
    // This fills the reply field, so the refused message can't be put back there without
    // destroying the new text.
    store->setMessageDraft(id, QStringLiteral("正在写的新回复"));
    service.intercept = [&](const LoggedRequest& request) -> std::optional<TestRoute> {
        if (request.path == messages) {
            return LocalFeedbackService::answer(409, R"({"code":"duplicate_content"})");
        }
        return std::nullopt;
    };
    test::awaitTask(store->retry(id));
    EXPECT_EQ(store->error(), duplicateText);
    ASSERT_TRUE(store->records()[0].pendingMessage);
    // Both texts survive side by side, the refused one as the pending message and the new one as
    // the draft.
    EXPECT_EQ(store->records()[0].pendingMessage->body, QStringLiteral("同样的补充"));
    EXPECT_EQ(store->records()[0].draftMessage, QStringLiteral("正在写的新回复"));
}

TEST_F(FeedbackStoreSync, ATicketIsAlwaysAskedForAtItsOwnEndpointWithThatEndpointsToken) {
    auto store = availableStore(service);
    compose(*store, QStringLiteral("更换服务地址前的反馈"));
    const QString id = test::awaitTask(store->submit()).value();

    // The configured address changes with an update; the program starts again.
    LocalFeedbackService moved(authority);
    store.reset();
    store = availableStore(moved);
    EXPECT_EQ(store->activatedEndpoint(), moved.endpoint());
    // The status changes only on the old service, so the new title can reach the store only
    // through a request to that address.
    service.tickets.at(id).status = QStringLiteral("planned");
    test::awaitTask(store->retry(id));
    EXPECT_EQ(store->notice(), updatedText);
    EXPECT_EQ(store->records()[0].ticket.statusTitle(), QStringLiteral("已计划"));

    const QList<LoggedRequest> fetched = service.requestsTo("GET", "/v1/feedback/" + id.toLatin1());
    ASSERT_EQ(fetched.size(), 1);
    // The record keeps the address it was submitted to, and that address picks the token. Sending
    // the new service's token here would hand it to the old one.
    EXPECT_EQ(fetched[0].header("Authorization"), "Bearer " + tokenFor(service.endpoint()).toUtf8());
    EXPECT_NE(tokenFor(service.endpoint()), tokenFor(moved.endpoint()));
    // The new service has seen its health check and nothing else, so the ticket's id was not sent
    // there.
    ASSERT_EQ(moved.requests().size(), 1);
    EXPECT_EQ(moved.requests()[0].path, "/health");
}

TEST_F(FeedbackStoreSync, TheHealthCheckRecordsTheEndpointThatAnsweredOnce) {
    auto store = world.store(service.endpoint());
    EXPECT_FALSE(store->canSubmit());
    test::awaitTask(store->checkAvailability());
    EXPECT_TRUE(store->serviceAvailable());
    EXPECT_FALSE(store->checkingService());
    EXPECT_EQ(store->activatedEndpoint(), service.endpoint());
    // The address is on disk as soon as the check has ended, without a timer being fired.
    EXPECT_EQ(archiveOnDisk().activatedEndpoint, service.endpoint());
    struct stat first {};
    ASSERT_EQ(::stat(QFile::encodeName(world.archivePath()).constData(), &first), 0);

    // The same endpoint again: nothing new to keep, so no write.
    test::awaitTask(store->checkAvailability());
    struct stat second {};
    ASSERT_EQ(::stat(QFile::encodeName(world.archivePath()).constData(), &second), 0);
    // An equal inode number stands for no write. This holds as long as a save puts a new file in
    // the archive's place instead of writing into the old one.
    EXPECT_EQ(second.st_ino, first.st_ino);

    service.intercept = [](const LoggedRequest& request) {
        return request.path == "/health" ? std::optional(LocalFeedbackService::answer(503, {}))
                                         : std::nullopt;
    };
    // A failed check turns availability off but keeps the recorded address, and it sets no error,
    // since the user hasn't asked for anything.
    test::awaitTask(store->checkAvailability());
    EXPECT_FALSE(store->serviceAvailable());
    EXPECT_EQ(store->activatedEndpoint(), service.endpoint());
    EXPECT_EQ(store->error(), std::nullopt);

    // Without an endpoint nobody is asked.
    const qsizetype asked = service.requests().size();
    auto unconfigured = world.store();
    test::awaitTask(unconfigured->checkAvailability());
    EXPECT_FALSE(unconfigured->checkingService());
    EXPECT_EQ(service.requests().size(), asked);
}

TEST_F(FeedbackStoreSync, ARetryThatCannotStartChangesNothing) {
    auto store = availableStore(service);
    compose(*store, QStringLiteral("离线时的反馈"));
    service.intercept = [](const LoggedRequest& request) {
        return isSubmission(request) ? std::optional(dropped()) : std::nullopt;
    };
    const QString id = test::awaitTask(store->submit()).value();
    ASSERT_EQ(store->error(), unreachableText);
    // A baseline: the loop further down looks only at requests made after this one.
    const qsizetype asked = service.requests().size();

    // An id without a record isn't a step that starts, so the earlier error stays on display
    // instead of being cleared.
    test::awaitTask(store->retry(QStringLiteral("6f1c2a9e-0b7d-4c3e-9a51-2d8f4e7b1c60")));
    EXPECT_EQ(store->error(), unreachableText);

    // While a step runs, another one is refused.
    service.intercept = [](const LoggedRequest& request) -> std::optional<TestRoute> {
        if (!isSubmission(request)) {
            return std::nullopt;
        }
        TestRoute slow = dropped();
        // The delay keeps the first retry running while the calls below are made and refused.
        slow.delay = std::chrono::milliseconds(200);
        return slow;
    };
    // The coroutine runs up to its first wait before control comes back, so the store is already
    // busy here and the old error is cleared.
    QCoro::Task<> running = store->retry(id);
    EXPECT_TRUE(store->busy());
    EXPECT_EQ(store->error(), std::nullopt);
    // Both calls return at once without joining or ending the running step, which is why the store
    // is still busy afterwards.
    test::awaitTask(store->retry(id));
    EXPECT_FALSE(test::awaitTask(store->supplement(id, QStringLiteral("补充"))));
    EXPECT_TRUE(store->busy());
    ASSERT_TRUE(test::waitUntil([&] { return !store->busy(); }));
    EXPECT_GT(service.requests().size(), asked);
    // All later requests must carry the ticket's id. Their number is open, since the network layer
    // may repeat the dropped one.
    for (const LoggedRequest& request : service.requests().sliced(asked)) {
        EXPECT_EQ(sentId(request), id);
    }
    EXPECT_EQ(store->error(), unreachableText);
}

TEST_F(FeedbackStoreSync, NothingIsSentThatCouldNotBeKept) {
    auto store = availableStore(service);
    compose(*store, QStringLiteral("第一条"));
    const QString id = test::awaitTask(store->submit()).value();
    store->setMessageDraft(id, QStringLiteral("还没发出的回复"));
    // Taken after the first ticket has gone through, so that any request from the steps below
    // would raise the count.
    const qsizetype asked = service.requests().size();

    // A folder where the archive should be: no save can succeed.
    ASSERT_TRUE(QFile::remove(world.archivePath()));
    ASSERT_TRUE(QDir().mkpath(world.archivePath() + QStringLiteral("/blocked")));
    compose(*store, QStringLiteral("第二条"));
    const FeedbackDraft composed = store->draft();
    // The save comes before the sending. When it fails, the submission is undone: the draft is
    // whole again, no second record stays and no id is returned.
    EXPECT_EQ(test::awaitTask(store->submit()), std::nullopt);
    EXPECT_EQ(store->draft(), composed);
    EXPECT_EQ(store->records().size(), 1u);
    EXPECT_EQ(store->persistenceError(), QStringLiteral("反馈草稿保存失败，请检查磁盘空间和反馈目录权限。"));

    EXPECT_FALSE(test::awaitTask(store->supplement(id, QStringLiteral("补充一句"))));
    EXPECT_EQ(store->records()[0].pendingMessage, std::nullopt);
    // The reply draft is another text than the refused follow-up, and it stays untouched, so the
    // failed save costs the user nothing typed.
    EXPECT_EQ(store->records()[0].draftMessage, QStringLiteral("还没发出的回复"));
    // Neither the submission nor the follow-up has reached the service. Had one been sent, a
    // restart would know nothing of it and could not settle it.
    EXPECT_EQ(service.requests().size(), asked);
}

} // namespace
} // namespace corvelle
