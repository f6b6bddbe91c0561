#pragma once

#include "guides/SuperKeyGuidePalette.h"

#include <QAbstractButton>
#include <QColor>

class QPainter;

namespace corvelle {

// The hyper-key guide's buttons: a plate 41 high across all the width offered, dark on the light sheet and
// light on the dark one for the primary action, close to the sheet for the secondary one. No hover, focus or
// disabled look and no animation; a pressed button dims.
struct SuperKeyGuideButtonStyle {
    bool primary = false;
    SuperKeyGuidePalette palette;

    static constexpr int height = 41;
    static constexpr qreal cornerRadius = 9;
    static constexpr qreal pressedOpacity = 0.82;

    QColor foreground() const { return primary ? palette.primaryLabel() : palette.text(); }
    QColor border() const { return primary ? palette.primaryBottom() : palette.line(); }

    void paint(QPainter& painter, const QRectF& rect, const QString& label, bool pressed) const;
};

// A button drawn in the guide's style, in the palette of the colour scheme in force.
class SuperKeyGuideButton : public QAbstractButton {
    Q_OBJECT

public:
    SuperKeyGuideButton(const QString& title, bool primary, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    SuperKeyGuideButtonStyle style() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool primary_;
};

} // namespace corvelle
