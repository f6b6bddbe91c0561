#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace corvelle {

// What the main window can show over its content, one at a time: its six sheets in the order they are
// attached, then the alert with the store's message.
enum class MainWindowPresentation : std::uint8_t {
    launchItemPicker,
    preferences,
    supportReminder,
    firstRunGuide,
    guideReview,
    hyperKeyAuthorization,
    alert,
};

// What asks for a presentation at this moment: the window's own state and the store's flags.
struct PresentationRequests {
    // The launch-item picker is open for a direction.
    bool editingSlot = false;
    // The preferences sheet is open at a section.
    bool preferencesOpen = false;
    bool showSupportReminder = false;
    bool showingSuperKeyGuide = false;
    bool showingGuideReview = false;
    bool showingHyperKeyAuthorization = false;
    bool hasMessage = false;
    bool operator==(const PresentationRequests&) const = default;
};

// The rules by which the main window's sheets and its alert follow their requests.
namespace MainWindowPresentations {

inline constexpr std::array<MainWindowPresentation, 7> order{
    MainWindowPresentation::launchItemPicker,
    MainWindowPresentation::preferences,
    MainWindowPresentation::supportReminder,
    MainWindowPresentation::firstRunGuide,
    MainWindowPresentation::guideReview,
    MainWindowPresentation::hyperKeyAuthorization,
    MainWindowPresentation::alert,
};

// Whether the presentation is asked for. The authorization guide is held back while the picker, the
// preferences or the first-run guide is wanted; the alert waits for those and for the authorization guide.
bool isWanted(MainWindowPresentation presentation, const PresentationRequests& requests);

// What shows next: the presentation on screen stays as long as it is wanted; otherwise the first wanted one
// in order, none when nothing is.
std::optional<MainWindowPresentation> next(std::optional<MainWindowPresentation> current,
                                           const PresentationRequests& requests);

// Whether the user may close the presentation (Esc, the close button): the preferences not during a reset
// of the settings, the first-run guide not before onboarding is complete.
bool allowsDismissal(MainWindowPresentation presentation, bool isResettingConfiguration,
                     bool hasCompletedOnboarding);

} // namespace MainWindowPresentations
} // namespace corvelle
