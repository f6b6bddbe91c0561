#pragma once

#include "InputState.h"
#include "SimulatedStateFile.h"

#include <vector>

namespace corvelle {

// Keys, buttons and pointer as kept in "hid-state.json" of the Simulated state folder; nothing is held and
// the pointer is at the origin until a test says otherwise.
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

private:
    SimulatedStateFile file_;
};

} // namespace corvelle
