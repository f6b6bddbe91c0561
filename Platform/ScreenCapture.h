#pragma once

#include <QImage>
#include <QRect>

namespace corvelle {

// What the screen shows in an area, for a window that has to stand in for translucency where no compositing
// manager runs.
class ScreenCapture {
public:
    virtual ~ScreenCapture() = default;

    // The area in Qt's logical pixels of the desktop, at the screen's device pixels; a null image when the
    // window system cannot say.
    virtual QImage capture(const QRect& area) = 0;
};

} // namespace corvelle
