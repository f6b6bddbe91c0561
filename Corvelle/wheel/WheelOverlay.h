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
#include <QTimer>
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

    // Drops the images of the parts that rarely change.
    void clearCachedLayers();
    // Draws those images ahead of the frames that show them: the backdrop, every tile resting and selected,
    // the centre for each selection and the window shadow, at the pixel ratio of the overlay's screen. A
    // zero-time timer calls it at the start and after every change of what they show, so a frame on the way
    // from a key to the shown wheel only copies images.
    void prepareLayers();
    // Whether the next frame finds every one of them drawn.
    bool layersReady() const;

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
    void scheduleLayers();
    // How a frame's painter maps the overlay: at its place in the window, in the window's pixels.
    QTransform deviceTransform() const;
    WheelBackdrop backdrop() const;
    bool animatesTiles() const;
    void updateButtons();
    void clearTextAndTiles();
    const QImage& tileImage(Direction direction, bool selected, double pixelRatio);
    const QImage& centerImage(const WheelState& state, double pixelRatio);
    const QImage& windowShadowImage(double pixelRatio);
    void paintTile(QPainter& painter, Direction direction, bool selected) const;
    void paintCenter(QPainter& painter, const WheelState& state) const;
    QString caption(const WheelState& state) const;
    QString centerTitle(const WheelState& state) const;
    QString centerInstruction(const WheelState& state) const;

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

    QTimer layersTimer_;
    WheelBackdropLayers layers_;
    std::array<std::optional<TileImages>, 8> tiles_;
    // By selection (none first, then the directions), for the shown wheel and for the preview.
    std::array<std::array<QImage, 9>, 2> centers_;
    bool windowShadow_ = false;
    QImage windowShadowImage_;
    double cachedPixelRatio_ = 0;
};

} // namespace corvelle
