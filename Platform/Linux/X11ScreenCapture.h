#pragma once

#include "ScreenCapture.h"

namespace corvelle {

// The screen's pixels as the X server holds them: without a compositing manager they are exactly what is
// shown.
class X11ScreenCapture final : public ScreenCapture {
public:
    QImage capture(const QRect& area) override;
};

} // namespace corvelle
