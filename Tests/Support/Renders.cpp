#include "Renders.h"

#include <QDir>

#include <cstdlib>

namespace corvelle::test {

QColor composited(const QColor& under, const QColor& over) {
    const qreal alpha = over.alphaF();
    const auto channel = [alpha](qreal below, qreal above) {
        return static_cast<float>(above * alpha + below * (1 - alpha));
    };
    return QColor::fromRgbF(channel(under.redF(), over.redF()), channel(under.greenF(), over.greenF()),
                            channel(under.blueF(), over.blueF()));
}

bool near(const QColor& a, const QColor& b, int tolerance) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

void saveRender(const QImage& image, const QString& name) {
    const QString folder = qEnvironmentVariable("CORVELLE_RENDER_DIR", QStringLiteral("renders"));
    QDir().mkpath(folder);
    image.save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

} // namespace corvelle::test
