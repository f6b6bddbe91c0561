#pragma once

#include "kit/Binding.h"
#include "wheel/WheelStyle.h"

#include <QAbstractButton>
#include <QWidget>

#include <array>
#include <functional>

namespace corvelle {

class WheelStyleCard;

// The six wheel styles as a grid of cards in three columns, each a thumbnail of the style over its title;
// the card of the chosen style is tinted in the accent colour and carries a checkmark. Clicking a card writes
// its style into the selection binding. The pickers that show it (the preferences, the first-run guide) give
// their own look.
class WheelStyleCards : public QWidget {
    Q_OBJECT

public:
    struct Look {
        // The thumbnail's scale about its centre and the height of the frame it sits in.
        qreal swatchScale = 1.15;
        qreal swatchFrameHeight = 68;
        qreal titlePoints = 13;
        qreal selectedFillOpacity = 0.09;
        qreal selectedBorderOpacity = 0.38;
        qreal checkmarkPadding = 8;
        // What accessibility reads for a card.
        std::function<QString(WheelStyle)> accessibleName;
        // "已选择" or "未选择" for the selected state, or empty for none.
        std::function<QString(bool selected)> accessibleValue;
    };

    WheelStyleCards(Binding<WheelStyle> selection, Look look, QWidget* parent = nullptr);

    WheelStyleCard* card(WheelStyle style) const;
    const Look& look() const { return look_; }

public Q_SLOTS:
    // Re-reads the selection after the caller changed it.
    void refresh();

private:
    friend class WheelStyleCard;

    Binding<WheelStyle> selection_;
    Look look_;
    std::array<WheelStyleCard*, WheelStyle::allCases().size()> cards_{};
};

// One card; a plain button whose whole rounded rectangle is the hit area.
class WheelStyleCard : public QAbstractButton {
    Q_OBJECT

public:
    WheelStyleCard(WheelStyleCards* owner, WheelStyle style);

    WheelStyle style() const { return style_; }
    bool isSelected() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& position) const override;
    void nextCheckState() override {}

private:
    WheelStyleCards* owner_;
    WheelStyle style_;
};

} // namespace corvelle
