#pragma once

#include "Workspace.h"
#include "settings/ApplicationCandidate.h"

#include <QCoroTask>
#include <QFutureWatcher>
#include <QList>
#include <QLocale>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <memory>

namespace corvelle {

// One look at the system's record of application use. The record is read and its applications checked on a
// worker thread; the result arrives on the GUI thread exactly once: when the work is done, or when the
// time-out comes first with what was gathered by then.
class RecentApplicationsQuery : public QObject {
    Q_OBJECT

public:
    // Only the first results of the record are examined, whatever comes of them.
    static constexpr qsizetype examinedResults = 512;
    static constexpr std::chrono::milliseconds defaultTimeout{1500};

    RecentApplicationsQuery(std::shared_ptr<const Workspace> workspace, bool includeUnused,
                            QStringList preferredLanguages = QLocale().uiLanguages(),
                            std::chrono::milliseconds timeout = defaultTimeout);
    ~RecentApplicationsQuery() override;

    // The used applications, most recently used first; with includeUnused also those never used. Never fails:
    // nothing found gives an empty list.
    static QCoro::Task<QList<ApplicationCandidate>>
    fetch(std::shared_ptr<const Workspace> workspace, bool includeUnused,
          QStringList preferredLanguages = QLocale().uiLanguages());

    void start();
    bool isFinished() const { return !pending_; }
    const QList<ApplicationCandidate>& result() const { return result_; }
    bool includeUnused() const { return includeUnused_; }

Q_SIGNALS:
    void finished();

private:
    struct Gathering;

    void finish();

    std::shared_ptr<const Workspace> workspace_;
    bool includeUnused_;
    QStringList preferredLanguages_;
    std::shared_ptr<Gathering> gathering_;
    QTimer timeout_;
    QFutureWatcher<void> observer_;
    bool started_ = false;
    bool pending_ = true;
    QList<ApplicationCandidate> result_;
};

} // namespace corvelle
