#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace corvelle {

// What the preferences sheet shows over itself, one at a time, in this order of precedence.
enum class PreferencesPresentation : std::uint8_t {
    hyperKeyGuide,
    resetConfirmation,
    alert,
};

struct PreferencesPresentationRequests {
    bool showingHyperKeyAuthorization = false;
    bool confirmingReset = false;
    bool hasMessage = false;
    bool operator==(const PreferencesPresentationRequests&) const = default;
};

namespace PreferencesPresentations {

inline constexpr std::array<PreferencesPresentation, 3> order{
    PreferencesPresentation::hyperKeyGuide,
    PreferencesPresentation::resetConfirmation,
    PreferencesPresentation::alert,
};

bool isWanted(PreferencesPresentation presentation, const PreferencesPresentationRequests& requests);
// The one on screen stays while it is wanted; otherwise the first wanted one in order.
std::optional<PreferencesPresentation> next(std::optional<PreferencesPresentation> current,
                                            const PreferencesPresentationRequests& requests);

} // namespace PreferencesPresentations
} // namespace corvelle
