#include "SimulatedInputState.h"

#include <QJsonArray>
#include <QMetaMethod>

namespace corvelle {

namespace {
const QString fileName = QStringLiteral("hid-state.json");
const QString modifierFlagsKey = QStringLiteral("modifierFlags");
const QString keysDownKey = QStringLiteral("keysDown");
const QString mouseButtonsKey = QStringLiteral("mouseButtons");
const QString pointerKey = QStringLiteral("pointer");

void edit(const QString& stateFolder, const std::function<void(QJsonObject&)>& change) {
    SimulatedStateFile(stateFolder, fileName).updateObject(change);
}
} // namespace

SimulatedInputState::SimulatedInputState(const QString& stateFolder)
    : stateFolder_(stateFolder), file_(stateFolder, fileName) {}

void SimulatedInputState::connectNotify(const QMetaMethod& signal) {
    if (signal != QMetaMethod::fromSignal(&InputState::modifiersChanged) || watcher_) {
        return;
    }
    announcedFlags_ = modifierFlags();
    // The file is replaced on every change, so the folder is watched rather than the file.
    watcher_ = std::make_unique<QFileSystemWatcher>(QStringList{stateFolder_});
    connect(watcher_.get(), &QFileSystemWatcher::directoryChanged, this,
            &SimulatedInputState::stateFolderChanged);
}

void SimulatedInputState::stateFolderChanged() {
    const std::uint64_t flags = modifierFlags();
    if (flags != announcedFlags_) {
        announcedFlags_ = flags;
        Q_EMIT modifiersChanged();
    }
}

std::uint64_t SimulatedInputState::modifierFlags() {
    return static_cast<std::uint64_t>(file_.readObject().value(modifierFlagsKey).toInteger());
}

bool SimulatedInputState::isKeyDown(std::uint16_t code) {
    return file_.readObject().value(keysDownKey).toArray().contains(code);
}

std::uint32_t SimulatedInputState::pressedMouseButtons() {
    return static_cast<std::uint32_t>(file_.readObject().value(mouseButtonsKey).toInteger());
}

QPointF SimulatedInputState::pointerLocation() {
    const QJsonArray point = file_.readObject().value(pointerKey).toArray();
    return {point.at(0).toDouble(), point.at(1).toDouble()};
}

void SimulatedInputState::setModifierFlags(const QString& stateFolder, std::uint64_t flags) {
    edit(stateFolder,
         [&](QJsonObject& state) { state.insert(modifierFlagsKey, static_cast<qint64>(flags)); });
}

void SimulatedInputState::setKeyDown(const QString& stateFolder, std::uint16_t code, bool down) {
    edit(stateFolder, [&](QJsonObject& state) {
        QJsonArray keys;
        for (const QJsonValue& key : state.value(keysDownKey).toArray()) {
            if (key != QJsonValue(code)) {
                keys.append(key);
            }
        }
        if (down) {
            keys.append(code);
        }
        state.insert(keysDownKey, keys);
    });
}

void SimulatedInputState::setPressedMouseButtons(const QString& stateFolder, std::uint32_t buttons) {
    edit(stateFolder,
         [&](QJsonObject& state) { state.insert(mouseButtonsKey, static_cast<qint64>(buttons)); });
}

void SimulatedInputState::setPointerLocation(const QString& stateFolder, QPointF location) {
    edit(stateFolder, [&](QJsonObject& state) {
        state.insert(pointerKey, QJsonArray{location.x(), location.y()});
    });
}

} // namespace corvelle
