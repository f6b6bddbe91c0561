/*
 * Turns changes of a JSON state file into sleep, wake and session signals. start() takes the
 * current state as a baseline and watches the folder; each folder change leads to reread(), which
 * compares the file with the last known state and signals the differences. The static setters only
 * edit the file, so a started instance learns of them through its watcher.
 */
#include "SimulatedSystemEvents.h"

namespace corvelle {

namespace {
const QString fileName = QStringLiteral("system.json");
const QString sleepingKey = QStringLiteral("sleeping");
const QString sessionActiveKey = QStringLiteral("sessionActive");
} // namespace

SimulatedSystemEvents::SimulatedSystemEvents(const QString& stateFolder, QObject* parent)
    : SystemEvents(parent), folder_(stateFolder), file_(stateFolder, fileName) {}

void SimulatedSystemEvents::start() {
    // A second call would otherwise add another watcher and report changes twice.
    if (watcher_ != nullptr) {
        return;
    }
    // The state found at the start is not signalled, even if it is already sleeping.
    state_ = read();
    // The folder, not the file: the file is replaced by a rename on every change.
    watcher_ = new QFileSystemWatcher({folder_}, this);
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this, &SimulatedSystemEvents::reread);
}

SimulatedSystemEvents::State SimulatedSystemEvents::read() const {
    const QVariantMap object = file_.readObject();
    return {SimulatedStateFile::flag(object, sleepingKey, false),
            SimulatedStateFile::flag(object, sessionActiveKey, true)};
}

void SimulatedSystemEvents::reread() {
    const State now = read();
    // The folder also changes for its other files, so only a difference from the last state
    // counts. If sleeping goes from false to true and back between two reads, nothing is
    // signalled.
    const State before = std::exchange(state_, now);
    if (now.sleeping != before.sleeping) {
        if (now.sleeping) {
            Q_EMIT willSleep();
        } else {
            Q_EMIT didWake();
        }
    }
    if (now.sessionActive != before.sessionActive) {
        if (now.sessionActive) {
            Q_EMIT sessionBecameActive();
        } else {
            Q_EMIT sessionResigned();
        }
    }
}

void SimulatedSystemEvents::setSleeping(const QString& stateFolder, bool sleeping) {
    SimulatedStateFile(stateFolder, fileName).updateObject([&](QVariantMap& state) {
        state.insert(sleepingKey, sleeping);
    });
}

void SimulatedSystemEvents::setSessionActive(const QString& stateFolder, bool active) {
    SimulatedStateFile(stateFolder, fileName).updateObject([&](QVariantMap& state) {
        state.insert(sessionActiveKey, active);
    });
}

} // namespace corvelle
