#pragma once

#include "Compositor.h"
#include "SimulatedStateFile.h"

namespace corvelle {

// A compositing manager as kept in "compositor.json" of the Simulated state folder; running until a test
// says otherwise.
class SimulatedCompositor final : public Compositor {
public:
    explicit SimulatedCompositor(const QString& stateFolder);

    bool isRunning() override;

    static void setRunning(const QString& stateFolder, bool running);

private:
    SimulatedStateFile file_;
};

} // namespace corvelle
