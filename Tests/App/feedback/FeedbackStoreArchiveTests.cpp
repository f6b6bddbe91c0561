/*
 * Runs the feedback store against a folder on disk, with timers fired by hand and an open panel
 * whose answer is set beforehand, and compares the store's state with the archive file it leaves
 * behind. Draft edits reach the disk only when the timer they started is fired or save() is
 * called, while imports and removals of screenshots save on their own. The archive is read when a
 * store is created, so a test that needs existing data writes the file first. An archive that
 * can't be read turns the store read-only, and the file stays as it was.
 */
#include "AwaitTask.h"
#include "EventLoopWait.h"
#include "QtPrinters.h"
#include "TempDir.h"
#include "feedback/FeedbackArchive.h"
#include "feedback/FeedbackWorld.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QUuid>

#include <gtest/gtest.h>

namespace corvelle {
namespace {

using test::FeedbackWorld;

// The tests compare these texts as whole strings with what the store reports, so a change of
// wording there has to be made here too.
const QString screenshotRefusal =
    QStringLiteral("截图过大或无法读取，请选择 20 MB 以内的 PNG 或 JPEG 图片。");
const QString unreadableText =
    QStringLiteral("本机反馈记录无法读取，已保留原文件并暂停修改。请备份反馈目录后再处理。");
const QString unsavedText = QStringLiteral("反馈草稿保存失败，请检查磁盘空间和反馈目录权限。");

// A PNG of the given size in the test's folder.
QString screenshot(const test::TempDir& folder, const QString& name, int width = 320, int height = 200) {
    // The sides can be chosen so that a test can tell two imported pictures apart by their size.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(30, 144, 255));
    const QString path = folder.file(name);
    // EXPECT rather than ASSERT, because ASSERT can't be used in a function that returns a value.
    EXPECT_TRUE(QImageWriter(path, "png").write(image));
    return path;
}

// A ticket the service has already taken: nothing is pending and there is no reply draft. The two
// times lie 3600 seconds apart, so a mix-up of created and updated would show in a comparison.
FeedbackRecord settledRecord(const QString& id) {
    return {
        .ticket = {.id = id,
                   .category = FeedbackCategory::problem,
                   .body = QStringLiteral("轮盘在副屏上偏移"),
                   .diagnostics = std::nullopt,
                   .attachments = {},
                   .status = QStringLiteral("reviewing"),
                   .createdAt = 1767225600,
                   .updatedAt = 1767229200,
                   .messages = {}},
        .endpoint = QStringLiteral("https://feedback.example"),
        .pendingSubmission = false,
        .pendingMessage = std::nullopt,
        .draftMessage = std::nullopt,
    };
}

class FeedbackStoreArchive : public ::testing::Test {
protected:
    // Runs the debounced save that the store asked for last.
    bool fireDraftSave() {
        // The empty check has to come first, since with no timer started size() - 1 names no
        // timer. The last timer is the live one, as a newer edit cancels the one before it.
        return !world.timers.started().empty() && world.timers.fire(world.timers.started().size() - 1);
    }

    // addScreenshots() returns while the import is still running, so the draft may be read only
    // after this. A failed ASSERT here leaves just this helper, and the test itself goes on.
    void waitForImport(FeedbackStore& store) {
        ASSERT_TRUE(test::waitUntil([&store] { return !store.busy(); }));
    }

    FeedbackWorld world;
    // Source pictures lie apart from the store's own folder, so a listing of that folder shows
    // only what the store put there.
    test::TempDir chosen;
};

TEST_F(FeedbackStoreArchive, NothingIsWrittenUntilTheFirstSaveWhichMakesAPrivateFolderAndFile) {
    const auto store = world.store();
    EXPECT_EQ(store->draft(), FeedbackDraft());
    EXPECT_TRUE(store->records().empty());
    EXPECT_TRUE(store->writable());
    EXPECT_EQ(store->persistenceError(), std::nullopt);
    // Starting with nothing on disk is no edit, so no save is scheduled.
    EXPECT_TRUE(world.timers.started().empty());
    EXPECT_FALSE(QFileInfo::exists(world.directory()));

    FeedbackDraft draft;
    draft.body = QStringLiteral("希望轮盘能跟随主题色");
    store->setDraft(draft);
    // setDraft() changes the memory and starts a timer; the folder is made by the save and not
    // before.
    EXPECT_FALSE(QFileInfo::exists(world.directory()));
    ASSERT_TRUE(fireDraftSave());
    // Only the owner may enter the folder or read the file, which holds the user's own words.
    EXPECT_EQ(test::permissions(world.directory()), 0700u);
    EXPECT_EQ(test::permissions(world.archivePath()), 0600u);
    EXPECT_EQ(FeedbackArchive::decode(test::readAll(world.archivePath())).draft, draft);
}

TEST_F(FeedbackStoreArchive, LoadsWhatItSavedWithoutSchedulingASave) {
    FeedbackRecord pending = settledRecord(QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e"));
    pending.pendingMessage =
        FeedbackMessage{QStringLiteral("m-1"), QStringLiteral("user"), QStringLiteral("补充"), 1767229300};
    // An empty reply draft is a value and not the same as none, so the round trip has to keep the
    // two apart.
    pending.draftMessage = QString();
    const FeedbackArchive archive{
        .draft = {FeedbackCategory::other, QStringLiteral("还没写完"), false, {}},
        .records = {pending, settledRecord(QStringLiteral("6f1c2a9e-0b7d-4c3e-9a51-2d8f4e7b1c60"))},
        .activatedEndpoint = QStringLiteral("https://feedback.example"),
    };
    // The folder must be made by hand here, since no store has saved into it yet.
    QDir().mkpath(world.directory());
    test::writeFile(world.archivePath(), archive.encode());

    const auto store = world.store(QStringLiteral("https://feedback.example"));
    EXPECT_TRUE(store->writable());
    EXPECT_EQ(store->draft(), archive.draft);
    EXPECT_EQ(store->records(), archive.records);
    EXPECT_EQ(store->activatedEndpoint(), archive.activatedEndpoint);
    // The pointer leads into the store's own records and not to a copy.
    EXPECT_EQ(store->record(u"6f1c2a9e-0b7d-4c3e-9a51-2d8f4e7b1c60"), &store->records()[1]);
    EXPECT_TRUE(world.timers.started().empty());
    // Saving without an edit in between must give back an equal archive, which shows that loading
    // dropped nothing.
    ASSERT_TRUE(store->save());
    EXPECT_EQ(FeedbackArchive::decode(test::readAll(world.archivePath())), archive);
}

TEST_F(FeedbackStoreArchive, AnUnreadableArchiveIsKeptByteForByteAndNothingIsWritten) {
    const QByteArray valid = FeedbackArchive{}.encode();
    // replace() does nothing when the text isn't found. Without this check, a change in how the
    // archive is encoded would turn the schema case into a valid archive.
    ASSERT_TRUE(valid.contains(R"("schemaVersion":1)"));
    QByteArray schema2 = valid;
    schema2.replace(R"("schemaVersion":1)", R"("schemaVersion":2)");
    QByteArray noRecords = valid;
    noRecords.replace(R"("records":[],)", "");
    // The same guard for the second replacement, which also relies on a comma after the empty
    // list.
    ASSERT_NE(noRecords, valid);
    // The last case is a file that exists but has no bytes. It counts as unreadable, unlike a
    // missing file, which gives a writable, empty store.
    const std::pair<const char*, QByteArray> cases[] = {
        {"schema version 2", schema2},
        {"no records", noRecords},
        {"not JSON", "{\"draft\": tr"},
        {"empty", ""},
    };
    const QString picture = screenshot(chosen, QStringLiteral("shot.png"));
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        // The cases share one folder, so it is emptied first. Otherwise files left by one case
        // would spoil the listing at the end of the next.
        QDir(world.directory()).removeRecursively();
        QDir().mkpath(world.directory());
        test::writeFile(world.archivePath(), bytes);

        const auto store = world.store(QStringLiteral("https://feedback.example"));
        EXPECT_FALSE(store->writable());
        EXPECT_EQ(store->persistenceError(), unreadableText);
        EXPECT_EQ(store->draft(), FeedbackDraft());
        EXPECT_TRUE(store->records().empty());

        FeedbackDraft draft;
        draft.body = QStringLiteral("继续编辑");
        store->setDraft(draft);
        // The result is ignored on purpose: it doesn't matter whether a timer was started, only
        // that firing it leaves the file alone.
        fireDraftSave();
        EXPECT_FALSE(store->save());
        // The picture itself is good, so it is the read-only state that keeps it out of the draft.
        test::awaitTask(store->importScreenshots({QUrl::fromLocalFile(picture)}));
        EXPECT_TRUE(store->draft().attachments.empty());
        EXPECT_FALSE(store->canSubmit());
        EXPECT_EQ(test::awaitTask(store->submit()), std::nullopt);
        // The refused saves must not replace this message with the one for a full disk or missing
        // rights, as the user has to learn that the archive is the trouble.
        EXPECT_EQ(store->persistenceError(), unreadableText);
        EXPECT_EQ(test::readAll(world.archivePath()), bytes);
        // Hidden entries are listed as well, so a leftover temporary file or an images folder
        // would fail the test.
        EXPECT_EQ(QDir(world.directory()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList{QStringLiteral("feedback.json")});
    }
}

TEST_F(FeedbackStoreArchive, DraftEditsAreWrittenOnceAfterTheLast) {
    const auto store = world.store();
    FeedbackDraft draft;
    draft.body = QStringLiteral("第一");
    store->setDraft(draft);
    draft.body = QStringLiteral("第一稿");
    store->setDraft(draft);

    const auto& timers = world.timers.started();
    // Two edits start two timers, and the second edit cancels the first timer. Only the timer at
    // index 1 can still save, a quarter of a second after the last edit.
    ASSERT_EQ(timers.size(), 2u);
    EXPECT_TRUE(timers[0]->cancelled);
    EXPECT_DOUBLE_EQ(timers[1]->seconds, 0.25);
    EXPECT_FALSE(QFileInfo::exists(world.archivePath()));
    EXPECT_TRUE(world.timers.fire(1));
    EXPECT_EQ(FeedbackArchive::decode(test::readAll(world.archivePath())).draft.body,
              QStringLiteral("第一稿"));
    // Firing the cancelled timer reports false, so the older text can't be written over the newer
    // one.
    EXPECT_FALSE(world.timers.fire(0));
}

TEST_F(FeedbackStoreArchive, ScreenshotsComeFromTheOpenPanelUpToTwo) {
    const auto store = world.store();
    const QList<QUrl> three = {QUrl::fromLocalFile(screenshot(chosen, QStringLiteral("a.png"))),
                               QUrl::fromLocalFile(screenshot(chosen, QStringLiteral("b.png"), 200, 100)),
                               QUrl::fromLocalFile(screenshot(chosen, QStringLiteral("c.png")))};
    // The panel hands over three files although the draft has room for two, so the store has to
    // apply the limit itself.
    world.panel->answer(three);
    store->addScreenshots();
    ASSERT_EQ(world.panel->requests.size(), 1);
    EXPECT_EQ(world.panel->requests[0].title, QStringLiteral("选择截图（最多 2 张，每张 1 MB）"));
    EXPECT_TRUE(world.panel->requests[0].allowsMultipleSelection);
    EXPECT_FALSE(world.panel->requests[0].choosesDirectories);
    waitForImport(*store);

    const std::vector<FeedbackAttachment>& attachments = store->draft().attachments;
    ASSERT_EQ(attachments.size(), 2u);
    for (std::size_t i = 0; i < attachments.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(attachments[i].name, QStringLiteral("截图-%1.jpg").arg(i + 1));
        // Parsing the id and printing it again gives the same text only for a well-formed,
        // lower-case id without braces. A malformed one would parse to the null id and print as
        // zeros.
        EXPECT_TRUE(QUuid::fromString(attachments[i].id).toString(QUuid::WithoutBraces) == attachments[i].id);
        const QString file = store->imageURL(attachments[i].id).toLocalFile();
        // The recorded size is that of the stored JPEG and not of the PNG that was chosen.
        EXPECT_EQ(QFileInfo(file).size(), attachments[i].size);
        EXPECT_EQ(test::permissions(file), 0600u);
    }
    // The second source was the one of 200 by 100, so this shows that the order of the files is
    // kept and that a small picture isn't scaled.
    EXPECT_EQ(QImage(store->imageURL(attachments[1].id).toLocalFile()).size(), QSize(200, 100));
    EXPECT_EQ(test::permissions(world.directory() + QStringLiteral("/images")), 0700u);
    EXPECT_EQ(store->error(), std::nullopt);
    // Saved at the end of the import.
    EXPECT_EQ(FeedbackArchive::decode(test::readAll(world.archivePath())).draft.attachments, attachments);

    // With two, the panel does not open.
    store->addScreenshots();
    EXPECT_EQ(world.panel->requests.size(), 1);
}

TEST_F(FeedbackStoreArchive, AnImportStopsAtTheFirstFileThatFailsAndKeepsWhatCameBefore) {
    const auto store = world.store();
    const QString first = screenshot(chosen, QStringLiteral("first.png"));
    const QString tooLarge = chosen.file(QStringLiteral("huge.png"));
    // The file still begins as a valid PNG. The zeros add 20 * 1024 * 1024 = 20971520 bytes, so
    // together with the picture it lies just above the limit.
    test::writeFile(tooLarge, test::readAll(first) + QByteArray(20 * 1024 * 1024, '\0'));
    const QString third = screenshot(chosen, QStringLiteral("third.png"));
    world.panel->answer(
        QList<QUrl>{QUrl::fromLocalFile(first), QUrl::fromLocalFile(tooLarge), QUrl::fromLocalFile(third)});
    store->addScreenshots();
    // The store is busy as soon as the call returns, before any file has been finished.
    EXPECT_TRUE(store->busy());
    waitForImport(*store);

    ASSERT_EQ(store->draft().attachments.size(), 1u);
    EXPECT_EQ(store->draft().attachments[0].name, QStringLiteral("截图-1.jpg"));
    EXPECT_EQ(store->error(), screenshotRefusal);
    EXPECT_FALSE(store->busy());
    EXPECT_EQ(FeedbackArchive::decode(test::readAll(world.archivePath())).draft.attachments,
              store->draft().attachments);
    // One file on disk for one attachment: the refused picture left nothing behind, and the third
    // was not imported.
    EXPECT_EQ(QDir(world.directory() + QStringLiteral("/images")).entryList(QDir::Files).size(), 1);

    // A file that is not there fails with the system's own words, and the next import starts clean.
    test::awaitTask(store->importScreenshots({QUrl::fromLocalFile(chosen.file(QStringLiteral("gone.png")))}));
    ASSERT_TRUE(store->error());
    EXPECT_NE(store->error(), screenshotRefusal);
    // The draft holds one picture at this point, so the next gets the number 2 although two
    // imports failed in between.
    test::awaitTask(store->importScreenshots({QUrl::fromLocalFile(third)}));
    EXPECT_EQ(store->error(), std::nullopt);
    EXPECT_EQ(store->draft().attachments.size(), 2u);
    EXPECT_EQ(store->draft().attachments[1].name, QStringLiteral("截图-2.jpg"));
}

TEST_F(FeedbackStoreArchive, ImageFilesAreNamedOnlyByWellFormedIds) {
    const auto store = world.store();
    const QString images = world.directory() + QStringLiteral("/images/");
    // Upper case is folded to lower case, so both spellings lead to one file. Anything else gets a
    // fixed name, which keeps path parts such as ../ out of the result. The braced form is refused
    // too, although QUuid would parse it.
    const std::pair<const char*, const char*> cases[] = {
        {"0F8FAD5B-D9CB-469F-A165-70867728950E", "0f8fad5b-d9cb-469f-a165-70867728950e.jpg"},
        {"0f8fad5b-d9cb-469f-a165-70867728950e", "0f8fad5b-d9cb-469f-a165-70867728950e.jpg"},
        {"../x", "invalid.jpg"},
        {"../../0f8fad5b-d9cb-469f-a165-70867728950e", "invalid.jpg"},
        {"", "invalid.jpg"},
        {"{0f8fad5b-d9cb-469f-a165-70867728950e}", "invalid.jpg"},
    };
    for (const auto& [id, name] : cases) {
        const QUrl url = store->imageURL(QString::fromUtf8(id));
        EXPECT_TRUE(url.isLocalFile()) << id;
        EXPECT_EQ(url.toLocalFile(), images + QString::fromUtf8(name)) << id;
    }
}

TEST_F(FeedbackStoreArchive, ARemovedScreenshotsFileGoesOnlyOnceTheArchiveIsSaved) {
    const auto store = world.store();
    test::awaitTask(
        store->importScreenshots({QUrl::fromLocalFile(screenshot(chosen, QStringLiteral("a.png"))),
                                  QUrl::fromLocalFile(screenshot(chosen, QStringLiteral("b.png")))}));
    ASSERT_EQ(store->draft().attachments.size(), 2u);
    // A copy, since the removal below changes the vector this attachment lives in.
    const FeedbackAttachment kept = store->draft().attachments[1];
    // The path is worked out before the removal, while the id can still be read from the draft.
    const QString removedFile = store->imageURL(store->draft().attachments[0].id).toLocalFile();
    store->removeScreenshot(store->draft().attachments[0].id);
    EXPECT_FALSE(QFileInfo::exists(removedFile));
    EXPECT_EQ(store->draft().attachments, std::vector<FeedbackAttachment>{kept});
    EXPECT_EQ(FeedbackArchive::decode(test::readAll(world.archivePath())).draft.attachments,
              store->draft().attachments);

    // A folder where the archive should be: the save fails, and the file stays for the draft still on disk.
    const QByteArray onDisk = test::readAll(world.archivePath());
    ASSERT_TRUE(QFile::remove(world.archivePath()));
    // The inner folder keeps the outer one from being empty, so it can't be dropped by a plain
    // rmdir to make room for the file.
    ASSERT_TRUE(QDir().mkpath(world.archivePath() + QStringLiteral("/blocked")));
    store->removeScreenshot(kept.id);
    // The picture leaves the draft in memory even though the save failed. Only the deletion of its
    // file waits.
    EXPECT_TRUE(store->draft().attachments.empty());
    EXPECT_EQ(store->persistenceError(), unsavedText);
    EXPECT_TRUE(QFileInfo::exists(store->imageURL(kept.id).toLocalFile()));

    // Once it can be written again, the next save clears the message.
    QDir(world.archivePath()).removeRecursively();
    test::writeFile(world.archivePath(), onDisk);
    EXPECT_TRUE(store->save());
    EXPECT_EQ(store->persistenceError(), std::nullopt);
}

TEST_F(FeedbackStoreArchive, AReplyDraftIsKeptAsTypedForAKnownTicketOnly) {
    const QString id = QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e");
    QDir().mkpath(world.directory());
    test::writeFile(
        world.archivePath(),
        FeedbackArchive{.draft = {}, .records = {settledRecord(id)}, .activatedEndpoint = {}}.encode());
    const auto store = world.store();

    store->setMessageDraft(QStringLiteral("6f1c2a9e-0b7d-4c3e-9a51-2d8f4e7b1c60"), QStringLiteral("x"));
    // An id without a record changes nothing, so there is nothing to save either.
    EXPECT_TRUE(world.timers.started().empty());
    EXPECT_EQ(store->records()[0].draftMessage, std::nullopt);

    store->setMessageDraft(id, QStringLiteral("  还想补充一点 "));
    // The spaces stay while the user is typing.
    EXPECT_EQ(store->records()[0].draftMessage, QStringLiteral("  还想补充一点 "));
    store->setMessageDraft(id, QString());
    EXPECT_EQ(store->records()[0].draftMessage, QString());
    ASSERT_TRUE(fireDraftSave());
    // Clearing the field leaves an empty string and not an absent draft, and that difference
    // survives the file.
    EXPECT_EQ(FeedbackArchive::decode(test::readAll(world.archivePath())).records[0].draftMessage, QString());
}

TEST_F(FeedbackStoreArchive, OnlyAnHttpsEndpointIsKept) {
    // Spaces around the address are cut off, while a closing slash and a port stay. Plain http is
    // refused even for the local machine, and so is an address with a path such as /v1.
    const std::pair<std::optional<QString>, std::optional<QString>> cases[] = {
        {QStringLiteral(" https://feedback.example/ "), QStringLiteral("https://feedback.example/")},
        {QStringLiteral("https://feedback.example:8443"), QStringLiteral("https://feedback.example:8443")},
        {QStringLiteral("http://127.0.0.1:8080"), std::nullopt},
        {QStringLiteral("http://localhost"), std::nullopt},
        {QStringLiteral("https://feedback.example/v1"), std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto& [configured, kept] : cases) {
        const auto store = world.store(configured);
        EXPECT_EQ(store->endpoint(), kept) << configured.value_or(QStringLiteral("none")).toStdString();
        // This is false for the accepted addresses too: no health check has answered yet, and the
        // draft is empty.
        EXPECT_FALSE(store->canSubmit());
    }
}

} // namespace
} // namespace corvelle
