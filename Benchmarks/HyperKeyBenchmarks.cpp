/*
 * Times how long the hyper key's event filter takes for one event: an ordinary key, a key pressed
 * while the hyper key is held, and a mouse move. Running builds a real controller on in-memory
 * platform services and plays the watchdog itself on the lease's channel. Each benchmark creates
 * one, checks that it reached the state to be measured, then hands ready-made records straight to
 * the filter, with no system event queue in between.
 */
#include "BenchmarkApplication.h"
#include "Platform.h"
#include "foundation/Uptime.h"
#include "hyperkey/HeartbeatFrame.h"
#include "hyperkey/HyperKeyController.h"
#include "hyperkey/Watchdog.h"
#include "keys/KeyCode.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <map>
#include <sys/socket.h>
#include <unistd.h>

using namespace corvelle;

namespace {

// In-memory platform services, so that the figures are the filter's own and not a file's or a server's.
class MemoryTap final : public SessionTap {
public:
    bool isEnabled() const override { return true; }
    void disable() override {}
};

class MemoryEventTap final : public EventTap {
public:
    std::unique_ptr<SessionTap> createSessionTap(std::uint64_t, Callback) override {
        return std::make_unique<MemoryTap>();
    }
    bool mayCreateTapLater() const override { return true; }
    bool post(const EventRecord&, Location) override {
        ++posted;
        return true;
    }
    int posted = 0;
};

class MemoryInput final : public InputState {
public:
    std::uint64_t modifierFlags() override { return 0; }
    bool isKeyDown(std::uint16_t) override { return false; }
    std::uint32_t pressedMouseButtons() override { return 0; }
    QPointF pointerLocation() override { return {}; }
};

class MemoryTrust final : public AccessibilityTrust {
public:
    bool isTrusted() override { return true; }
    bool requestTrust() override { return true; }
    bool isSecureInputEnabled() override { return false; }
    bool openSettings() override { return false; }
};

class MemoryKeyboards final : public KeyboardServices {
public:
    std::vector<Service> services() override { return {{1, 1, 6}}; }
    // An id that was not set before reads as an invalid QVariant, and the lookup adds that empty
    // entry to the map.
    QVariant userKeyMapping(std::uint64_t id) override { return mappings[id]; }
    bool setUserKeyMapping(std::uint64_t id, const QVariant& mapping) override {
        mappings[id] = mapping;
        return true;
    }
    std::map<std::uint64_t, QVariant> mappings;
};

// A running controller on the memory platform, with a lease whose watchdog is only the other end of the
// channel.
struct Running {
    Running() {
        benchmarks::ensureApplication();
        platform.keyboards = std::make_unique<MemoryKeyboards>();
        platform.accessibilityTrust = std::make_unique<MemoryTrust>();
        platform.eventTap = std::make_unique<MemoryEventTap>();
        platform.inputState = std::make_unique<MemoryInput>();
        platform.systemEvents = std::make_unique<SystemEvents>();
        HyperKeyController::Services services(platform);
        services.leaseDirectory = folder.path();
        services.makeLease = [this](const QString& directory) {
            return std::make_unique<HyperKeyMappingLease>(
                *platform.keyboards, directory,
                [this](const QString&, pid_t, int childEnd) -> std::unique_ptr<WatchdogProcess> {
                    // Keeps a duplicate of its own, so the channel stays open whatever becomes of
                    // childEnd after this call; the destructor closes it.
                    channel = ::fcntl(childEnd, F_DUPFD_CLOEXEC, 0);
                    // Sent before the launcher returns, so the ready frame already waits in the
                    // socket when the lease's end is read. It carries the current uptime, as a
                    // frame sent at this moment would.
                    const QByteArray ready = HeartbeatFrame{HeartbeatFrame::ready, Uptime::now()}.encoded();
                    ::send(channel, ready.constData(), ready.size(), MSG_NOSIGNAL);
                    // No child process was started, so the process id handed over is the
                    // benchmark's own.
                    return std::make_unique<WatchdogProcess>(::getpid());
                });
        };
        controller = std::make_unique<HyperKeyController>(std::move(services));
        controller->onApplicationShortcut = [](const KeyChord&, bool) { return false; };
        controller->configure({}, true, false, false);
    }
    ~Running() {
        // The controller goes first, while the other end of the lease's channel is still open.
        // Member destruction alone would come too late for that, since it follows this body and so
        // the close. If no lease was ever made, channel is still -1 and the close merely fails.
        controller.reset();
        ::close(channel);
    }

    QTemporaryDir folder;
    Platform platform;
    int channel = -1;
    std::unique_ptr<HyperKeyController> controller;
};

// Only type and key code are filled in; the other fields keep the defaults of EventRecord.
EventRecord event(std::uint32_t type, std::uint16_t code) {
    EventRecord record;
    record.type = type;
    record.keyCode = code;
    return record;
}

// Alternates between two events, one handled per iteration.
void handleAlternately(benchmark::State& state, HyperKeyEventFilter& filter, const EventRecord& first,
                       const EventRecord& second) {
    // Flips on each pass, so a key goes down, up, down and so on, and the reported time is the
    // mean over both kinds of event. With an odd number of iterations the last event is a press.
    bool which = false;
    for (auto _ : state) {
        const EventRecord& next = which ? second : first;
        which = !which;
        benchmark::DoNotOptimize(filter.handle(next.type, next));
    }
}

} // namespace

static void BM_HyperKeyFilterOrdinaryKey(benchmark::State& state) {
    Running running;
    if (!running.controller->isActive()) {
        state.SkipWithError("the hyper key did not start");
        return;
    }
    handleAlternately(state, running.controller->eventFilter(), event(EventRecord::keyDown, KeyCode::a),
                      event(EventRecord::keyUp, KeyCode::a));
}
BENCHMARK(BM_HyperKeyFilterOrdinaryKey)->Unit(benchmark::kNanosecond);

static void BM_HyperKeyFilterHyperChord(benchmark::State& state) {
    Running running;
    // Pressed once before the loop and not released in this benchmark, so the letter events timed
    // below all arrive during the hold. The isHeld check guards this: without the hold the figure
    // would be that of an ordinary key.
    const EventRecord press = event(EventRecord::keyDown, KeyCode::f18);
    running.controller->eventFilter().handle(press.type, press);
    if (!running.controller->isHeld()) {
        state.SkipWithError("the hyper key is not held");
        return;
    }
    handleAlternately(state, running.controller->eventFilter(), event(EventRecord::keyDown, KeyCode::a),
                      event(EventRecord::keyUp, KeyCode::a));
}
BENCHMARK(BM_HyperKeyFilterHyperChord)->Unit(benchmark::kNanosecond);

static void BM_HyperKeyFilterMouseMove(benchmark::State& state) {
    Running running;
    if (!running.controller->isActive()) {
        state.SkipWithError("the hyper key did not start");
        return;
    }
    // The same record serves as both alternatives, so every iteration handles a move.
    const EventRecord move = event(EventRecord::mouseMoved, 0);
    handleAlternately(state, running.controller->eventFilter(), move, move);
}
BENCHMARK(BM_HyperKeyFilterMouseMove)->Unit(benchmark::kNanosecond);
