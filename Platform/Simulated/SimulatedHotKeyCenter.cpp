/*
 * Registers key combinations in a JSON file shared by the centres on a folder, and delivers
 * presses and releases for the ones this centre made. The file decides whether a combination is
 * free; registrations_ maps this centre's refs to what it wrote and decides which events it can
 * send. Registering writes the file first and then the map, and unregistering takes the entry out
 * of both.
 */
#include "SimulatedHotKeyCenter.h"

#include "foundation/AtomicFile.h"

#include <QVariantList>

#include <algorithm>

namespace corvelle {

namespace {

const QString fileName = QStringLiteral("hot-keys.json");
const QString registeredKey = QStringLiteral("registered");
const QString heldElsewhereKey = QStringLiteral("heldElsewhere");
const QString keyCodeKey = QStringLiteral("keyCode");
const QString modifiersKey = QStringLiteral("modifiers");
const QString signatureKey = QStringLiteral("signature");
const QString idKey = QStringLiteral("id");

QVariantMap entryOf(const SimulatedHotKeyCenter::Registration& registration) {
    return {{keyCodeKey, registration.keyCode},
            {modifiersKey, registration.carbonModifiers},
            {signatureKey, registration.id.signature},
            {idKey, registration.id.id}};
}

// Missing members become 0, as with the entries that holdElsewhere writes without signature and
// id. The numbers are read as 64-bit because an unsigned 32-bit value above 2147483647 does not
// fit an int.
SimulatedHotKeyCenter::Registration registration(const QVariant& value) {
    const QVariantMap object = value.toMap();
    return {static_cast<std::uint16_t>(object.value(keyCodeKey).toLongLong()),
            static_cast<std::uint32_t>(object.value(modifiersKey).toLongLong()),
            {static_cast<std::uint32_t>(object.value(signatureKey).toLongLong()),
             static_cast<std::uint32_t>(object.value(idKey).toLongLong())}};
}

// Signature and id play no part: two registrations with different ids still collide on the same
// key code and modifiers.
bool holds(const QVariantList& entries, std::uint16_t keyCode, std::uint32_t carbonModifiers) {
    return std::any_of(entries.begin(), entries.end(), [&](const QVariant& entry) {
        const SimulatedHotKeyCenter::Registration held = registration(entry);
        return held.keyCode == keyCode && held.carbonModifiers == carbonModifiers;
    });
}

} // namespace

SimulatedHotKeyCenter::SimulatedHotKeyCenter(const QString& stateFolder) : file_(stateFolder, fileName) {}

SimulatedHotKeyCenter::~SimulatedHotKeyCenter() {
    // forget() handles FileError itself, which matters here because an exception leaving a
    // destructor ends the program.
    for (const auto& [ref, registration] : registrations_) {
        forget(registration);
    }
}

std::optional<HotKeyCenter::HotKeyRef>
SimulatedHotKeyCenter::registerHotKey(std::uint16_t keyCode, std::uint32_t carbonModifiers, HotKeyID id) {
    const Registration made{keyCode, carbonModifiers, id};
    bool taken = false;
    try {
        // The check and the append work on the same state object within one update. The outcome
        // leaves the lambda through taken, and a taken combination leaves the state unchanged.
        file_.updateObject([&](QVariantMap& state) {
            QVariantList registered = state.value(registeredKey).toList();
            taken = holds(registered, keyCode, carbonModifiers) ||
                    holds(state.value(heldElsewhereKey).toList(), keyCode, carbonModifiers);
            if (!taken) {
                registered.append(entryOf(made));
                state.insert(registeredKey, registered);
            }
        });
    } catch (const FileError&) {
        return std::nullopt;
    }
    if (taken) {
        return std::nullopt;
    }
    // Refs start at 1 and only grow, so one that was given back does not come to mean a later hot
    // key. A refused registration uses up no ref.
    const HotKeyRef ref = nextRef_++;
    registrations_.emplace(ref, made);
    return ref;
}

void SimulatedHotKeyCenter::unregisterHotKey(HotKeyRef ref) {
    // Counted before the lookup, so calls with an unknown or already released ref count too.
    ++unregisterCalls_;
    const auto found = registrations_.find(ref);
    if (found == registrations_.end()) {
        return;
    }
    // Must come before the erase, which destroys the registration that found refers to.
    forget(found->second);
    registrations_.erase(found);
}

void SimulatedHotKeyCenter::forget(const Registration& registration) {
    try {
        file_.updateObject([&](QVariantMap& state) {
            QVariantList registered = state.value(registeredKey).toList();
            for (qsizetype i = 0; i < registered.size(); ++i) {
                // The namespace is spelled out because the parameter hides the function of the
                // same name. The comparison covers the id as well as the combination, and only the
                // first equal entry is removed.
                if (corvelle::registration(registered.at(i)) == registration) {
                    registered.removeAt(i);
                    break;
                }
            }
            state.insert(registeredKey, registered);
        });
    } catch (const FileError&) {
        // What cannot be written stays listed, like the hot key of a program that went away without a word.
    }
}

void SimulatedHotKeyCenter::holdElsewhere(std::uint16_t keyCode, std::uint32_t carbonModifiers) {
    // A FileError is not caught here and reaches the test.
    file_.updateObject([&](QVariantMap& state) {
        QVariantList held = state.value(heldElsewhereKey).toList();
        held.append(QVariantMap{{keyCodeKey, keyCode}, {modifiersKey, carbonModifiers}});
        state.insert(heldElsewhereKey, held);
    });
}

bool SimulatedHotKeyCenter::press(std::uint16_t keyCode, std::uint32_t carbonModifiers) {
    return sendFor(keyCode, carbonModifiers, HotKeyEvent::pressed);
}

bool SimulatedHotKeyCenter::release(std::uint16_t keyCode, std::uint32_t carbonModifiers) {
    return sendFor(keyCode, carbonModifiers, HotKeyEvent::released);
}

// Searches this centre's own map and not the file, so a combination held by another centre or
// declared with holdElsewhere answers false. The event carries the id given at registration.
bool SimulatedHotKeyCenter::sendFor(std::uint16_t keyCode, std::uint32_t carbonModifiers,
                                    HotKeyEvent::Kind kind) {
    const auto found = std::find_if(registrations_.begin(), registrations_.end(), [&](const auto& entry) {
        return entry.second.keyCode == keyCode && entry.second.carbonModifiers == carbonModifiers;
    });
    if (found == registrations_.end()) {
        return false;
    }
    deliver(HotKeyEvent{kind, found->second.id});
    return true;
}

std::vector<SimulatedHotKeyCenter::Registration> SimulatedHotKeyCenter::registrations() const {
    std::vector<Registration> result;
    // The map is ordered by ref, and since refs grow, this is the order of registration.
    for (const auto& [ref, made] : registrations_) {
        result.push_back(made);
    }
    return result;
}

std::vector<SimulatedHotKeyCenter::Registration>
SimulatedHotKeyCenter::registrations(const QString& stateFolder) {
    std::vector<Registration> result;
    for (const QVariant& entry :
         SimulatedStateFile(stateFolder, fileName).readObject().value(registeredKey).toList()) {
        result.push_back(registration(entry));
    }
    return result;
}

} // namespace corvelle
