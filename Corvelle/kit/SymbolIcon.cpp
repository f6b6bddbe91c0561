/*
 * Turns a symbol name into a tinted image and paints it, in its own widget or through another
 * view's painter. Each name's SVG is loaded once and kept for the life of the program, while the
 * tinted image is rendered anew at every paint in the pixel size then needed. The table of loaded
 * drawings has no lock, so drawing belongs on one thread.
 */
#include "kit/SymbolIcon.h"

#include <QFile>
#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

#include <cmath>
#include <memory>

namespace corvelle {

namespace {

QString resourcePath(QStringView symbolName) {
    return QStringLiteral(":/symbols/%1.svg").arg(symbolName);
}

QSvgRenderer* renderer(QStringView symbolName) {
    static QHash<QString, std::shared_ptr<QSvgRenderer>> renderers;
    const QString name = symbolName.toString();
    auto found = renderers.find(name);
    if (found == renderers.end()) {
        auto loaded = std::make_shared<QSvgRenderer>(resourcePath(symbolName));
        Q_ASSERT_X(loaded->isValid(), "SymbolIcon", qPrintable(QStringLiteral("no drawing for ") + name));
        // A failed load is stored as null, so later lookups return at once without trying the
        // resource again.
        found = renderers.insert(name, loaded->isValid() ? loaded : std::shared_ptr<QSvgRenderer>());
    }
    return found.value().get();
}

} // namespace

// The text colour is read from the palette here and not followed afterwards; a later palette
// change needs setColor().
SymbolIcon::SymbolIcon(const QString& symbolName, qreal points, QWidget* parent)
    : QWidget(parent), symbolName_(symbolName), points_(points),
      color_(palette().color(QPalette::WindowText)) {
    Q_ASSERT_X(exists(symbolName), "SymbolIcon", qPrintable(QStringLiteral("no drawing for ") + symbolName));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SymbolIcon::setSymbolName(const QString& symbolName) {
    Q_ASSERT_X(exists(symbolName), "SymbolIcon", qPrintable(QStringLiteral("no drawing for ") + symbolName));
    symbolName_ = symbolName;
    update();
}

void SymbolIcon::setPoints(qreal points) {
    points_ = points;
    // The size policy is fixed, so the layout must ask for the new hint; a repaint alone would
    // keep the old box.
    updateGeometry();
    update();
}

void SymbolIcon::setColor(const QColor& color) {
    color_ = color;
    update();
}

QSize SymbolIcon::sizeHint() const {
    // 13 points give a box of 16.25, rounded up to 17 so the symbol is not squeezed below it.
    const int side = static_cast<int>(std::ceil(boxSize(points_)));
    return {side, side};
}

bool SymbolIcon::exists(QStringView symbolName) {
    return !symbolName.isEmpty() && QFile::exists(resourcePath(symbolName));
}

qreal SymbolIcon::boxSize(qreal points) {
    return points * 1.25;
}

QImage SymbolIcon::image(QStringView symbolName, QSize pixels, const QColor& tint) {
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSvgRenderer* drawing = renderer(symbolName);
    if (drawing == nullptr || pixels.isEmpty()) {
        return image;
    }
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    drawing->render(&painter, QRectF(QPointF(0, 0), pixels));
    // Keep the drawing's coverage and take the colour of the tint.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    // The SVG's own colours are dropped, and a half-transparent tint halves the coverage.
    painter.fillRect(image.rect(), tint);
    return image;
}

void SymbolIcon::paint(QPainter& painter, const QRectF& rect, QStringView symbolName, const QColor& tint) {
    const qreal side = std::min(rect.width(), rect.height());
    if (side <= 0) {
        return;
    }
    const QRectF square(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side);
    const qreal ratio = painter.device() != nullptr ? painter.device()->devicePixelRatioF() : 1.0;
    // The absolute value keeps the size positive under a mirrored painter. A side of 17 at ratio
    // 1.25 needs 21.25 pixels, so 22 are rendered and scaled into the square.
    const qreal scale = ratio * std::max(std::abs(painter.worldTransform().m11()), 1e-3);
    const int pixels = static_cast<int>(std::ceil(side * scale));
    painter.drawImage(square, image(symbolName, QSize(pixels, pixels), tint));
}

void SymbolIcon::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    paint(painter, rect(), symbolName_, color_);
}

} // namespace corvelle
