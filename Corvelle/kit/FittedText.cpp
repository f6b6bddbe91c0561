/*
 * Fits text into a given width and a limited number of lines, and paints the result. fitting()
 * makes that decision for painting and for the height calculations alike, so the space a layout
 * reserves for a width matches what is drawn at it. It is computed afresh on each call and nothing
 * is cached; setters that affect the size therefore only have to announce new geometry and a
 * repaint. An accessibility interface, installed with the first widget, exposes the full text even
 * when the drawn text is truncated.
 */
#include "kit/FittedText.h"

#include <QAccessibleWidget>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <cmath>

namespace corvelle {

namespace {

constexpr qreal scaleStep = 0.01;
const QString ellipsis = QStringLiteral("\u2026");

class FittedTextAccessible : public QAccessibleWidget {
public:
    explicit FittedTextAccessible(FittedText* text) : QAccessibleWidget(text, text->accessibleRole()) {}

    // Asks the widget each time, because the role can be set after this interface was created.
    QAccessible::Role role() const override { return static_cast<FittedText*>(widget())->accessibleRole(); }

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name) {
            const QString name = widget()->accessibleName();
            return name.isEmpty() ? static_cast<FittedText*>(widget())->text() : name;
        }
        return QAccessibleWidget::text(kind);
    }
};

QAccessibleInterface* accessibleText(const QString&, QObject* object) {
    if (auto* text = qobject_cast<FittedText*>(object)) {
        return new FittedTextAccessible(text);
    }
    // A null result tells Qt that this factory does not handle the object, so it goes on to other
    // factories.
    return nullptr;
}

// The boundaries between user-perceived characters, so truncation never splits one.
QList<qsizetype> graphemeBoundaries(const QString& text) {
    QList<qsizetype> boundaries;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    // The finder returns -1 past the end, which stops the loop. "abc" gives 0, 1, 2, 3: one more
    // boundary than there are characters.
    for (qsizetype position = 0; position >= 0; position = finder.toNextBoundary()) {
        boundaries.append(position);
    }
    return boundaries;
}

} // namespace

FittedText::FittedText(const QString& text, QWidget* parent)
    : QWidget(parent), text_(text), font_(font()), color_(palette().color(QPalette::WindowText)) {
    // The factory is global to the application, so the static initialiser installs it once,
    // however many widgets are made.
    static const bool installed = [] {
        QAccessible::installFactory(accessibleText);
        return true;
    }();
    Q_UNUSED(installed);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void FittedText::setText(const QString& text) {
    if (text == text_) {
        return;
    }
    text_ = text;
    changed();
    // Sent after the text is stored, so that a screen reader asking for the name in response gets
    // the new one.
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

void FittedText::setTextFont(const QFont& font) {
    font_ = font;
    changed();
}

void FittedText::setColor(const QColor& color) {
    color_ = color;
    update();
}

void FittedText::setTextAlignment(Qt::Alignment alignment) {
    alignment_ = alignment;
    update();
}

void FittedText::setMaximumLines(int lines) {
    // At least one line is kept, since zero or less would let no text fit.
    maximumLines_ = std::max(1, lines);
    changed();
}

void FittedText::setElideMode(Qt::TextElideMode mode) {
    elideMode_ = mode;
    changed();
}

void FittedText::setMinimumScale(qreal scale) {
    // The lower limit of 0.01 keeps the scaled font size above zero.
    minimumScale_ = std::clamp<qreal>(scale, scaleStep, 1);
    changed();
}

void FittedText::setAccessibleRole(QAccessible::Role role) {
    role_ = role;
}

void FittedText::changed() {
    // Makes the parent layout ask for the size hints again; colour and alignment do not affect
    // them and only need a repaint.
    updateGeometry();
    update();
}

QFont FittedText::scaled(qreal scale) const {
    if (scale >= 1) {
        return font_;
    }
    QFont font = font_;
    // pixelSize() is -1 for a font set in points. Pixel sizes are whole numbers, so neighbouring
    // scales can give the same font: 13 pixels at 0.97 is 12.61 and stays 13, while 0.95 gives 12.
    if (font.pixelSize() > 0) {
        font.setPixelSize(std::max(1, static_cast<int>(std::round(font.pixelSize() * scale))));
    } else {
        font.setPointSizeF(font.pointSizeF() * scale);
    }
    return font;
}

QStringList FittedText::wrapped(const QString& text, const QFont& font, qreal width) const {
    QStringList lines;
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // The pieces keep the spaces at which the line was broken; painting trims them.
        lines.append(text.mid(line.textStart(), line.textLength()));
    }
    layout.endLayout();
    return lines;
}

FittedText::Fitting FittedText::fitting(qreal width) const {
    if (text_.isEmpty() || width <= 0) {
        // Still one line, at full scale, so an empty text keeps the height of a line.
        return {{text_}, 1};
    }
    // Shrink first; at the smallest allowed size, truncate.
    for (qreal scale = 1; scale >= minimumScale_ - scaleStep / 2; scale -= scaleStep) {
        const QStringList lines = wrapped(text_, scaled(scale), width);
        if (lines.size() <= maximumLines_) {
            return {lines, scale};
        }
        if (minimumScale_ >= 1) {
            break;
        }
    }
    // Reached only when the whole text does not fit even at the smallest scale, so from here on
    // something is cut.
    const qreal scale = minimumScale_;
    const QFont font = scaled(scale);
    const QList<qsizetype> boundaries = graphemeBoundaries(text_);
    // Builds the text with the given number of characters kept. For "abcdef" and 3, eliding in the
    // middle gives "ab…f", with the odd character going to the head, and otherwise "abc…".
    const auto candidate = [&](qsizetype kept) {
        if (elideMode_ == Qt::ElideMiddle) {
            const qsizetype head = boundaries[(kept + 1) / 2];
            const qsizetype tail = boundaries[boundaries.size() - 1 - kept / 2];
            return text_.first(head) + ellipsis + text_.sliced(tail);
        }
        return text_.first(boundaries[kept]) + ellipsis;
    };
    // The most characters that still fit, by bisection over the number of characters kept.
    qsizetype low = 0;
    // With n characters there are n + 1 boundaries, so this is n - 1: at least one character gives
    // way to the ellipsis.
    qsizetype high = boundaries.size() - 2;
    while (low < high) {
        // Rounding up guarantees progress: with low 1 and high 2 the middle is 2, whereas rounding
        // down would give 1 and could repeat forever. If no tried length fits, low stays 0 and the
        // ellipsis stands alone.
        const qsizetype middle = (low + high + 1) / 2;
        if (wrapped(candidate(middle), font, width).size() <= maximumLines_) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    return {wrapped(candidate(low), font, width), scale};
}

int FittedText::heightOf(const Fitting& fitting) const {
    const QFontMetricsF metrics(scaled(fitting.scale));
    return static_cast<int>(std::ceil(metrics.height() * std::max<qsizetype>(1, fitting.lines.size())));
}

int FittedText::heightForWidth(int width) const {
    return heightOf(fitting(width));
}

QSize FittedText::sizeHint() const {
    const QFontMetricsF metrics(font_);
    const int width = static_cast<int>(std::ceil(metrics.horizontalAdvance(text_)));
    // The width is that of the whole text on one line at full size, whatever the line limit.
    return {width, heightOf(fitting(width))};
}

QSize FittedText::minimumSizeHint() const {
    // Zero width lets a layout squeeze the text freely; the height is one line at the smallest
    // scale.
    return {0, static_cast<int>(std::ceil(QFontMetricsF(scaled(minimumScale_)).height()))};
}

void FittedText::paintEvent(QPaintEvent*) {
    const Fitting fit = fitting(width());
    const QFont font = scaled(fit.scale);
    const QFontMetricsF metrics(font);
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    painter.setPen(color_);
    const qreal lineHeight = metrics.height();
    // Centres the block of lines: two lines of 15 in a height of 40 start at 5. If the lines are
    // taller than the widget, y is negative and they overflow equally at both ends.
    qreal y = (height() - lineHeight * static_cast<qreal>(fit.lines.size())) / 2;
    for (const QString& line : fit.lines) {
        // Trimming keeps a space left at a break from shifting centred or right-aligned lines.
        painter.drawText(QRectF(0, y, width(), lineHeight), static_cast<int>(alignment_ | Qt::AlignVCenter),
                         line.trimmed());
        y += lineHeight;
    }
}

} // namespace corvelle
