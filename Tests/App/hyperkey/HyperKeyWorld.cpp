/*
 * Wires a hyper-key controller to a simulated platform and replaces its lease folder, clock,
 * timers and lease factory with ones the test controls. A test configures it with run(), passes
 * events through send(), lets queued work happen with settle(), and then reads the recorded calls,
 * the posted events or the journals on disk. The keyboard and the permission are in place before
 * the controller exists, so its first configuration already finds them.
 */
#include "hyperkey/HyperKeyWorld.h"

#include "Simulated/SimulatedAccessibilityTrust.h"
#include "Simulated/SimulatedKeyboardServices.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>

namespace corvelle::test {

namespace {

// Creates the folder inside the initialiser list, because the platform is constructed before the
// constructor body could do it.
QString makeFolder(const QString& path) {
    QDir().mkpath(path);
    return path;
}

} // namespace

EventRecord keyEvent(std::uint32_t type, std::uint16_t code, bool autorepeat, std::uint64_t flags) {
    EventRecord event;
    event.type = type;
    event.keyCode = code;
    event.autorepeat = autorepeat;
    event.flags = flags;
    return event;
}

HyperKeyWorld::HyperKeyWorld(std::function<HyperKeyController::LeaseFactory(HyperKeyWorld&)> leases)
    : platform(Platform::simulated(makeFolder(root.file(QStringLiteral("state"))))),
      tap(static_cast<SimulatedEventTap&>(*platform.eventTap)) {
    SimulatedAccessibilityTrust::setTrusted(state(), true);
    SimulatedKeyboard keyboard;
    keyboard.registryID = 11;
    SimulatedKeyboardServices::plug(state(), keyboard);

    HyperKeyController::Services services(platform);
    services.leaseDirectory = leaseDirectory();
    // The services and callbacks capture this and read members such as now at each call, so a test
    // just assigns a new value; the world must stay at its address.
    services.uptime = [this] { return now; };
    services.startTimer = timers.factory();
    if (leases) {
        // The factory is given a world whose controller is still null; it may use the platform and
        // folders but not the controller yet.
        services.makeLease = leases(*this);
    } else {
        services.makeLease = [this](const QString& directory) {
            return std::make_unique<HyperKeyMappingLease>(*platform.keyboards, directory, standIn.launcher());
        };
    }
    controller = std::make_unique<HyperKeyController>(std::move(services));
    controller->onStateChange = [this] { ++stateChanges; };
    controller->onCancelWheel = [this] { calls.emplace_back("cancel"); };
    controller->onWheelArrow = [this](std::uint16_t code, bool down) {
        calls.push_back("arrow " + std::to_string(code) + (down ? " down" : " up"));
    };
    controller->onApplicationShortcut = [this](const KeyChord& chord, bool isRepeat) {
        calls.push_back(std::string("shortcut ") + (isRepeat ? "repeat " : "") + "[" +
                        chord.modifiers.symbols().toStdString() + "] " + chord.key->label.toStdString());
        // Each chord is recorded, but only codes listed in boundShortcuts are answered as taken.
        return std::ranges::find(boundShortcuts, chord.key->code) != boundShortcuts.end();
    };
    controller->wheelIsVisible = [this] { return wheelVisible; };
}

void HyperKeyWorld::run(const HyperKeyConfiguration& configuration) {
    controller->configure(configuration, true, false, false);
}

std::optional<EventRecord> HyperKeyWorld::send(const EventRecord& event) {
    return tap.deliver(event);
}

void HyperKeyWorld::settle() {
    // The null receiver means any object of this thread, and the filter delivers queued calls
    // only, leaving other posted events waiting.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
}

std::vector<EventRecord> HyperKeyWorld::posted(EventTap::Location location) const {
    return SimulatedEventTap::postedEvents(state(), location);
}

QStringList HyperKeyWorld::journals() const {
    return QDir(leaseDirectory()).entryList({QStringLiteral("lease-*.json")}, QDir::Files);
}

} // namespace corvelle::test
