/*
 * Measures, against an X server, how long the hyper key's filter needs from an event's timestamp
 * to its answer or to its post of the modifiers. A key faked through XTest on a second connection
 * travels through the server to the X11 tap, whose callback runs the filter and notes the times;
 * TimedTap notes when a post returns. All of this happens on one thread: press sends a key and
 * then runs the event loop until the callback has counted it, so the next key goes out only after
 * the last was handled.
 */
#include "AccessibilityTrust.h"
#include "BenchmarkApplication.h"
#include "InputState.h"
#include "Linux/X11Connection.h"
#include "Linux/X11EventTap.h"
#include "foundation/Uptime.h"
#include "hyperkey/HyperKeyConfiguration.h"
#include "hyperkey/HyperKeyEventFilter.h"
#include "keys/KeyCode.h"
#include "keys/KeyCodeTable.h"

#include <QCoreApplication>
#include <QProcess>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace corvelle;

namespace {

// An X server of the benchmark's own, where the environment names none.
class Display {
public:
    // With DISPLAY already set, no server is started and the given one is used.
    Display() {
        if (!qEnvironmentVariableIsEmpty("DISPLAY")) {
            return;
        }
        // With -displayfd 1 the server picks a free display and writes its number to standard
        // output, which QProcess reads. With -noreset it does not reset when its last client
        // disconnects, as happens between measurements.
        server_.start(QStringLiteral("Xvfb"),
                      {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                       QStringLiteral("tcp"), QStringLiteral("-noreset")});
        // Ends once a whole line has arrived, or when a wait fails because of the time limit or
        // because the process ended or never started. The number is then empty, DISPLAY stays
        // unset and isOpen returns false.
        while (server_.waitForReadyRead(10000) && !server_.canReadLine()) {
        }
        const QByteArray number = server_.readLine().trimmed();
        if (!number.isEmpty()) {
            // Output of "99" becomes ":99", which the later connections without an explicit
            // display name pick up from the environment.
            qputenv("DISPLAY", ':' + number);
        }
    }
    ~Display() {
        server_.terminate();
        server_.waitForFinished();
    }
    bool isOpen() const { return !qEnvironmentVariableIsEmpty("DISPLAY"); }

private:
    QProcess server_;
};

class NoModifiersHeld final : public InputState {
public:
    std::uint64_t modifierFlags() override { return 0; }
    bool isKeyDown(std::uint16_t) override { return false; }
    std::uint32_t pressedMouseButtons() override { return 0; }
    QPointF pointerLocation() override { return {}; }
};

class Trusted final : public AccessibilityTrust {
public:
    bool isTrusted() override { return true; }
    bool requestTrust() override { return true; }
    bool isSecureInputEnabled() override { return false; }
    bool openSettings() override { return false; }
};

// The X11 tap, noting when each of its posts has gone to the server.
class TimedTap final : public EventTap {
public:
    explicit TimedTap(X11EventTap& tap) : tap_(tap) {}
    std::unique_ptr<SessionTap> createSessionTap(std::uint64_t mask, Callback callback) override {
        return tap_.createSessionTap(mask, std::move(callback));
    }
    bool mayCreateTapLater() const override { return tap_.mayCreateTapLater(); }
    // The time is taken after the inner post returns, whether it succeeded or not, and overwrites
    // that of the post before.
    bool post(const EventRecord& event, Location location) override {
        const bool posted = tap_.post(event, location);
        postedAt = Uptime::now();
        return posted;
    }
    bool rewritesEvents() const override { return tap_.rewritesEvents(); }
    double postedAt = 0;

private:
    X11EventTap& tap_;
};

// The right Super key as the hyper key, pressed and released at the server through XTest. Each press reaches
// the tap as a raw event, the filter takes it as the hyper key going down and posts the virtual modifiers.
// Timed per press: from the moment the tap has the event to the filter's answer, or to the post of the
// modifiers.
void measure(benchmark::State& state, bool toPost) {
    // Static, so that repeated calls and both benchmarks share one server, which is stopped at
    // exit.
    static Display display;
    benchmarks::ensureApplication();
    std::shared_ptr<X11Connection> connection = display.isOpen() ? X11Connection::open() : nullptr;
    if (!connection) {
        state.SkipWithError("no X server");
        return;
    }
    X11EventTap x11(connection, std::make_shared<X11HeldKeys>());
    TimedTap tap(x11);
    NoModifiersHeld input;
    Trusted trust;
    HyperKeyEventFilter filter({&tap, &input, &trust, &Uptime::now},
                               {.stateChanged = [] {},
                                .heldChanged = [] {},
                                .cancelWheel = [] {},
                                .wheelArrow = [](std::uint16_t, bool) {},
                                .applicationShortcut = [](const KeyChord&, bool) { return false; },
                                .wheelIsVisible = [] { return false; },
                                .tapDisabled = [] {},
                                .cancelReplay = [] {},
                                .replayOriginalKey = [](double) {}});
    HyperKeyConfiguration configuration;
    configuration.source = HyperKeySource::rightCommand();
    filter.setConfiguration(configuration);
    double eventAt = 0;
    double decidedAt = 0;
    int presses = 0;
    const std::unique_ptr<SessionTap> session = tap.createSessionTap(
        HyperKeyEventFilter::eventMask, [&](std::uint32_t type, const EventRecord& event) {
            // Nanoseconds to seconds, the unit of Uptime::now(): 2500000000 becomes 2.5. The
            // difference taken later only means something if both count from the same start.
            eventAt = static_cast<double>(event.timestamp) / 1e9;
            std::optional<EventRecord> answer = filter.handle(type, event);
            decidedAt = Uptime::now();
            // Counted after both times are set, because press takes the new count as the sign that
            // they can be read.
            ++presses;
            return answer;
        });
    if (!session) {
        state.SkipWithError("no XInput2 or XTest");
        return;
    }
    filter.start();
    xcb_connection_t* keyboard = xcb_connect(nullptr, nullptr);
    const std::uint8_t keycode = *KeyCodeTable::x11KeyCode(KeyCode::rightCommand);
    const auto press = [&](bool down) {
        // Read before the key is sent, so its arrival cannot be missed; the loop then sleeps until
        // events come in.
        const int before = presses;
        xcb_test_fake_input(keyboard, down ? XCB_KEY_PRESS : XCB_KEY_RELEASE, keycode, XCB_CURRENT_TIME,
                            XCB_NONE, 0, 0, 0);
        xcb_flush(keyboard);
        while (presses == before) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
    };
    std::vector<double> times;
    for (auto _ : state) {
        press(true);
        // Must be read before the release below, whose own event overwrites eventAt and decidedAt.
        // An event at 10.000000 s decided at 10.000040 s gives 40 µs.
        times.push_back((toPost ? tap.postedAt : decidedAt) - eventAt);
        state.SetIterationTime(times.back());
        press(false);
    }
    // The goal is for the median: a loaded machine's outliers move the mean.
    if (!times.empty()) {
        // Puts only the middle value in its place, which is cheaper than a full sort. For an even
        // count it is the upper of the two middle ones: of 10, 20, 30 and 40 µs, index 2 gives 30.
        std::ranges::nth_element(times, times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2));
        state.counters["median_us"] = times[times.size() / 2] * 1e6;
    }
    // Stopped while the session, the tap and the X11 connection it works with still exist.
    filter.stop();
    xcb_disconnect(keyboard);
}

void BM_HyperKeyX11EventToDecision(benchmark::State& state) {
    measure(state, false);
}
BENCHMARK(BM_HyperKeyX11EventToDecision)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_HyperKeyX11EventToPost(benchmark::State& state) {
    measure(state, true);
}
BENCHMARK(BM_HyperKeyX11EventToPost)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
