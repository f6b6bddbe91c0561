/*
 * Reports modifiers, keys, mouse buttons and pointer position from a JSON state file that the
 * static setters edit. Each query reads the file afresh. Only the modifiers are announced: the
 * first connection to modifiersChanged starts a watch on the folder, and later folder changes are
 * compared with the flags last announced.
 */
#include "SimulatedInputState.h"

#include <QVariantList>

#include <QMetaMethod>
#include <algorithm>

namespace corvelle {

namespace {
const QString fileName = QStringLiteral("hid-state.json");
const QString modifierFlagsKey = QStringLiteral("modifierFlags");
const QString keysDownKey = QStringLiteral("keysDown");
const QString mouseButtonsKey = QStringLiteral("mouseButtons");
const QString pointerKey = QStringLiteral("pointer");

// Each setter inserts just its own member, so the rest of the state survives the edit.
void edit(const QString& stateFolder, const std::function<void(QVariantMap&)>& change) {
    SimulatedStateFile(stateFolder, fileName).updateObject(change);
}
} // namespace

SimulatedInputState::SimulatedInputState(const QString& stateFolder)
    : stateFolder_(stateFolder), file_(stateFolder, fileName) {}

void SimulatedInputState::connectNotify(const QMetaMethod& signal) {
    // Connections to other signals need no watch, and a second listener shares the existing one.
    if (signal != QMetaMethod::fromSignal(&InputState::modifiersChanged) || watcher_) {
        return;
    }
    // Sets the baseline, so a listener hears of changes after this point and not of modifiers that
    // were already held.
    announcedFlags_ = modifierFlags();
    // The file is replaced on every change, so the folder is watched rather than the file.
    watcher_ = std::make_unique<QFileSystemWatcher>(QStringList{stateFolder_});
    connect(watcher_.get(), &QFileSystemWatcher::directoryChanged, this,
            &SimulatedInputState::stateFolderChanged);
}

void SimulatedInputState::stateFolderChanged() {
    const std::uint64_t flags = modifierFlags();
    // The folder also reports changes to its other files, so a notification alone does not mean
    // that the modifiers changed.
    if (flags != announcedFlags_) {
        announcedFlags_ = flags;
        Q_EMIT modifiersChanged();
    }
}

std::uint64_t SimulatedInputState::modifierFlags() {
    return file_.readObject().value(modifierFlagsKey).toULongLong();
}

bool SimulatedInputState::isKeyDown(std::uint16_t code) {
    const QVariantList keys = file_.readObject().value(keysDownKey).toList();
    // The stored number is compared at full width: 65541 would equal 5 if it were cut to 16 bits.
    return std::any_of(keys.begin(), keys.end(),
                       [code](const QVariant& key) { return key.toLongLong() == code; });
}

std::uint32_t SimulatedInputState::pressedMouseButtons() {
    return static_cast<std::uint32_t>(file_.readObject().value(mouseButtonsKey).toLongLong());
}

QPointF SimulatedInputState::pointerLocation() {
    const QVariantList point = file_.readObject().value(pointerKey).toList();
    // Anything but a pair, a missing member included, puts the pointer at the origin.
    return point.size() == 2 ? QPointF(point[0].toDouble(), point[1].toDouble()) : QPointF();
}

void SimulatedInputState::setModifierFlags(const QString& stateFolder, std::uint64_t flags) {
    edit(stateFolder,
         [&](QVariantMap& state) { state.insert(modifierFlagsKey, QVariant::fromValue<qulonglong>(flags)); });
}

void SimulatedInputState::setKeyDown(const QString& stateFolder, std::uint16_t code, bool down) {
    edit(stateFolder, [&](QVariantMap& state) {
        // Rebuilding the list without the code keeps each key listed once however often it is set.
        // With 4 and 7 down, pressing 4 again gives 7, 4, and releasing it then leaves 7.
        QVariantList keys;
        for (const QVariant& key : state.value(keysDownKey).toList()) {
            if (key.toLongLong() != code) {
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
    edit(stateFolder, [&](QVariantMap& state) { state.insert(mouseButtonsKey, buttons); });
}

void SimulatedInputState::setPointerLocation(const QString& stateFolder, QPointF location) {
    edit(stateFolder, [&](QVariantMap& state) {
        state.insert(pointerKey, QVariantList{location.x(), location.y()});
    });
}

} // namespace corvelle
