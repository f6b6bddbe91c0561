#pragma once

#include "Compositor.h"

namespace corvelle {

// A compositing manager of the application's own X display: a client owns the manager's selection of the
// first screen. Without an X11 connection it is taken to composite.
class X11Compositor final : public Compositor {
public:
    bool isRunning() override;
};

} // namespace corvelle
