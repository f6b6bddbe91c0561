/*
 * Checks which obstacle keeps the support invitation back, given a snapshot of the window state.
 * One table of single failures serves both tests: the first applies each failure alone to a clear
 * snapshot, the second piles them up to pin down the order of the checks. The order of the table
 * is therefore part of the expectation.
 */
#include "mainwindow/SupportReminderRule.h"

#include <gtest/gtest.h>

#include <functional>

using namespace corvelle;
using Obstacle = SupportReminderObstacle;

namespace {

// Everything in place for the invitation.
SupportReminderSnapshot clear() {
    // The members not set here keep their defaults, and the first test confirms that these raise
    // no obstacle.
    SupportReminderSnapshot snapshot;
    snapshot.applicationIsActive = true;
    snapshot.keyWindowTitle = QStringLiteral("Corvelle");
    snapshot.keyWindowIsMainWindow = true;
    snapshot.hasCompletedOnboarding = true;
    return snapshot;
}

struct Condition {
    const char* name;
    // Changes just what the condition needs, so failures can be stacked on one snapshot.
    std::function<void(SupportReminderSnapshot&)> fail;
    Obstacle obstacle;
};

// Rows stand in the order in which the rule must test them. Rows with the same obstacle, such as
// the four for the key window, have to stay together, or the stacked test would expect an obstacle
// that an earlier check hides.
const Condition conditions[] = {
    {"inactive", [](auto& s) { s.applicationIsActive = false; }, Obstacle::applicationInactive},
    {"no key window", [](auto& s) { s.keyWindowTitle.reset(); }, Obstacle::otherKeyWindow},
    {"another title", [](auto& s) { s.keyWindowTitle = QStringLiteral("关于 Corvelle"); },
     Obstacle::otherKeyWindow},
    {"a title that only looks alike", [](auto& s) { s.keyWindowTitle = QStringLiteral("corvelle"); },
     Obstacle::otherKeyWindow},
    {"another window of the same title", [](auto& s) { s.keyWindowIsMainWindow = false; },
     Obstacle::otherKeyWindow},
    {"a sheet on the key window", [](auto& s) { s.keyWindowHasSheet = true; }, Obstacle::sheetAttached},
    {"preferences", [](auto& s) { s.preferencesOpen = true; }, Obstacle::sheetOpen},
    {"picker", [](auto& s) { s.editingSlot = true; }, Obstacle::sheetOpen},
    {"help", [](auto& s) { s.showHelp = true; }, Obstacle::helpOrInvitationShown},
    {"invitation", [](auto& s) { s.showSupportReminder = true; }, Obstacle::helpOrInvitationShown},
    {"onboarding", [](auto& s) { s.hasCompletedOnboarding = false; }, Obstacle::onboardingIncomplete},
    {"first-run guide", [](auto& s) { s.showingSuperKeyGuide = true; }, Obstacle::guideShown},
    {"authorization guide", [](auto& s) { s.showingHyperKeyAuthorization = true; }, Obstacle::guideShown},
    {"message", [](auto& s) { s.hasMessage = true; }, Obstacle::messagePending},
};

} // namespace

TEST(SupportReminderRule, EachTestFailsAlone) {
    EXPECT_EQ(SupportReminderRule::firstObstacle(clear()), std::nullopt);
    EXPECT_TRUE(SupportReminderRule::canShowSupportReminder(clear()));
    for (const Condition& test : conditions) {
        SupportReminderSnapshot snapshot = clear();
        test.fail(snapshot);
        EXPECT_EQ(SupportReminderRule::firstObstacle(snapshot), test.obstacle) << test.name;
        EXPECT_FALSE(SupportReminderRule::canShowSupportReminder(snapshot)) << test.name;
    }
}

TEST(SupportReminderRule, TheTestsAreMadeInOrder) {
    // With this test and every later one failing, this one is reported.
    for (std::size_t first = 0; first < std::size(conditions); ++first) {
        SupportReminderSnapshot snapshot = clear();
        for (std::size_t later = first; later < std::size(conditions); ++later) {
            // Later rows may overwrite an earlier one: starting at "no key window", the title is
            // reset and then set to "corvelle". The expected obstacle is the same for both, so the
            // result still holds.
            conditions[later].fail(snapshot);
        }
        EXPECT_EQ(SupportReminderRule::firstObstacle(snapshot), conditions[first].obstacle)
            << conditions[first].name;
    }
}
