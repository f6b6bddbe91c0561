/*
 * Finds the first reason to withhold the support invitation, or none if every test passes. Several
 * reasons may hold at once, and only the earliest is returned: an inactive program with a pending
 * message reports applicationInactive.
 */
#include "mainwindow/SupportReminderRule.h"

namespace corvelle::SupportReminderRule {

std::optional<SupportReminderObstacle> firstObstacle(const SupportReminderSnapshot& snapshot) {
    if (!snapshot.applicationIsActive) {
        return SupportReminderObstacle::applicationInactive;
    }
    // A missing title compares unequal to any string, so having no key window also ends here.
    if (snapshot.keyWindowTitle != mainWindowTitle() || !snapshot.keyWindowIsMainWindow) {
        return SupportReminderObstacle::otherKeyWindow;
    }
    if (snapshot.keyWindowHasSheet) {
        return SupportReminderObstacle::sheetAttached;
    }
    if (snapshot.preferencesOpen || snapshot.editingSlot) {
        return SupportReminderObstacle::sheetOpen;
    }
    // An invitation already on screen counts as an obstacle, which keeps a second from being
    // raised over it.
    if (snapshot.showHelp || snapshot.showSupportReminder) {
        return SupportReminderObstacle::helpOrInvitationShown;
    }
    if (!snapshot.hasCompletedOnboarding) {
        return SupportReminderObstacle::onboardingIncomplete;
    }
    if (snapshot.showingSuperKeyGuide || snapshot.showingHyperKeyAuthorization) {
        return SupportReminderObstacle::guideShown;
    }
    if (snapshot.hasMessage) {
        return SupportReminderObstacle::messagePending;
    }
    return std::nullopt;
}

} // namespace corvelle::SupportReminderRule
