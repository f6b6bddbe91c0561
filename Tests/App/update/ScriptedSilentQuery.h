#pragma once

#include "EventLoopWait.h"
#include "update/SilentUpdateQuery.h"
#include "update/UpdateInstallationIdentity.h"

#include <QCoroSignal>
#include <QList>
#include <QObject>
#include <QUrl>

#include <memory>
#include <stdexcept>

namespace corvelle::test {

// One query of ScriptedSilentQuery that has not yet been told how it ends.
class SilentQueryPending : public QObject {
    Q_OBJECT

public:
    bool done = false;
    bool fails = false;

Q_SIGNALS:
    void finished();
};

// A silent query that records each URL and finishes only when the test says so.
class ScriptedSilentQuery final : public SilentUpdateQuerying {
public:
    QCoro::Task<> check(QUrl url) override {
        urls.append(url);
        auto pending = std::make_shared<SilentQueryPending>();
        pending_.append(pending);
        co_await qCoro(pending.get(), &SilentQueryPending::finished);
        if (pending->fails) {
            throw UpdateBadServerResponse();
        }
    }

    // Ends the oldest query that still runs.
    void finish(bool fails = false) {
        for (const std::shared_ptr<SilentQueryPending>& pending : pending_) {
            if (!pending->done) {
                pending->done = true;
                pending->fails = fails;
                Q_EMIT pending->finished();
                // The waiting task goes on from the event loop.
                processPendingEvents();
                return;
            }
        }
        throw std::logic_error("no silent query runs");
    }

    QList<QUrl> urls;

private:
    QList<std::shared_ptr<SilentQueryPending>> pending_;
};

// An identity whose answer the test sets.
class ScriptedIdentity final : public UpdateInstallationIdentifying {
public:
    QString identifier() override {
        ++calls;
        if (!value) {
            throw std::runtime_error("no identity");
        }
        return *value;
    }
    std::optional<QString> value = QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e");
    int calls = 0;
};

} // namespace corvelle::test
