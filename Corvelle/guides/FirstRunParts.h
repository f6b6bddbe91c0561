#pragma once

#include "look/UiColors.h"

#include <QAbstractButton>
#include <QLabel>
#include <QWidget>

#include <functional>

namespace corvelle {

// The small pieces the first-run guide's pages share.
namespace firstrun {

// An explanatory paragraph: 12 points in the secondary ink, wrapping.
QLabel* note(const QString& text, QWidget* parent);

// A plate under its content: filled and, optionally, outlined inside its edge, in colours of the scheme
// in force.
class Plate : public QWidget {
    Q_OBJECT

public:
    using Colors = std::function<std::pair<QColor, QColor>(const UiColors&)>;

    // `colors` gives the fill and the outline (transparent for none).
    Plate(qreal radius, Colors colors, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal radius_;
    Colors colors_;
};

// A read-only key chip: 17-point rounded text on a faint ink plate with a hairline.
class KeyBadge : public Plate {
    Q_OBJECT

public:
    explicit KeyBadge(const QString& text, QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);

private:
    QLabel* label_;
};

// The program's own icon, drawn from its resource at a side of `side` points.
class ApplicationIcon : public QWidget {
    Q_OBJECT

public:
    ApplicationIcon(int side, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A text button in the accent colour, 12 points.
class LinkButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit LinkButton(const QString& title, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace firstrun

} // namespace corvelle
