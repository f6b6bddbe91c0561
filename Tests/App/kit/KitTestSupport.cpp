#include "kit/KitTestSupport.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QTest>

namespace corvelle::test {

EnvironmentScope::EnvironmentScope(ColorScheme scheme, bool reduceMotion) {
    QProcessEnvironment variables;
    variables.insert(QStringLiteral("CORVELLE_COLOR_SCHEME"),
                     scheme == ColorScheme::dark ? QStringLiteral("dark") : QStringLiteral("light"));
    variables.insert(QStringLiteral("CORVELLE_REDUCE_MOTION"),
                     reduceMotion ? QStringLiteral("1") : QStringLiteral("0"));
    environment_ = std::make_unique<UiEnvironment>(variables);
    UiEnvironment::setShared(environment_.get());
}

EnvironmentScope::~EnvironmentScope() {
    UiEnvironment::setShared(nullptr);
}

bool showActive(QWidget& window) {
    window.show();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    return QTest::qWaitForWindowActive(&window);
}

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

QImage renderOnBackground(QWidget* widget) {
    QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(UiEnvironment::shared().colors().windowBackground);
    QPainter painter(&image);
    widget->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

} // namespace corvelle::test
