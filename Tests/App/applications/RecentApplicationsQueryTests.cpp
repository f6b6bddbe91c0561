/*
 * Tests RecentApplicationsQuery, which turns a workspace's record of use into candidates, newest
 * first. It is used in two ways: fetch is awaited as a coroutine, while a query object is started,
 * finishes through the event loop and keeps its result. One test reads a recently-used file
 * through the simulated workspace; others script the record to control its length and its timing.
 */
#include "Simulated/SimulatedWorkspace.h"
#include "applications/RecentApplicationsQuery.h"

#include "DesktopFixture.h"
#include "EventLoopWait.h"
#include "QtPrinters.h"

#include <QCoroTask>
#include <QSemaphore>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <memory>

namespace corvelle {
namespace {

// A record of use given by the test, optionally held back until the test lets it go.
class ScriptedUsageWorkspace : public SimulatedWorkspace {
public:
    explicit ScriptedUsageWorkspace(QList<ApplicationUsage> usage, bool heldBack = false)
        : usage_(std::move(usage)), heldBack_(heldBack) {}

    // Ignores whether unused applications are wanted and returns the scripted list. When held
    // back, it blocks the calling thread until release gives a permit; each permit lets a single
    // read through.
    QList<ApplicationUsage> applicationUsage(bool) const override {
        if (heldBack_) {
            release_.acquire();
        }
        return usage_;
    }
    void release() const { release_.release(); }

private:
    QList<ApplicationUsage> usage_;
    bool heldBack_;
    mutable QSemaphore release_;
};

QStringList names(const QList<ApplicationCandidate>& candidates) {
    QStringList result;
    for (const ApplicationCandidate& candidate : candidates) {
        result.append(candidate.item.name);
    }
    return result;
}

class RecentApplications : public testing::Test {
protected:
    RecentApplications() { desktop.addProgram("fixture-app"); }

    QString entry(const QString& file, const QString& lines) {
        return test::DesktopFixture::addEntry(desktop.systemApplications(), file, lines);
    }

    test::DesktopFixture desktop;
    const QDateTime base{QDate(2024, 4, 1), QTime(10, 0), Qt::UTC};
};

TEST_F(RecentApplications, FetchDeliversTheUsedApplicationsNewestFirst) {
    entry("editor.desktop", "Name=Editor\nName[de]=Bearbeiter\nExec=fixture-app %U");
    entry("viewer.desktop", "Name=Viewer\nExec=fixture-app %U");
    entry("agent.desktop", "Name=Agent\nExec=agent\nNoDisplay=true");
    entry("unused.desktop", "Name=Unused\nExec=fixture-app");
    // The two editor rows are merged: the later date, base plus 10 seconds, is kept and the counts
    // add up to 2 + 3 = 5. Viewer at 30 seconds therefore comes first. Agent is the newest but is
    // left out because of NoDisplay.
    desktop.writeRecentlyUsed({
        {"editor", "'editor %u'", base, 2},
        {"viewer", "'viewer %u'", base.addSecs(30), 1},
        {"agent", "'agent %u'", base.addSecs(60), 1},
        {"editor", "'editor %u'", base.addSecs(10), 3},
    });
    const auto workspace = std::make_shared<SimulatedWorkspace>();

    const QList<ApplicationCandidate> used =
        QCoro::waitFor(RecentApplicationsQuery::fetch(workspace, false, {"de"}));
    EXPECT_EQ(names(used), (QStringList{"Viewer", "Bearbeiter"}));
    ASSERT_EQ(used.size(), 2);
    EXPECT_EQ(used[1].lastUsed, base.addSecs(10));
    EXPECT_EQ(used[1].useCount(), 5);

    const QList<ApplicationCandidate> all =
        QCoro::waitFor(RecentApplicationsQuery::fetch(workspace, true, {"de"}));
    // Unused applications follow the used ones, with no date and a count of 0.
    EXPECT_EQ(names(all), (QStringList{"Viewer", "Bearbeiter", "Unused"}));
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all[2].lastUsed, std::nullopt);
    EXPECT_EQ(all[2].useCount(), 0);
}

TEST_F(RecentApplications, OnlyTheFirstResultsAreExaminedEvenWhenSomeGiveNothing) {
    QList<ApplicationUsage> usage;
    // Falling dates put the results in index order, and the index doubles as the use count, so a
    // delivered candidate can be traced back to its place.
    for (int index = 0; index < 600; ++index) {
        // Every tenth result is no application, so fewer than the examined number are delivered.
        const QString name = QStringLiteral("app%1").arg(index, 3, 10, QChar(u'0'));
        const QString path = index % 10 == 0
                                 ? desktop.root() + "/missing/" + name + ".desktop"
                                 : entry(name + ".desktop", "Name=" + name + "\nExec=fixture-app");
        usage.append({path, base.addSecs(-index), index});
    }
    usage.insert(1, {QString(), base, 1});
    const auto workspace = std::make_shared<ScriptedUsageWorkspace>(usage);

    // A loaded machine must not turn this into a time-out case.
    RecentApplicationsQuery query(workspace, false, {"en"}, std::chrono::minutes(2));
    query.start();
    ASSERT_TRUE(test::waitUntil([&] { return query.isFinished(); }));
    // 512 places are examined: the empty path and app000 to app510. Of those 511 names, 52 are
    // missing (0, 10, up to 510), which leaves 459.
    const QList<ApplicationCandidate> delivered = query.result();
    // The empty path takes one of the examined places, so app000 to app510 are examined; app510 is missing
    // and app511, a good one, is never delivered.
    EXPECT_EQ(delivered.size(), 510 - 51);
    EXPECT_EQ(delivered.front().item.name, QStringLiteral("app001"));
    EXPECT_EQ(delivered.back().item.name, QStringLiteral("app509"));
    EXPECT_EQ(delivered.back().useCount(), 509);
}

TEST_F(RecentApplications, TimeOutDeliversWhatWasGatheredAndALateResultChangesNothing) {
    const QString editor = entry("editor.desktop", "Name=Editor\nExec=fixture-app");
    const auto workspace = std::make_shared<ScriptedUsageWorkspace>(
        QList<ApplicationUsage>{{editor, base, 1}}, /*heldBack=*/true);
    // With a limit of zero the time-out is due at once, while the held-back read cannot finish.
    // The order of events is thus fixed and does not depend on the speed of the machine.
    RecentApplicationsQuery query(workspace, false, {"en"}, std::chrono::milliseconds(0));
    int deliveries = 0;
    QObject::connect(&query, &RecentApplicationsQuery::finished, [&] { ++deliveries; });

    query.start();
    EXPECT_FALSE(query.isFinished()) << "the result never arrives before the event loop runs";
    ASSERT_TRUE(test::waitUntil([&] { return query.isFinished(); }));
    EXPECT_TRUE(query.result().isEmpty());

    // The order matters: the read is let go, the pool finishes its work, and then the pending
    // events run. A late delivery would have to show up by the checks that follow.
    workspace->release();
    QThreadPool::globalInstance()->waitForDone();
    test::processPendingEvents();
    EXPECT_EQ(deliveries, 1);
    EXPECT_TRUE(query.result().isEmpty());
}

TEST_F(RecentApplications, WithoutAWorkspaceNothingIsFoundAtOnce) {
    RecentApplicationsQuery query(nullptr, true);
    query.start();
    // No event loop has run yet, so the query must have finished inside start itself.
    EXPECT_TRUE(query.isFinished());
    EXPECT_TRUE(query.result().isEmpty());
    EXPECT_TRUE(QCoro::waitFor(RecentApplicationsQuery::fetch(nullptr, false)).isEmpty());
}

} // namespace
} // namespace corvelle
