/*
 * Keeps an image, a title and a length and draws them into one icon for the tray. The setters of
 * these three go through updateTray, which does nothing until show has been called, so the first
 * icon is made there. The menu opens from the tray's own context click or through popUpMenu, which
 * a plain click also uses.
 */
#include "app/StatusItem.h"

#include <QCursor>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QPalette>
#include <QSvgRenderer>
#include <QSystemTrayIcon>

namespace corvelle {

namespace {

// Sharp on screens with twice the density; the tray scales down where it needs less.
constexpr qreal pixelRatio = 2;

QImage tinted(const QImage& mask, const QColor& color) {
    if (mask.isNull()) {
        return mask;
    }
    // SourceIn keeps the mask's opacity and replaces its colour: a half-transparent black pixel
    // becomes a half-transparent pixel of `color`.
    QImage image = mask.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), color);
    return image;
}

} // namespace

StatusItem::StatusItem(QObject* parent)
    : QObject(parent), menu_(new QMenu), tray_(new QSystemTrayIcon(this)) {
    tray_->setContextMenu(menu_);
    connect(tray_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger) {
            popUpMenu(QCursor::pos());
        }
    });
}

StatusItem::~StatusItem() {
    // The tray does not own its context menu but refers to it, so it goes first and the menu is
    // deleted separately.
    delete tray_;
    delete menu_;
}

void StatusItem::setImage(const QImage& templateImage) {
    image_ = templateImage;
    updateTray();
}

void StatusItem::setTitle(const QString& title) {
    title_ = title;
    updateTray();
}

void StatusItem::setLength(Length length) {
    length_ = length;
    updateTray();
}

void StatusItem::setToolTip(const QString& toolTip) {
    toolTip_ = toolTip;
    // The tray's tool tip is rich text when it looks like markup; a name in it must stay text.
    tray_->setToolTip(QStringLiteral("<p style='white-space:pre'>") + toolTip.toHtmlEscaped() +
                      QStringLiteral("</p>"));
}

void StatusItem::show() {
    // The flag comes first, since updateTray skips the icon without it, and the icon is set before
    // the tray becomes visible.
    shown_ = true;
    updateTray();
    tray_->show();
}

QIcon StatusItem::trayIcon() const {
    const QColor ink = QGuiApplication::palette().color(QPalette::WindowText);
    const QImage glyph = tinted(image_, ink);
    const bool withTitle = length_ == Length::variable && !title_.isEmpty();
    QFont font = QGuiApplication::font();
    font.setPixelSize(imageSize - 4);
    const int titleWidth = withTitle ? QFontMetrics(font).horizontalAdvance(title_) : 0;

    // A title 30 wide gives a canvas of 48 by 18, stored as 96 by 36 pixels. Once the ratio is
    // set, the painter works in the smaller units.
    QImage canvas(QSize(imageSize + titleWidth, imageSize) * pixelRatio, QImage::Format_ARGB32_Premultiplied);
    canvas.setDevicePixelRatio(pixelRatio);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawImage(QRectF(0, 0, imageSize, imageSize), glyph);
    if (withTitle) {
        painter.setFont(font);
        painter.setPen(ink);
        painter.drawText(QRectF(imageSize, 0, titleWidth, imageSize), Qt::AlignVCenter | Qt::AlignLeft,
                         title_);
    }
    painter.end();
    return QIcon(QPixmap::fromImage(canvas));
}

void StatusItem::popUpMenu(const QPoint& position) {
    menu_->popup(position);
}

QImage StatusItem::loadTemplateImage(const QString& path) {
    QSvgRenderer renderer(path);
    if (!renderer.isValid()) {
        return {};
    }
    // The buffer is 36 by 36 pixels, while the drawing below fills a rectangle of 18 by 18 units.
    QImage image(QSize(imageSize, imageSize) * pixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(0, 0, imageSize, imageSize));
    return image;
}

void StatusItem::updateTray() {
    if (shown_) {
        tray_->setIcon(trayIcon());
    }
}

} // namespace corvelle
