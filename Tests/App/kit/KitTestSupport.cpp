/*
 * Installs a shared UI environment built from two variables for the life of a scope, brings
 * windows to the front, and paints widgets into images whose pixels tests can read. The painting
 * takes its background from whatever environment is shared at the time of the call, so the scope
 * has to exist before an image is made.
 */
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
    // Runs before the members are destroyed, so the shared pointer is cleared while the
    // environment still exists.
    UiEnvironment::setShared(nullptr);
}

bool showActive(QWidget& window) {
    window.show();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    return QTest::qWaitForWindowActive(&window);
}

QImage renderOnBackground(QWidget* widget) {
    // One image pixel per widget unit, so widget coordinates can be used directly as pixel
    // positions.
    QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(UiEnvironment::shared().colors().windowBackground);
    QPainter painter(&image);
    // Without DrawWindowBackground the fill stays visible wherever the widget and its children
    // paint nothing.
    widget->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

} // namespace corvelle::test
