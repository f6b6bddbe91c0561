#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

class QPainter;

namespace corvelle {

// One of the program's own symbols, named like the symbols the views ask for ("plus", "chevron.down"),
// drawn from the SVGs compiled into the resources and tinted like text. Never a theme icon, so every machine
// draws the same. As a widget it shows one symbol; views that draw symbols themselves use paint().
// A name without a drawing is a programming error.
class SymbolIcon : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString symbolName READ symbolName WRITE setSymbolName)

public:
    // `points` is the font size the symbol accompanies; see boxSize().
    explicit SymbolIcon(const QString& symbolName, qreal points = 13, QWidget* parent = nullptr);

    QString symbolName() const { return symbolName_; }
    void setSymbolName(const QString& symbolName);
    void setPoints(qreal points);
    void setColor(const QColor& color);
    QColor color() const { return color_; }

    QSize sizeHint() const override;

    static bool exists(QStringView symbolName);
    // The side of the square a symbol fills beside text of `points` size; its strokes then reach about the
    // text's height.
    static qreal boxSize(qreal points);
    static QImage image(QStringView symbolName, QSize pixels, const QColor& tint);
    // Draws the symbol centred in `rect` at the largest square that fits.
    static void paint(QPainter& painter, const QRectF& rect, QStringView symbolName, const QColor& tint);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString symbolName_;
    qreal points_;
    QColor color_;
};

} // namespace corvelle
