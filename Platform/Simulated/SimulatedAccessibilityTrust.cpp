/*
 * Answers questions about trust and secure input from a JSON state file, and counts there how
 * often trust was requested and the settings were opened. The instance methods ask the file at
 * each call and keep no copy, while the static ones open the same file by folder, so a test can
 * steer and inspect an instance without holding it.
 */
#include "SimulatedAccessibilityTrust.h"

#include "foundation/AtomicFile.h"

namespace corvelle {

namespace {
const QString fileName = QStringLiteral("accessibility.json");
const QString trustedKey = QStringLiteral("trusted");
const QString secureInputKey = QStringLiteral("secureInput");
const QString promptsKey = QStringLiteral("prompts");
const QString settingsOpeningsKey = QStringLiteral("settingsOpenings");

// Only a real true counts: a member of another type grants nothing.
bool isTrue(const QVariantMap& object, const QString& key) {
    return SimulatedStateFile::flag(object, key, false);
}
} // namespace

SimulatedAccessibilityTrust::SimulatedAccessibilityTrust(const QString& stateFolder)
    : file_(stateFolder, fileName) {}

bool SimulatedAccessibilityTrust::isTrusted() {
    return isTrue(file_.readObject(), trustedKey);
}

// Counts the request and reads the trust from the same state object. Asking never grants trust;
// only setTrusted changes it.
bool SimulatedAccessibilityTrust::requestTrust() {
    bool trusted = false;
    try {
        file_.updateObject([&](QVariantMap& object) {
            // A missing count converts to 0, so the first request stores 1.
            object.insert(promptsKey, object.value(promptsKey).toInt() + 1);
            trusted = isTrue(object, trustedKey);
        });
    } catch (const FileError&) {
        // The count is lost when the file cannot be written, but the caller still gets an answer
        // from a plain read.
        return isTrusted();
    }
    return trusted;
}

bool SimulatedAccessibilityTrust::isSecureInputEnabled() {
    return isTrue(file_.readObject(), secureInputKey);
}

bool SimulatedAccessibilityTrust::openSettings() {
    try {
        file_.updateObject([](QVariantMap& object) {
            object.insert(settingsOpeningsKey, object.value(settingsOpeningsKey).toInt() + 1);
        });
    } catch (const FileError&) {
        return false;
    }
    return true;
}

// Unlike requestTrust and openSettings, the static setters let a FileError through to the test.
void SimulatedAccessibilityTrust::setTrusted(const QString& stateFolder, bool trusted) {
    SimulatedStateFile(stateFolder, fileName).updateObject([&](QVariantMap& object) {
        object.insert(trustedKey, trusted);
    });
}

void SimulatedAccessibilityTrust::setSecureInput(const QString& stateFolder, bool enabled) {
    SimulatedStateFile(stateFolder, fileName).updateObject([&](QVariantMap& object) {
        object.insert(secureInputKey, enabled);
    });
}

int SimulatedAccessibilityTrust::prompts(const QString& stateFolder) {
    return SimulatedStateFile(stateFolder, fileName).readObject().value(promptsKey).toInt();
}

int SimulatedAccessibilityTrust::settingsOpenings(const QString& stateFolder) {
    return SimulatedStateFile(stateFolder, fileName).readObject().value(settingsOpeningsKey).toInt();
}

} // namespace corvelle
