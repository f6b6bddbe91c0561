#pragma once

#include "KeyboardGrab.h"
#include "SimulatedStateFile.h"

namespace corvelle {

// The keyboard grab of one window as kept in "keyboard-grab.json" of the Simulated state folder: whether a
// window of the program holds the keyboard, and whether the system refuses grabs, which it does not until a
// test says so.
class SimulatedKeyboardGrab final : public KeyboardGrab {
    Q_OBJECT

public:
    explicit SimulatedKeyboardGrab(const QString& stateFolder, QObject* parent = nullptr);
    ~SimulatedKeyboardGrab() override;

    bool acquire() override;
    void release() override;

    static bool isHeld(const QString& stateFolder);
    static void setRefusesGrabs(const QString& stateFolder, bool refuses);

private:
    void setHeld(bool held);

    SimulatedStateFile file_;
    bool held_ = false;
};

} // namespace corvelle
