/*
 * Keeps session taps in memory and runs delivered events through them, while posted events go to a
 * file with one JSON object a line. The list of taps is shared with the handles that
 * createSessionTap returns, but it refers to the taps weakly: the handle owns its tap, and
 * destroying the handle removes it. Delivery and system shutdown both work on a snapshot of the
 * list, because callbacks may change it.
 */
#include "SimulatedEventTap.h"

#include "foundation/Json.h"

#include <algorithm>

namespace corvelle {

namespace {

const QString postedName = QStringLiteral("posted-events.jsonl");
const QString settingsName = QStringLiteral("event-tap.json");
const QString refusesKey = QStringLiteral("refusesTaps");

QString locationName(EventTap::Location location) {
    return location == EventTap::Location::hid ? QStringLiteral("hid") : QStringLiteral("session");
}

} // namespace

// The state shared by a handle and the delivery loops. The handle switches enabled off, and the
// loops read it before each turn.
struct SimulatedEventTap::Tap {
    std::uint64_t mask = 0;
    Callback callback;
    bool enabled = true;
};

namespace {

class SimulatedSessionTap final : public SessionTap {
public:
    SimulatedSessionTap(std::shared_ptr<SimulatedEventTap::Tap> tap,
                        std::shared_ptr<std::vector<std::weak_ptr<SimulatedEventTap::Tap>>> taps)
        : tap_(std::move(tap)), taps_(std::move(taps)) {}
    ~SimulatedSessionTap() override {
        // A delivery in progress may still hold this tap in its snapshot, so erasing the list
        // entry is not enough: the cleared flag is what makes the loop skip it.
        tap_->enabled = false;
        // This tap is still alive here, held by tap_, so its entry has not expired and must be
        // found by comparison.
        std::erase_if(*taps_, [&](const auto& entry) { return entry.expired() || entry.lock() == tap_; });
    }

    bool isEnabled() const override { return tap_->enabled; }
    void disable() override { tap_->enabled = false; }

private:
    std::shared_ptr<SimulatedEventTap::Tap> tap_;
    std::shared_ptr<std::vector<std::weak_ptr<SimulatedEventTap::Tap>>> taps_;
};

} // namespace

SimulatedEventTap::SimulatedEventTap(const QString& stateFolder)
    : posted_(stateFolder, postedName), settings_(stateFolder, settingsName),
      taps_(std::make_shared<std::vector<std::weak_ptr<Tap>>>()) {}

std::unique_ptr<SessionTap> SimulatedEventTap::createSessionTap(std::uint64_t eventMask, Callback callback) {
    // Read at each creation, so a changed setting takes effect on the next tap; taps that already
    // exist are not touched.
    if (SimulatedStateFile::flag(settings_.readObject(), refusesKey, false)) {
        return nullptr;
    }
    auto tap = std::make_shared<Tap>(Tap{eventMask, std::move(callback), true});
    // Inserted at the head: the newest tap sees events first.
    taps_->insert(taps_->begin(), tap);
    return std::make_unique<SimulatedSessionTap>(tap, taps_);
}

// The line break ends the record, which lets posted() split the file into events again.
bool SimulatedEventTap::post(const EventRecord& event, Location location) {
    Json::Writer line;
    line.beginObject();
    event.toJson(line.key("event"));
    line.key("location").string(locationName(location));
    line.endObject();
    return posted_.append(line.take() + '\n');
}

std::optional<EventRecord> SimulatedEventTap::deliver(const EventRecord& event) {
    // Strong references keep each callback alive while it runs, and a callback that creates or
    // removes taps changes the list without disturbing this loop. A tap created during delivery
    // first sees the next event.
    std::vector<std::shared_ptr<Tap>> order;
    for (const std::weak_ptr<Tap>& entry : *taps_) {
        if (std::shared_ptr<Tap> tap = entry.lock()) {
            order.push_back(std::move(tap));
        }
    }
    std::optional<EventRecord> passing = event;
    for (const std::shared_ptr<Tap>& tap : order) {
        // A callback may have removed or disabled a tap that has not had its turn yet.
        if (!tap->enabled || (tap->mask & maskBit(passing->type)) == 0) {
            continue;
        }
        // The next tap gets what this one returned, and its mask is tested against the returned
        // type. If the first of three taps rewrites the event and the second returns none, the
        // third is not called and the answer is none.
        passing = tap->callback(passing->type, *passing);
        if (!passing) {
            break;
        }
    }
    return passing;
}

void SimulatedEventTap::disableTapsBySystem(std::uint32_t notification) {
    std::vector<std::shared_ptr<Tap>> order;
    for (const std::weak_ptr<Tap>& entry : *taps_) {
        if (std::shared_ptr<Tap> tap = entry.lock(); tap && tap->enabled) {
            order.push_back(std::move(tap));
        }
    }
    // The flag is cleared before the callback runs, so the callback finds its tap already off. The
    // mask is not consulted, and the callback's answer is ignored.
    for (const std::shared_ptr<Tap>& tap : order) {
        tap->enabled = false;
        EventRecord note;
        note.type = notification;
        tap->callback(notification, note);
    }
}

// Disabled taps still count, since a tap leaves the list through its handle's destruction and not
// through disable().
int SimulatedEventTap::tapCount() const {
    return static_cast<int>(
        std::ranges::count_if(*taps_, [](const auto& entry) { return !entry.expired(); }));
}

std::vector<EventRecord> SimulatedEventTap::postedEvents(const QString& stateFolder) {
    return posted(stateFolder, std::nullopt);
}

std::vector<EventRecord> SimulatedEventTap::postedEvents(const QString& stateFolder, Location location) {
    return posted(stateFolder, location);
}

std::vector<EventRecord> SimulatedEventTap::posted(const QString& stateFolder,
                                                   std::optional<Location> location) {
    std::vector<EventRecord> events;
    const std::optional<QByteArray> content = SimulatedStateFile(stateFolder, postedName).read();
    if (!content) {
        return events;
    }
    for (const QByteArray& line : content->split('\n')) {
        // The break after the last record leaves an empty piece at the end of the split.
        if (line.isEmpty()) {
            continue;
        }
        const Json::Document document = Json::parseObject(line);
        if (!location ||
            Json::required(document.root(), "location", Json::toString) == locationName(*location)) {
            events.push_back(Json::required(document.root(), "event", EventRecord::fromJson));
        }
    }
    return events;
}

void SimulatedEventTap::setRefusesTaps(const QString& stateFolder, bool refuses) {
    SimulatedStateFile(stateFolder, settingsName).updateObject([&](QVariantMap& settings) {
        settings.insert(refusesKey, refuses);
    });
}

} // namespace corvelle
