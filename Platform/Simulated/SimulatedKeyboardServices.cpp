/*
 * Keeps a list of keyboards with their key mappings in one JSON file and serves it as the system's
 * keyboard services. Every operation decodes the whole list, and every edit encodes it whole
 * again. The program's writes go through setUserKeyMapping, which can be refused, while the static
 * functions let a test edit the list directly through change().
 */
#include "SimulatedKeyboardServices.h"

#include "foundation/AtomicFile.h"
#include "foundation/Json.h"

#include <algorithm>
#include <cerrno>
#include <functional>

namespace corvelle {

namespace {

const QString fileName = QStringLiteral("keyboards.json");

// None when the file is unreadable: such a state is left as it is rather than overwritten.
std::optional<std::vector<SimulatedKeyboard>> decode(const std::optional<QByteArray>& content) {
    // A missing file is an empty list and not an error, so the first edit can create it.
    if (!content) {
        return std::vector<SimulatedKeyboard>{};
    }
    try {
        std::vector<SimulatedKeyboard> keyboards;
        const Json::Document document = Json::parseObject(*content);
        // One malformed keyboard makes the whole file count as unreadable; no partial list is
        // returned.
        for (const Json::Value& element : Json::required(document.root(), "keyboards", Json::toArray)) {
            keyboards.push_back(SimulatedKeyboard::fromJson(element));
        }
        return keyboards;
    } catch (const DecodingError&) {
        return std::nullopt;
    }
}

QByteArray encode(const std::vector<SimulatedKeyboard>& keyboards) {
    Json::Writer out(Json::Writer::Layout::indented);
    out.beginObject();
    out.key("keyboards").beginArray();
    for (const SimulatedKeyboard& keyboard : keyboards) {
        keyboard.toJson(out);
    }
    out.endArray();
    out.endObject();
    return out.take();
}

// The read, edit and write behind the static setters. Unlike setUserKeyMapping, it starts from an
// empty list when the content cannot be decoded, so a test can always set up a new state.
void change(const QString& stateFolder, const std::function<void(std::vector<SimulatedKeyboard>&)>& edit) {
    const bool written =
        SimulatedStateFile(stateFolder, fileName)
            .update([&](const std::optional<QByteArray>& content) -> std::optional<QByteArray> {
                std::optional<std::vector<SimulatedKeyboard>> keyboards = decode(content);
                if (!keyboards) {
                    keyboards.emplace();
                }
                edit(*keyboards);
                return encode(*keyboards);
            });
    // Only a bool comes back from the update, so the error carries the general EIO. Throwing keeps
    // a test from running on a state that was never stored.
    if (!written) {
        throw FileError(stateFolder + QLatin1Char('/') + fileName, EIO);
    }
}

void editKeyboard(const QString& stateFolder, std::uint64_t registryID,
                  const std::function<void(SimulatedKeyboard&)>& edit) {
    change(stateFolder, [&](std::vector<SimulatedKeyboard>& keyboards) {
        const auto found = std::ranges::find(keyboards, registryID, &SimulatedKeyboard::registryID);
        // An unknown registryID edits nothing and raises no error, though the unchanged list is
        // still encoded again.
        if (found != keyboards.end()) {
            edit(*found);
        }
    });
}

} // namespace

void SimulatedKeyboard::toJson(Json::Writer& out) const {
    out.beginObject();
    // An invalid variant means that no mapping was ever set. Leaving the member out preserves
    // that: fromJson then keeps the default invalid variant, which stays distinct from an empty
    // mapping.
    if (userKeyMapping.isValid()) {
        out.key("UserKeyMapping").variant(userKeyMapping);
    }
    out.key("refusedWrites").integer(refusedWrites);
    out.key("refusesWrites").boolean(refusesWrites);
    out.key("registryID").integer(registryID);
    out.key("usage").integer(usage);
    out.key("usagePage").integer(usagePage);
    out.endObject();
}

SimulatedKeyboard SimulatedKeyboard::fromJson(const Json::Value& value) {
    const Json::Value& object = Json::toObject(value, "keyboard");
    SimulatedKeyboard keyboard;
    // Every member but UserKeyMapping is required. A DecodingError raised here is caught by
    // decode(), which then answers none.
    keyboard.registryID = Json::required(object, "registryID", Json::toInteger<std::uint64_t>);
    keyboard.usagePage = Json::required(object, "usagePage", Json::toInteger<std::uint32_t>);
    keyboard.usage = Json::required(object, "usage", Json::toInteger<std::uint32_t>);
    keyboard.refusesWrites = Json::required(object, "refusesWrites", Json::toBool);
    keyboard.refusedWrites = Json::required(object, "refusedWrites", Json::toInteger<int>);
    if (const Json::Value* property = Json::find(object, "UserKeyMapping")) {
        keyboard.userKeyMapping = Json::toVariant(*property);
    }
    return keyboard;
}

SimulatedKeyboardServices::SimulatedKeyboardServices(const QString& stateFolder)
    : file_(stateFolder, fileName) {}

std::vector<KeyboardServices::Service> SimulatedKeyboardServices::services() {
    std::vector<Service> services;
    // An unreadable file shows up as no keyboards at all, the same as a missing one.
    for (const SimulatedKeyboard& keyboard :
         decode(file_.read()).value_or(std::vector<SimulatedKeyboard>{})) {
        services.push_back({keyboard.registryID, keyboard.usagePage, keyboard.usage});
    }
    return services;
}

QVariant SimulatedKeyboardServices::userKeyMapping(std::uint64_t registryID) {
    const std::vector<SimulatedKeyboard> keyboards =
        decode(file_.read()).value_or(std::vector<SimulatedKeyboard>{});
    const auto found = std::ranges::find(keyboards, registryID, &SimulatedKeyboard::registryID);
    if (found == keyboards.end()) {
        // The caller cannot tell an unknown keyboard from one without a mapping: both give an
        // invalid variant.
        return {};
    }
    return found->userKeyMapping;
}

// Succeeds only when the keyboard exists, takes writes and the new list was stored. Unreadable
// content or an unknown registryID gives the update no new content.
bool SimulatedKeyboardServices::setUserKeyMapping(std::uint64_t registryID, const QVariant& mapping) {
    bool accepted = false;
    const bool written =
        file_.update([&](const std::optional<QByteArray>& content) -> std::optional<QByteArray> {
            std::optional<std::vector<SimulatedKeyboard>> keyboards = decode(content);
            if (!keyboards) {
                return std::nullopt;
            }
            const auto found = std::ranges::find(*keyboards, registryID, &SimulatedKeyboard::registryID);
            if (found == keyboards->end()) {
                return std::nullopt;
            }
            if (found->refusesWrites) {
                // The refusal is itself stored so that a test can count the attempts: with
                // refusedWrites at 0, a refused call writes 1 and keeps the old mapping.
                ++found->refusedWrites;
            } else {
                found->userKeyMapping = mapping;
                accepted = true;
            }
            return encode(*keyboards);
        });
    // Both are needed: a refused write stores its count, so written is true while accepted is
    // false.
    return written && accepted;
}

std::vector<SimulatedKeyboard> SimulatedKeyboardServices::keyboards(const QString& stateFolder) {
    return decode(SimulatedStateFile(stateFolder, fileName).read())
        .value_or(std::vector<SimulatedKeyboard>{});
}

void SimulatedKeyboardServices::setKeyboards(const QString& stateFolder,
                                             const std::vector<SimulatedKeyboard>& keyboards) {
    change(stateFolder, [&](std::vector<SimulatedKeyboard>& present) { present = keyboards; });
}

void SimulatedKeyboardServices::plug(const QString& stateFolder, const SimulatedKeyboard& keyboard) {
    // Appended without a check for an equal registryID; lookups take the first match in the list.
    change(stateFolder, [&](std::vector<SimulatedKeyboard>& present) { present.push_back(keyboard); });
}

void SimulatedKeyboardServices::setRefusesWrites(const QString& stateFolder, std::uint64_t registryID,
                                                 bool refuses) {
    // Changes only the switch; the count of earlier refusals stays.
    editKeyboard(stateFolder, registryID,
                 [&](SimulatedKeyboard& keyboard) { keyboard.refusesWrites = refuses; });
}

void SimulatedKeyboardServices::setRawUserKeyMapping(const QString& stateFolder, std::uint64_t registryID,
                                                     const QVariant& property) {
    // Goes past refusesWrites and leaves refusedWrites alone, so a test can plant any value as the
    // property, even on a keyboard that refuses the program's writes.
    editKeyboard(stateFolder, registryID,
                 [&](SimulatedKeyboard& keyboard) { keyboard.userKeyMapping = property; });
}

} // namespace corvelle
