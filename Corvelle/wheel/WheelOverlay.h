#pragma once

#include "keys/CancellationMode.h"
#include "kit/HighlightTransition.h"
#include "look/ColorScheme.h"
#include "wheel/Direction.h"
#include "wheel/WheelBackdrop.h"
#include "wheel/WheelSlot.h"
#include "wheel/WheelState.h"
#include "wheel/WheelStyle.h"

#include <QImage>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

namespace corvelle {

class Store;
class WheelButton;

// The wheel inside its panel: the backdrop, eight slot buttons on the ring around the centre with their icons
// and names, and the centre button with the activation input, the selection, what releasing does and how to
// cancel. It follows the store, the wheel state it is given and the UI environment; activating a slot calls
// `choose`, the centre calls `close`.
class WheelOverlay : public QWidget {
    Q_OBJECT

public:
    struct CancelHint {
        // The cancel key's label on a keycap; none in the opposite-direction mode.
        std::optional<QString> keycap;
        QString text;
        bool operator==(const CancelHint&) const = default;
    };

    WheelOverlay(Store& store, std::function<void(Direction)> choose, std::function<void()> close,
                 QWidget* parent = nullptr);
    ~WheelOverlay() override;

    // The selection and the preview flag, as the wheel controller writes them.
    void setState(const WheelState& state);
    const WheelState& state() const { return state_; }

    QString caption() const;
    QString centerTitle() const;
    QString centerInstruction() const;
    CancelHint cancelHint() const;

    WheelButton* slotButton(Direction direction) const { return slotButtons_[direction]; }
    WheelButton* centerButton() const { return centerButton_; }

    // The soft shadow around the whole wheel that stands for the panel's window shadow; off at first.
    bool windowShadow() const { return windowShadow_; }
    void setWindowShadow(bool shown);
    // How it looks: a blurred copy of the wheel's outline.
    static SoftShadow windowShadowLook(ColorScheme scheme);

    // Drops the images of the parts that rarely change; the next frame draws them again.
    void clearCachedLayers();

protected:
    void paintEvent(QPaintEvent* event) override;
    // The keyboard layout may have changed since the wheel last showed; the keys' labels follow it.
    void showEvent(QShowEvent* event) override;

private:
    // What the overlay shows of the store.
    struct Content {
        WheelStyle style = WheelStyle::compass;
        bool liquidGlass = true;
        double glassOpacity = 0.8;
        WheelSlots slots;
        QString activationLabel;
        CancellationMode cancellationMode = CancellationMode::key;
        QString cancelKeyLabel;
        bool operator==(const Content&) const = default;
    };

    struct TileImages {
        QImage resting;
        QImage selected;
    };

    void refresh();
    void followEnvironment();
    WheelBackdrop backdrop() const;
    bool animatesTiles() const;
    void updateButtons();
    void clearTextAndTiles();
    const QImage& tileImage(Direction direction, bool selected, double pixelRatio);
    const QImage& centerImage(double pixelRatio);
    const QImage& windowShadowImage(double pixelRatio);
    void paintTile(QPainter& painter, Direction direction, bool selected) const;
    void paintCenter(QPainter& painter) const;

    Store& store_;
    std::function<void(Direction)> choose_;
    std::function<void()> close_;
    Content content_;
    WheelState state_;
    ColorScheme colorScheme_ = ColorScheme::light;
    bool reduceMotion_ = false;
    bool reduceTransparency_ = false;
    HighlightTransition highlight_;

    std::array<WheelButton*, 8> slotButtons_{};
    WheelButton* centerButton_ = nullptr;

    WheelBackdropLayers layers_;
    std::array<std::optional<TileImages>, 8> tiles_;
    QImage center_;
    bool windowShadow_ = false;
    QImage windowShadowImage_;
    double cachedPixelRatio_ = 0;
};

} // namespace corvelle
