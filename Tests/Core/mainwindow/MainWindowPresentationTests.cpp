#include "mainwindow/MainWindowPresentation.h"

#include <gtest/gtest.h>

using namespace corvelle;
using P = MainWindowPresentation;

namespace {

std::string name(std::optional<P> presentation) {
    if (!presentation) {
        return "none";
    }
    constexpr const char* names[] = {"picker", "preferences",   "reminder", "first run",
                                     "review", "authorization", "alert"};
    return names[static_cast<int>(*presentation)];
}

} // namespace

TEST(MainWindowPresentation, WhatShowsWhenNothingIsOnScreen) {
    struct Case {
        PresentationRequests requests;
        std::optional<P> shows;
    };
    const Case cases[] = {
        {{}, std::nullopt},
        {{.hasMessage = true}, P::alert},
        // The alert waits for the picker, the preferences, the first-run guide and the authorization guide.
        {{.editingSlot = true, .hasMessage = true}, P::launchItemPicker},
        {{.preferencesOpen = true, .hasMessage = true}, P::preferences},
        {{.showingSuperKeyGuide = true, .hasMessage = true}, P::firstRunGuide},
        {{.showingHyperKeyAuthorization = true, .hasMessage = true}, P::hyperKeyAuthorization},
        // The authorization guide waits for the picker, the preferences and the first-run guide.
        {{.editingSlot = true, .showingHyperKeyAuthorization = true}, P::launchItemPicker},
        {{.preferencesOpen = true, .showingHyperKeyAuthorization = true}, P::preferences},
        {{.showingSuperKeyGuide = true, .showingHyperKeyAuthorization = true}, P::firstRunGuide},
        // Nothing holds back the review or the invitation; the attachment order picks among them.
        {{.showSupportReminder = true, .showingGuideReview = true}, P::supportReminder},
        {{.showingSuperKeyGuide = true, .showingGuideReview = true}, P::firstRunGuide},
        {{.showingGuideReview = true, .showingHyperKeyAuthorization = true, .hasMessage = true},
         P::guideReview},
        {{.editingSlot = true, .preferencesOpen = true, .showSupportReminder = true}, P::launchItemPicker},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(name(MainWindowPresentations::next(std::nullopt, c.requests)), name(c.shows));
    }
}

TEST(MainWindowPresentation, WhatIsOnScreenStaysWhileItIsWanted) {
    struct Case {
        P shown;
        PresentationRequests requests;
        std::optional<P> next;
    };
    const Case cases[] = {
        // A sheet wanted earlier in the order does not push out the one on screen.
        {P::guideReview, {.editingSlot = true, .showingGuideReview = true}, P::guideReview},
        {P::alert, {.showingGuideReview = true, .hasMessage = true}, P::alert},
        // The alert gives way as soon as a sheet that holds it back is asked for; the message stays.
        {P::alert, {.showingHyperKeyAuthorization = true, .hasMessage = true}, P::hyperKeyAuthorization},
        // The authorization guide is taken down when the first-run guide is asked for.
        {P::hyperKeyAuthorization,
         {.showingSuperKeyGuide = true, .showingHyperKeyAuthorization = true},
         P::firstRunGuide},
        // A sheet that is no longer asked for gives way to the next one waiting, then to nothing.
        {P::launchItemPicker, {.hasMessage = true}, P::alert},
        {P::preferences, {.showingHyperKeyAuthorization = true}, P::hyperKeyAuthorization},
        {P::firstRunGuide, {}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(name(MainWindowPresentations::next(c.shown, c.requests)), name(c.next)) << name(c.shown);
    }
}

TEST(MainWindowPresentation, OnlyThePreferencesAndTheFirstRunGuideCanRefuseToClose) {
    for (const P presentation : MainWindowPresentations::order) {
        const bool mayHold = presentation == P::preferences || presentation == P::firstRunGuide;
        EXPECT_TRUE(MainWindowPresentations::allowsDismissal(presentation, false, true))
            << name(presentation);
        EXPECT_EQ(MainWindowPresentations::allowsDismissal(presentation, true, false), !mayHold)
            << name(presentation);
    }
    EXPECT_FALSE(MainWindowPresentations::allowsDismissal(P::preferences, true, true)) << "during a reset";
    EXPECT_TRUE(MainWindowPresentations::allowsDismissal(P::preferences, false, false));
    EXPECT_FALSE(MainWindowPresentations::allowsDismissal(P::firstRunGuide, false, false))
        << "before onboarding";
    EXPECT_TRUE(MainWindowPresentations::allowsDismissal(P::firstRunGuide, true, true));
}
