/*
 * Checks, as a table of condition sets, when the wheel's polling runs and when it is stopped.
 * Several rows set conflicting conditions at once, so they fix the precedence between conditions
 * as well as the effect of each one.
 */
#include "wheel/WheelPollingCadence.h"

#include <gtest/gtest.h>

using namespace corvelle;

namespace {
using Conditions = WheelPollingCadence::Conditions;
// The everyday state: the wheel is on and its input can be detected.
constexpr Conditions ready{.enabled = true, .available = true};
} // namespace

// The blocking conditions (recording, onboarding, an open menu, suspension) win over a preview,
// and a preview wins over the wheel being switched off. After that the wheel must be both enabled
// and available before tracking or a pending release can start polling. With neither of those, the
// idle state stays stopped.
TEST(WheelPollingCadence, FirstApplyingRowDecides) {
    struct Case {
        const char* what;
        // Rows name only the conditions that matter to them; those left out are false.
        Conditions conditions;
        WheelPollingCadence expected;
    };
    const Case cases[] = {
        // A preview polls unless blocked, even with the wheel switched off; blocking stops everything.
        {"preview", {.preview = true}, WheelPollingCadence::tracking},
        {"preview while recording", {.recording = true, .preview = true}, WheelPollingCadence::stopped},
        {"preview during onboarding", {.onboarding = true, .preview = true}, WheelPollingCadence::stopped},
        {"preview with the menu open", {.menuTracking = true, .preview = true}, WheelPollingCadence::stopped},
        {"preview while suspended", {.suspended = true, .preview = true}, WheelPollingCadence::stopped},
        {"switched off",
         {.available = true, .tracking = true, .releasePending = true},
         WheelPollingCadence::stopped},
        {"suspended while tracking",
         {.enabled = true, .suspended = true, .available = true, .tracking = true},
         WheelPollingCadence::stopped},
        {"menu open",
         {.enabled = true, .menuTracking = true, .available = true},
         WheelPollingCadence::stopped},
        // Tracking needs an available input; without one nothing below applies.
        {"tracking", {.enabled = true, .available = true, .tracking = true}, WheelPollingCadence::tracking},
        {"tracking without an input", {.enabled = true, .tracking = true}, WheelPollingCadence::stopped},
        {"nothing available", {.enabled = true, .releasePending = true}, WheelPollingCadence::stopped},
        {"everything false but available", {.available = true}, WheelPollingCadence::stopped},
        {"release pending",
         {.enabled = true, .available = true, .releasePending = true},
         WheelPollingCadence::tracking},
        {"idle", ready, WheelPollingCadence::stopped},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WheelPollingCadence::choose(c.conditions), c.expected) << c.what;
    }
}
