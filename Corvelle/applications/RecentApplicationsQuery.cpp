/*
 * Collects used applications on a pool thread and delivers whatever is ready when the work ends or
 * the time runs out. start() queues the worker, which appends to a Gathering that it owns jointly
 * with the query; the watcher and the timer both lead to finish(), which copies the list and emits
 * finished() once. fetch() wraps one such query in a coroutine.
 */
#include "applications/RecentApplicationsQuery.h"

#include "applications/InitialApplications.h"

#include <QCoroSignal>
#include <QMutex>
#include <QMutexLocker>
#include <QPromise>
#include <QThreadPool>

#include <atomic>
#include <utility>

namespace corvelle {

// What the worker has gathered so far; the worker stops early once the query no longer waits for it.
struct RecentApplicationsQuery::Gathering {
    // Guards the list, which the worker may be extending while finish() copies it.
    QMutex mutex;
    QList<ApplicationCandidate> candidates;
    std::atomic<bool> abandoned = false;
};

RecentApplicationsQuery::RecentApplicationsQuery(std::shared_ptr<const Workspace> workspace,
                                                 bool includeUnused, QStringList preferredLanguages,
                                                 std::chrono::milliseconds timeout)
    : workspace_(std::move(workspace)), includeUnused_(includeUnused),
      preferredLanguages_(std::move(preferredLanguages)), gathering_(std::make_shared<Gathering>()) {
    timeout_.setSingleShot(true);
    timeout_.setTimerType(Qt::PreciseTimer);
    timeout_.setInterval(timeout);
    connect(&timeout_, &QTimer::timeout, this, &RecentApplicationsQuery::finish);
    connect(&observer_, &QFutureWatcher<void>::finished, this, &RecentApplicationsQuery::finish);
}

RecentApplicationsQuery::~RecentApplicationsQuery() {
    // The worker is not waited for. It owns a share of the gathering and never touches the query,
    // so the flag only spares it further entries.
    gathering_->abandoned = true;
}

QCoro::Task<QList<ApplicationCandidate>>
RecentApplicationsQuery::fetch(std::shared_ptr<const Workspace> workspace, bool includeUnused,
                               QStringList preferredLanguages) {
    const auto query = std::make_unique<RecentApplicationsQuery>(std::move(workspace), includeUnused,
                                                                 std::move(preferredLanguages));
    query->start();
    // Without a workspace start() finishes at once and the signal has already gone; awaiting it
    // then would never end.
    if (!query->isFinished()) {
        co_await qCoro(query.get(), &RecentApplicationsQuery::finished);
    }
    co_return query->result();
}

void RecentApplicationsQuery::start() {
    if (started_) {
        return;
    }
    started_ = true;
    if (!workspace_) {
        finish();
        return;
    }
    auto promise = std::make_shared<QPromise<void>>();
    observer_.setFuture(promise->future());
    promise->start();
    QThreadPool::globalInstance()->start([promise, gathering = gathering_, workspace = workspace_,
                                          includeUnused = includeUnused_, languages = preferredLanguages_] {
        const QList<ApplicationUsage> usage = workspace->applicationUsage(includeUnused);
        const qsizetype examined = std::min(usage.size(), examinedResults);
        // The flag is read between entries only: the usage call above and a check already begun
        // run to their end.
        for (qsizetype index = 0; index < examined && !gathering->abandoned; ++index) {
            const ApplicationUsage& result = usage[index];
            if (result.path.isEmpty() || (!includeUnused && !result.lastUsed)) {
                continue;
            }
            std::optional<ApplicationCandidate> candidate = InitialApplications::candidate(
                *workspace, QUrl::fromLocalFile(result.path), result.lastUsed, languages);
            if (!candidate) {
                continue;
            }
            candidate->setUseCount(result.useCount);
            // Locked for the append alone, so the slow file checks never hold up finish().
            const QMutexLocker lock(&gathering->mutex);
            gathering->candidates.append(*candidate);
        }
        promise->finish();
    });
    timeout_.start();
}

void RecentApplicationsQuery::finish() {
    // The timer and the watcher can both fire; the first one decides the result.
    if (!pending_) {
        return;
    }
    pending_ = false;
    timeout_.stop();
    observer_.disconnect(this);
    gathering_->abandoned = true;
    {
        const QMutexLocker lock(&gathering_->mutex);
        // After a timeout this is a partial list: if 30 of 80 entries were examined, it holds
        // those of the 30 that were accepted.
        result_ = gathering_->candidates;
    }
    Q_EMIT finished();
}

} // namespace corvelle
