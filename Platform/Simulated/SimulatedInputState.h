#pragma once

#include "InputState.h"
#include "SimulatedStateFile.h"

#include <QFileSystemWatcher>

#include <cstdint>
#include <memory>

namespace corvelle {

// Keys, buttons and pointer as kept in "hid-state.json" of the Simulated state folder; nothing is held and
// the pointer is at the origin until a test says otherwise. Changes of the modifiers are noticed through the
// file system's notifications on the folder, which see the file replaced by any process.
class SimulatedInputState final : public InputState {
public:
    explicit SimulatedInputState(const QString& stateFolder);

    std::uint64_t modifierFlags() override;
    bool isKeyDown(std::uint16_t code) override;
    std::uint32_t pressedMouseButtons() override;
    QPointF pointerLocation() override;

    static void setModifierFlags(const QString& stateFolder, std::uint64_t flags);
    static void setKeyDown(const QString& stateFolder, std::uint16_t code, bool down);
    static void setPressedMouseButtons(const QString& stateFolder, std::uint32_t buttons);
    static void setPointerLocation(const QString& stateFolder, QPointF location);

protected:
    void connectNotify(const QMetaMethod& signal) override;

private:
    void stateFolderChanged();

    QString stateFolder_;
    SimulatedStateFile file_;
    std::unique_ptr<QFileSystemWatcher> watcher_;
    std::uint64_t announcedFlags_ = 0;
};

} // namespace corvelle
