/*
 * Chooses what the preferences sheet shows over itself by mapping each presentation to one request
 * flag. Unlike the main window's rule, no flag holds another back here; precedence comes only from
 * the search order in next().
 */
#include "preferences/PreferencesPresentation.h"

namespace corvelle::PreferencesPresentations {

bool isWanted(PreferencesPresentation presentation, const PreferencesPresentationRequests& requests) {
    switch (presentation) {
    case PreferencesPresentation::hyperKeyGuide:
        return requests.showingHyperKeyAuthorization;
    case PreferencesPresentation::resetConfirmation:
        return requests.confirmingReset;
    case PreferencesPresentation::alert:
        return requests.hasMessage;
    }
    return false;
}

std::optional<PreferencesPresentation> next(std::optional<PreferencesPresentation> current,
                                            const PreferencesPresentationRequests& requests) {
    // If the reset confirmation is showing when the hyper-key guide is requested, the confirmation
    // stays; the guide follows once confirmingReset is false.
    if (current && isWanted(*current, requests)) {
        return current;
    }
    for (const PreferencesPresentation presentation : order) {
        if (isWanted(presentation, requests)) {
            return presentation;
        }
    }
    return std::nullopt;
}

} // namespace corvelle::PreferencesPresentations
