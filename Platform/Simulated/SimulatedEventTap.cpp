#include "SimulatedEventTap.h"

#include "AtomicFile.h"
#include "Json.h"

#include <QJsonDocument>

#include <cerrno>

namespace corvelle {

namespace {
const QString postedName = QStringLiteral("posted-events.jsonl");
const QString hidStateName = QStringLiteral("hid-state.json");
} // namespace

SimulatedEventTap::SimulatedEventTap(const QString& stateFolder)
    : posted_(stateFolder, postedName), hidState_(stateFolder, hidStateName) {}

bool SimulatedEventTap::post(const EventRecord& event) {
    return posted_.append(QJsonDocument(event.toJson()).toJson(QJsonDocument::Compact) + '\n');
}

std::uint64_t SimulatedEventTap::modifierFlagsState() {
    const std::optional<QByteArray> content = hidState_.read();
    if (!content) {
        return 0;
    }
    try {
        return Json::required(Json::parseObject(*content), u"modifierFlags", Json::toInteger<std::uint64_t>);
    } catch (const DecodingError&) {
        return 0;
    }
}

std::vector<EventRecord> SimulatedEventTap::postedEvents(const QString& stateFolder) {
    std::vector<EventRecord> events;
    const std::optional<QByteArray> content = SimulatedStateFile(stateFolder, postedName).read();
    if (!content) {
        return events;
    }
    for (const QByteArray& line : content->split('\n')) {
        if (!line.isEmpty()) {
            events.push_back(EventRecord::fromJson(Json::parseObject(line)));
        }
    }
    return events;
}

void SimulatedEventTap::setModifierFlagsState(const QString& stateFolder, std::uint64_t flags) {
    const QByteArray content =
        QJsonDocument(QJsonObject{{QStringLiteral("modifierFlags"), static_cast<qint64>(flags)}}).toJson();
    if (!SimulatedStateFile(stateFolder, hidStateName).update([&](const auto&) { return content; })) {
        throw FileError(stateFolder + QLatin1Char('/') + hidStateName, EIO);
    }
}

} // namespace corvelle
