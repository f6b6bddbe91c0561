/*
 * Decides which sheet or alert the main window shows, from flags that may be set at the same time.
 * next() asks isWanted() first about the presentation on screen and then about the others in
 * order, so a showing one is not displaced by a mere request of higher rank.
 */
#include "mainwindow/MainWindowPresentation.h"

namespace corvelle::MainWindowPresentations {

bool isWanted(MainWindowPresentation presentation, const PresentationRequests& requests) {
    switch (presentation) {
    case MainWindowPresentation::launchItemPicker:
        return requests.editingSlot;
    case MainWindowPresentation::preferences:
        return requests.preferencesOpen;
    case MainWindowPresentation::supportReminder:
        return requests.showSupportReminder;
    case MainWindowPresentation::firstRunGuide:
        return requests.showingSuperKeyGuide;
    case MainWindowPresentation::guideReview:
        return requests.showingGuideReview;
    case MainWindowPresentation::hyperKeyAuthorization:
        // The request flag is only read, so a held-back guide becomes wanted as soon as the
        // blocking flags clear.
        return requests.showingHyperKeyAuthorization && !requests.preferencesOpen && !requests.editingSlot &&
               !requests.showingSuperKeyGuide;
    case MainWindowPresentation::alert:
        return requests.hasMessage && !requests.preferencesOpen && !requests.editingSlot &&
               !requests.showingSuperKeyGuide && !requests.showingHyperKeyAuthorization;
    }
    return false;
}

std::optional<MainWindowPresentation> next(std::optional<MainWindowPresentation> current,
                                           const PresentationRequests& requests) {
    // With the alert showing, a new support reminder request leaves it in place, but opening the
    // picker makes the alert unwanted and the picker comes next.
    if (current && isWanted(*current, requests)) {
        return current;
    }
    // A presentation missing from this list could stay on screen but would never be chosen here.
    for (const MainWindowPresentation presentation : order) {
        if (isWanted(presentation, requests)) {
            return presentation;
        }
    }
    return std::nullopt;
}

bool allowsDismissal(MainWindowPresentation presentation, bool isResettingConfiguration,
                     bool hasCompletedOnboarding) {
    switch (presentation) {
    case MainWindowPresentation::preferences:
        return !isResettingConfiguration;
    case MainWindowPresentation::firstRunGuide:
        return hasCompletedOnboarding;
    // The remaining presentations can be closed whatever the two flags say.
    default:
        return true;
    }
}

} // namespace corvelle::MainWindowPresentations
