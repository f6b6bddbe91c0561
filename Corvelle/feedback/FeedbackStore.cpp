#include "feedback/FeedbackStore.h"

#include "feedback/FeedbackArchive.h"
#include "feedback/FeedbackEndpoint.h"
#include "feedback/FeedbackFailure.h"
#include "feedback/FeedbackRequestBody.h"
#include "feedback/ScreenshotProcessor.h"
#include "foundation/AtomicFile.h"
#include "foundation/Json.h"
#include "foundation/RegularFile.h"
#include "foundation/UuidText.h"
#include "network/HttpClient.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QUuid>

#include <cerrno>
#include <system_error>

namespace corvelle {

namespace {

const QString unreadableArchive =
    QStringLiteral("本机反馈记录无法读取，已保留原文件并暂停修改。请备份反馈目录后再处理。");
const QString unsavedArchive = QStringLiteral("反馈草稿保存失败，请检查磁盘空间和反馈目录权限。");
const QString unreachable = QStringLiteral("暂时无法连接反馈服务，内容已保存在本机，可以稍后重试。");

double now() {
    return static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

QString newIdentifier() {
    return UuidText::lower(QUuid::createUuid());
}

QByteArray readWholeFile(const QString& path) {
    errno = 0;
    std::optional<QByteArray> bytes = RegularFile::read(path);
    if (!bytes) {
        // No errno when the path is there but is no regular file.
        throw FileError(path, errno != 0 ? errno : EINVAL);
    }
    return std::move(*bytes);
}

} // namespace

FeedbackStore::FeedbackStore(Services services, QObject* parent)
    : QObject(parent), directory_(std::move(services.directory)),
      diagnostics_(std::move(services.diagnostics)), api_(std::move(services.api)),
      credentials_(std::move(services.credentials)), openPanel_(std::move(services.openPanel)),
      timers_(std::move(services.timers)) {
    if (const std::optional<QUrl> url = FeedbackEndpoint::validated(services.endpoint)) {
        endpoint_ = url->toString(QUrl::FullyEncoded);
    }
    load();
    ready_ = true;
}

FeedbackStore::~FeedbackStore() = default;

void FeedbackStore::load() {
    const QString path = directory_ + u'/' + archiveFileName();
    if (!QFileInfo::exists(path)) {
        return;
    }
    try {
        FeedbackArchive archive = FeedbackArchive::decode(readWholeFile(path));
        draft_ = std::move(archive.draft);
        records_ = std::move(archive.records);
        activatedEndpoint_ = std::move(archive.activatedEndpoint);
    } catch (const std::exception&) {
        // Kept byte for byte: nothing may replace it until a new start reads it again.
        writable_ = false;
        persistenceError_ = unreadableArchive;
    }
}

void FeedbackStore::setDraft(const FeedbackDraft& draft) {
    draft_ = draft;
    Q_EMIT draftChanged();
    Q_EMIT changed();
    if (ready_) {
        saveDraft();
    }
}

void FeedbackStore::saveDraft() {
    // Replacing the timer cancels the one before: a burst of edits is written once, after the last.
    draftSave_ = timers_(draftSaveDelaySeconds, [this] {
        FeedbackStore* const store = this;
        store->draftSave_.reset();
        store->save();
    });
}

const FeedbackRecord* FeedbackStore::record(QStringView id) const {
    for (const FeedbackRecord& record : records_) {
        if (record.ticket.id == id) {
            return &record;
        }
    }
    return nullptr;
}

FeedbackRecord* FeedbackStore::findRecord(QStringView id) {
    return const_cast<FeedbackRecord*>(std::as_const(*this).record(id));
}

bool FeedbackStore::save() {
    if (!writable_) {
        return false;
    }
    const FeedbackArchive archive{draft_, records_, activatedEndpoint_};
    try {
        AtomicFile::createDirectories(directory_, 0700);
        AtomicFile::write(directory_ + u'/' + archiveFileName(), archive.encode(), 0600);
    } catch (const FileError&) {
        setPersistenceError(unsavedArchive);
        return false;
    }
    setPersistenceError(std::nullopt);
    return true;
}

QUrl FeedbackStore::imageURL(QStringView id) const {
    const std::optional<QUuid> uuid = UuidText::parse(id);
    const QString name = uuid ? UuidText::lower(*uuid) : QStringLiteral("invalid");
    return QUrl::fromLocalFile(directory_ + QStringLiteral("/images/") + name + QStringLiteral(".jpg"));
}

void FeedbackStore::addScreenshots(QWidget* parent) {
    const auto room = maximumAttachments - static_cast<qsizetype>(draft_.attachments.size());
    if (!writable_ || busy_ || room <= 0) {
        return;
    }
    OpenPanelRequest request;
    request.title = QStringLiteral("选择截图（最多 2 张，每张 1 MB）");
    request.prompt = QStringLiteral("添加截图");
    request.allowsMultipleSelection = true;
    request.nameFilters = {QStringLiteral("*.png"), QStringLiteral("*.jpg"), QStringLiteral("*.jpeg")};
    const QPointer<FeedbackStore> self(this);
    const std::optional<QList<QUrl>> chosen = openPanel_->run(request, parent);
    if (!self || !chosen) {
        return;
    }
    importScreenshots(chosen->first(std::min(room, chosen->size())));
}

QCoro::Task<> FeedbackStore::importScreenshots(QList<QUrl> urls) {
    const auto room = maximumAttachments - static_cast<qsizetype>(draft_.attachments.size());
    if (!writable_ || busy_ || room <= 0) {
        co_return;
    }
    setBusy(true);
    setError(std::nullopt);
    const QPointer<FeedbackStore> self(this);
    for (const QUrl& url : urls.first(std::min(room, urls.size()))) {
        try {
            const QByteArray jpeg = co_await ScreenshotProcessor::jpegInBackground(url);
            if (!self) {
                co_return;
            }
            const QString id = newIdentifier();
            AtomicFile::createDirectories(directory_ + QStringLiteral("/images"), 0700);
            AtomicFile::write(imageURL(id).toLocalFile(), jpeg, 0600);
            FeedbackDraft draft = draft_;
            draft.attachments.push_back({
                .id = id,
                .name = QStringLiteral("截图-") + QString::number(draft.attachments.size() + 1) +
                        QStringLiteral(".jpg"),
                .size = jpeg.size(),
            });
            setDraft(draft);
        } catch (const FeedbackFailure& failure) {
            if (!self) {
                co_return;
            }
            setError(failure.description());
            break;
        } catch (const std::exception& error) {
            if (!self) {
                co_return;
            }
            setError(QString::fromLocal8Bit(error.what()));
            break;
        }
    }
    save();
    setBusy(false);
}

void FeedbackStore::removeScreenshot(QString id) {
    if (!writable_ || busy_) {
        return;
    }
    FeedbackDraft draft = draft_;
    std::erase_if(draft.attachments,
                  [&id](const FeedbackAttachment& attachment) { return attachment.id == id; });
    setDraft(draft);
    if (save()) {
        QFile::remove(imageURL(id).toLocalFile());
    }
}

void FeedbackStore::setMessageDraft(const QString& id, const QString& body) {
    if (!writable_ || busy_) {
        return;
    }
    FeedbackRecord* record = findRecord(id);
    if (!record) {
        return;
    }
    record->draftMessage = body;
    Q_EMIT recordsChanged();
    Q_EMIT changed();
    saveDraft();
}

QCoro::Task<> FeedbackStore::checkAvailability() {
    if (!endpoint_ || checkingService_ || busy_) {
        co_return;
    }
    setCheckingService(true);
    const QPointer<FeedbackStore> self(this);
    const QString endpoint = *endpoint_;
    try {
        co_await api_->checkAvailability(endpoint);
        if (!self) {
            co_return;
        }
        setServiceAvailable(true);
        if (activatedEndpoint_ != endpoint) {
            setActivatedEndpoint(endpoint);
            save();
        }
    } catch (const TransportError& error) {
        if (!self) {
            co_return;
        }
        if (error.kind != TransportError::Kind::cancelled) {
            setServiceAvailable(false);
        }
    } catch (const std::exception&) {
        if (!self) {
            co_return;
        }
        setServiceAvailable(false);
    }
    setCheckingService(false);
}

bool FeedbackStore::canSubmit() const {
    return endpoint_ && serviceAvailable_ && !checkingService_ && draft_.canSubmit() && !busy_ && writable_;
}

QCoro::Task<std::optional<QString>> FeedbackStore::submit() {
    if (!canSubmit()) {
        co_return std::nullopt;
    }
    FeedbackTicket ticket{
        .id = newIdentifier(),
        .category = draft_.category,
        .body = draft_.body.trimmed(),
        .diagnostics = draft_.includeDiagnostics ? std::optional(diagnostics_) : std::nullopt,
        .attachments = draft_.attachments,
        .status = QStringLiteral("new"),
        .createdAt = now(),
        .updatedAt = now(),
        .messages = {},
    };
    const QString id = ticket.id;
    std::vector<FeedbackRecord> records = records_;
    records.insert(records.begin(), FeedbackRecord{.ticket = std::move(ticket),
                                                   .endpoint = *endpoint_,
                                                   .pendingSubmission = true,
                                                   .pendingMessage = std::nullopt,
                                                   .draftMessage = std::nullopt});
    setRecords(std::move(records));
    const FeedbackDraft kept = draft_;
    setDraft(FeedbackDraft());
    if (!save()) {
        std::vector<FeedbackRecord> undone = records_;
        undone.erase(undone.begin());
        setRecords(std::move(undone));
        setDraft(kept);
        co_return std::nullopt;
    }
    const QPointer<FeedbackStore> self(this);
    co_await retry(id);
    if (!self || !record(id)) {
        co_return std::nullopt;
    }
    co_return id;
}

QCoro::Task<FeedbackTicket> FeedbackStore::exchange(FeedbackRecord record) {
    const QString token = co_await credentials_->token(record.endpoint);
    const QString& id = record.ticket.id;
    switch (record.exchange()) {
    case FeedbackRecord::Exchange::submit: {
        // Read again at every attempt: the files stay until the draft that named them is gone.
        const QByteArray body =
            FeedbackRequestBody::submission(record.ticket, [this](const FeedbackAttachment& attachment) {
                return readWholeFile(imageURL(attachment.id).toLocalFile());
            });
        co_return co_await api_->request(record.endpoint, FeedbackAPI::submissionPath(), "POST", token, body);
    }
    case FeedbackRecord::Exchange::addMessage:
        co_return co_await api_->request(record.endpoint, FeedbackAPI::messagesPath(id), "POST", token,
                                         FeedbackRequestBody::message(*record.pendingMessage));
    case FeedbackRecord::Exchange::fetch:
        break;
    }
    co_return co_await api_->request(record.endpoint, FeedbackAPI::ticketPath(id), "GET", token,
                                     std::nullopt);
}

QCoro::Task<> FeedbackStore::retry(QString id) {
    if (busy_ || !writable_) {
        co_return;
    }
    const FeedbackRecord* found = record(id);
    if (!found) {
        co_return;
    }
    const FeedbackRecord sent = *found;
    setBusy(true);
    setError(std::nullopt);
    setNotice(std::nullopt);
    const QPointer<FeedbackStore> self(this);
    try {
        const FeedbackTicket ticket = co_await exchange(sent);
        if (!self) {
            co_return;
        }
        if (ticket.id != id) {
            throw FeedbackFailure::message(QStringLiteral("反馈服务返回了不匹配的编号，内容已保留。"));
        }
        if (FeedbackRecord* settled = findRecord(id)) {
            settled->ticket = ticket;
            settled->pendingSubmission = false;
            settled->pendingMessage.reset();
            Q_EMIT recordsChanged();
            Q_EMIT changed();
            if (save()) {
                setNotice(sent.pendingSubmission ? QStringLiteral("反馈已提交，感谢你的建议。")
                                                 : QStringLiteral("反馈已更新。"));
            }
        }
    } catch (const FeedbackFailure& failure) {
        if (!self) {
            co_return;
        }
        if (failure.kind() == FeedbackFailure::Kind::duplicateContent) {
            setError(restoreRejectedDuplicate(id)
                         ? QStringLiteral(
                               "相同内容近期已经提交，内容已恢复为草稿。请在原反馈中补充，或修改后再提交。")
                         : failure.description());
        } else {
            setError(failure.description());
        }
    } catch (const std::exception&) {
        // No connection, a time-out, a cancellation or an image that cannot be read: all of it is still here.
        if (!self) {
            co_return;
        }
        setError(unreachable);
    }
    setBusy(false);
}

bool FeedbackStore::restoreRejectedDuplicate(const QString& id) {
    FeedbackRecord* found = findRecord(id);
    if (!found) {
        return false;
    }
    const std::vector<FeedbackRecord> keptRecords = records_;
    const FeedbackDraft keptDraft = draft_;
    if (found->pendingSubmission && draft_.body.isEmpty() && draft_.attachments.empty()) {
        const FeedbackTicket& ticket = found->ticket;
        const FeedbackDraft restored{ticket.category, ticket.body, ticket.diagnostics.has_value(),
                                     ticket.attachments};
        std::vector<FeedbackRecord> records = records_;
        records.erase(records.begin() + (found - records_.data()));
        setDraft(restored);
        setRecords(std::move(records));
    } else if (found->pendingMessage && (!found->draftMessage || found->draftMessage->isEmpty())) {
        found->draftMessage = found->pendingMessage->body;
        found->pendingMessage.reset();
        Q_EMIT recordsChanged();
        Q_EMIT changed();
    } else {
        return false;
    }
    if (save()) {
        return true;
    }
    setRecords(keptRecords);
    setDraft(keptDraft);
    return false;
}

QCoro::Task<bool> FeedbackStore::supplement(QString id, QString body) {
    const QString trimmed = body.trimmed();
    if (busy_ || !writable_ || trimmed.isEmpty() ||
        FeedbackDraft::unicodeScalarCount(trimmed) > FeedbackDraft::maximumBodyLength) {
        co_return false;
    }
    FeedbackRecord* found = findRecord(id);
    if (!found || found->pendingSubmission || found->pendingMessage ||
        static_cast<qsizetype>(found->ticket.messages.size()) >= maximumMessages) {
        co_return false;
    }
    found->pendingMessage = FeedbackMessage{
        .id = newIdentifier(), .author = QStringLiteral("user"), .body = trimmed, .createdAt = now()};
    const std::optional<QString> keptDraft = std::exchange(found->draftMessage, std::nullopt);
    Q_EMIT recordsChanged();
    Q_EMIT changed();
    if (!save()) {
        found->pendingMessage.reset();
        found->draftMessage = keptDraft;
        Q_EMIT recordsChanged();
        Q_EMIT changed();
        co_return false;
    }
    co_await retry(id);
    co_return true;
}

void FeedbackStore::setRecords(std::vector<FeedbackRecord> records) {
    records_ = std::move(records);
    Q_EMIT recordsChanged();
    Q_EMIT changed();
}

template <class T> void FeedbackStore::assign(T& member, const T& value, void (FeedbackStore::*signal)()) {
    if (member == value) {
        return;
    }
    member = value;
    Q_EMIT(this->*signal)();
    Q_EMIT changed();
}

void FeedbackStore::setBusy(bool busy) {
    assign(busy_, busy, &FeedbackStore::busyChanged);
}

void FeedbackStore::setError(const std::optional<QString>& error) {
    assign(error_, error, &FeedbackStore::errorChanged);
}

void FeedbackStore::setNotice(const std::optional<QString>& notice) {
    assign(notice_, notice, &FeedbackStore::noticeChanged);
}

void FeedbackStore::setPersistenceError(const std::optional<QString>& error) {
    assign(persistenceError_, error, &FeedbackStore::persistenceErrorChanged);
}

void FeedbackStore::setServiceAvailable(bool available) {
    assign(serviceAvailable_, available, &FeedbackStore::serviceAvailableChanged);
}

void FeedbackStore::setCheckingService(bool checking) {
    assign(checkingService_, checking, &FeedbackStore::checkingServiceChanged);
}

void FeedbackStore::setActivatedEndpoint(const std::optional<QString>& endpoint) {
    assign(activatedEndpoint_, endpoint, &FeedbackStore::activatedEndpointChanged);
}

} // namespace corvelle
