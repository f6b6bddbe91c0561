#pragma once

#include <QColor>
#include <QImage>
#include <QString>

namespace corvelle::test {

// The colour of `over` drawn on `under`.
QColor composited(const QColor& under, const QColor& over);
// Whether two opaque colours match within `tolerance` per channel.
bool near(const QColor& a, const QColor& b, int tolerance = 3);

// Saves a render under $CORVELLE_RENDER_DIR (default: renders/ in the working folder) for people to look at.
void saveRender(const QImage& image, const QString& name);

} // namespace corvelle::test
