#pragma once

#include <QAccessible>
#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

namespace corvelle {

// Plain text in at most a few lines: wrapped at word boundaries (anywhere in a word too long for a line),
// first shrunk down to a minimum scale of its font, then truncated with an ellipsis at the end or in the
// middle. Accessibility reads the whole text (or the accessible name when one is set), as static text or
// as a heading.
class FittedText : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)

public:
    explicit FittedText(const QString& text = {}, QWidget* parent = nullptr);

    QString text() const { return text_; }
    void setText(const QString& text);
    void setTextFont(const QFont& font);
    QFont textFont() const { return font_; }
    void setColor(const QColor& color);
    QColor color() const { return color_; }
    // Horizontal placement of the lines; they are centred vertically in the widget.
    void setTextAlignment(Qt::Alignment alignment);
    void setMaximumLines(int lines);
    void setElideMode(Qt::TextElideMode mode);
    // 1 never shrinks.
    void setMinimumScale(qreal scale);
    void setAccessibleRole(QAccessible::Role role);
    QAccessible::Role accessibleRole() const { return role_; }

    // What is drawn at a width: the lines and the font scale.
    struct Fitting {
        QStringList lines;
        qreal scale = 1;
    };
    Fitting fitting(qreal width) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList wrapped(const QString& text, const QFont& font, qreal width) const;
    QFont scaled(qreal scale) const;
    int heightOf(const Fitting& fitting) const;
    void changed();

    QString text_;
    QFont font_;
    QColor color_;
    Qt::Alignment alignment_ = Qt::AlignLeft;
    int maximumLines_ = 1;
    Qt::TextElideMode elideMode_ = Qt::ElideRight;
    qreal minimumScale_ = 1;
    QAccessible::Role role_ = QAccessible::StaticText;
};

} // namespace corvelle
