/*
 * Records in a JSON file whether the keyboard is grabbed, and mirrors this object's own grab in
 * held_. Acquiring and releasing both go through setHeld, which keeps the two in step.
 */
#include "SimulatedKeyboardGrab.h"

#include "foundation/AtomicFile.h"

namespace corvelle {

namespace {
const QString fileName = QStringLiteral("keyboard-grab.json");
const QString heldKey = QStringLiteral("held");
const QString refusesKey = QStringLiteral("refusesGrabs");
} // namespace

SimulatedKeyboardGrab::SimulatedKeyboardGrab(const QString& stateFolder, QObject* parent)
    : KeyboardGrab(parent), file_(stateFolder, fileName) {}

SimulatedKeyboardGrab::~SimulatedKeyboardGrab() {
    release();
}

bool SimulatedKeyboardGrab::acquire() {
    // A refusal returns before anything is written, so neither the file nor held_ changes.
    if (SimulatedStateFile::flag(file_.readObject(), refusesKey, false)) {
        return false;
    }
    setHeld(true);
    return held_;
}

void SimulatedKeyboardGrab::release() {
    // An object without a grab must not write, or its destruction would clear the record of
    // another window's grab.
    if (held_) {
        setHeld(false);
    }
}

void SimulatedKeyboardGrab::setHeld(bool held) {
    try {
        file_.updateObject([&](QVariantMap& object) { object.insert(heldKey, held); });
        // Reached only when the update did not throw, so acquire() answers true only for a
        // recorded grab.
        held_ = held;
    } catch (const FileError&) {
        // A grab that cannot be recorded is not held.
        held_ = false;
    }
}

bool SimulatedKeyboardGrab::isHeld(const QString& stateFolder) {
    return SimulatedStateFile::flag(SimulatedStateFile(stateFolder, fileName).readObject(), heldKey, false);
}

void SimulatedKeyboardGrab::setRefusesGrabs(const QString& stateFolder, bool refuses) {
    SimulatedStateFile(stateFolder, fileName).updateObject([&](QVariantMap& object) {
        object.insert(refusesKey, refuses);
    });
}

} // namespace corvelle
