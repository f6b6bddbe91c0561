#pragma once

#include "EventRecord.h"
#include "hyperkey/HyperKeySource.h"
#include "kit/OneShotTimer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace corvelle {

// Gives the hyper key its own function back on a double tap: one synthetic press and release of the source
// key, held about as long as the user held the second tap. Main thread only.
class OriginalKeyReplay {
public:
    // False when the platform refused the event.
    using Post = std::function<bool(const EventRecord&)>;
    // The modifiers physically held now, the source key's own removed.
    using PhysicalFlags = std::function<std::uint64_t()>;

    struct Events {
        EventRecord down;
        EventRecord up;
        // Added to the physical flags of the moment the release is posted.
        std::uint64_t releaseFlags = 0;
    };

    static constexpr double shortestHold = 0.02;
    static constexpr double longestHold = 0.18;
    static constexpr double holdForUnknownDuration = 0.05;

    // post injects an event as the keyboard would (at the HID level); it must work until this object is gone,
    // which posts a pending release.
    OriginalKeyReplay(Post post, PhysicalFlags physicalFlags,
                      OneShotTimerFactory startTimer = &OneShotTimer::start);
    ~OriginalKeyReplay();
    OriginalKeyReplay(const OriginalKeyReplay&) = delete;
    OriginalKeyReplay& operator=(const OriginalKeyReplay&) = delete;

    // Posts the press and schedules the release; false when no events can be made for the source, or the
    // platform refuses the press, and then nothing more is posted.
    bool replay(const HyperKeySource& source, double duration);
    // Posts a scheduled release at once: a replayed key is never left down.
    void cancel();

    // The press and release for a source and the physical flags; none for an invalid source.
    static std::optional<Events> events(const HyperKeySource& source, std::uint64_t flags);

private:
    void finish();

    Post post_;
    PhysicalFlags physicalFlags_;
    OneShotTimerFactory startTimer_;
    std::unique_ptr<OneShotTimer> releaseTask_;
    std::optional<Events> pending_;
    // Renewed by every cancellation, so that a release task that lost the race does nothing.
    std::uint64_t requestID_ = 0;
};

} // namespace corvelle
