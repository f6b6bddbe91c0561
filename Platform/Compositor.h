#pragma once

namespace corvelle {

// Whether a compositing manager runs, so that a translucent window shows what lies behind it. A window
// system that cannot report one is taken to composite.
class Compositor {
public:
    virtual ~Compositor() = default;

    virtual bool isRunning() = 0;
};

} // namespace corvelle
