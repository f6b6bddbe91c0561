#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace corvelle {

// The main window and the program at the moment the support invitation may appear.
struct SupportReminderSnapshot {
    bool applicationIsActive = false;
    // The title of the window that has the keyboard focus; none when no window has it.
    std::optional<QString> keyWindowTitle;
    // The key window is the main window itself, not merely one of the same title.
    bool keyWindowIsMainWindow = false;
    bool keyWindowHasSheet = false;
    bool preferencesOpen = false;
    bool editingSlot = false;
    bool showHelp = false;
    bool showSupportReminder = false;
    bool hasCompletedOnboarding = false;
    bool showingSuperKeyGuide = false;
    bool showingHyperKeyAuthorization = false;
    bool hasMessage = false;
};

// Why the invitation may not appear now, in the order the tests are made.
enum class SupportReminderObstacle : std::uint8_t {
    applicationInactive,
    otherKeyWindow,
    sheetAttached,
    sheetOpen,
    helpOrInvitationShown,
    onboardingIncomplete,
    guideShown,
    messagePending,
};

namespace SupportReminderRule {

// The first test that fails; none when the invitation may appear.
std::optional<SupportReminderObstacle> firstObstacle(const SupportReminderSnapshot& snapshot);
inline bool canShowSupportReminder(const SupportReminderSnapshot& snapshot) {
    return !firstObstacle(snapshot);
}

// The main window's title, by which it is recognised.
inline QString mainWindowTitle() {
    return QStringLiteral("Corvelle");
}

} // namespace SupportReminderRule
} // namespace corvelle
