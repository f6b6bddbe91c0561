/*
 * Shows the wheel as a fixed-size widget with a button over each slot and one over the centre.
 * refresh() copies what the wheel needs from the store into content_, setState() records the
 * selection, and paintEvent() stacks shadow, backdrop layers, tiles and centre from cached images.
 * An image that is absent is drawn when first asked for, and prepareLayers(), run from a
 * zero-delay timer, draws most of them ahead of the first paint. The caches do not record what
 * they were drawn from, so a change of content, colour scheme or pixel ratio has to clear them.
 */
#include "wheel/WheelOverlay.h"

#include "kit/IconFit.h"
#include "kit/OnePieceDrawing.h"
#include "kit/SymbolIcon.h"
#include "kit/UiEnvironment.h"
#include "look/WheelColors.h"
#include "store/Store.h"
#include "wheel/EmptySlotPlaceholder.h"
#include "wheel/WheelButton.h"
#include "wheel/WheelLayout.h"
#include "wheel/WheelText.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QScreen>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace corvelle {

namespace {

constexpr double tileMargin = 4; // room for antialiased edges around a tile's image
constexpr double centerMargin = 4;
constexpr double iconSide = WheelLayout::iconSize;
constexpr QPointF iconCenter{WheelLayout::itemWidth / 2, WheelLayout::iconCenterY};
constexpr QPointF labelCenter{WheelLayout::itemWidth / 2, WheelLayout::labelCenterY};
constexpr double labelWidth = 88;
constexpr double emptyPlaceholderSize = 42;
constexpr double symbolPoints = 42;
constexpr double selectedIconScale = 1.05;

constexpr double centerSpacing = 4;
constexpr double titleWidth = 108;
constexpr double titleHeight = 36;
constexpr double instructionHeight = 14;
constexpr double hintPadding = 2;

// Used both for the button's geometry and for placing the tile's image, so the clickable area and
// the picture stay together.
QRectF tileRect(Direction direction) {
    const QPointF c = WheelLayout::tileCenter(direction);
    return {c.x() - WheelLayout::itemWidth / 2, c.y() - WheelLayout::itemHeight / 2, WheelLayout::itemWidth,
            WheelLayout::itemHeight};
}

QRectF centred(QPointF center, double width, double height) {
    return {center.x() - width / 2, center.y() - height / 2, width, height};
}

// Allocates for the device but lets painters work in points: 100 points at a ratio of 1.5 make 150
// pixels. The fill is needed because a new QImage starts with undefined pixels.
QImage transparentImage(QSizeF points, double pixelRatio) {
    QImage image((points * pixelRatio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixelRatio);
    image.fill(Qt::transparent);
    return image;
}

void drawFaded(QPainter& painter, QPointF at, const QImage& image, double opacity) {
    if (opacity <= 0) {
        return;
    }
    painter.save();
    painter.setOpacity(painter.opacity() * opacity);
    painter.drawImage(at, image);
    painter.restore();
}

// The centre's title: centred lines, at most two, shrunk down to 0.75 of its size before it is cut.
struct TitleLines {
    QFont font;
    QStringList lines;
    double lineHeight = 0;
};

// Tries sizes from 18 down to 13.5 in steps of 0.25, laying the text out afresh at each, and takes
// the first that gives at most two lines within the title's height. The tiny tolerances keep
// rounding from rejecting an exact fit.
TitleLines fitTitle(const QPainter& painter, const QString& text) {
    constexpr double full = 18;
    constexpr double smallest = full * 0.75;
    TitleLines result;
    for (double size = full; size >= smallest - 1e-9; size -= 0.25) {
        const QFont font = WheelText::font(painter.device(), size, QFont::DemiBold);
        QTextLayout layout(text, font, painter.device());
        QTextOption option(Qt::AlignHCenter);
        // Breaks between words where possible and inside a word otherwise, so a long name without
        // spaces still wraps to the title's width.
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        QStringList lines;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(titleWidth);
            // A space left at a wrap would count as width and push the centred line to one side.
            lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
        }
        layout.endLayout();
        const double height = WheelText::lineHeight(size);
        // Stored even when it does not fit, so that after the loop the result holds the layout at
        // the smallest size.
        result = {font, lines, height};
        if (lines.size() <= 2 && lines.size() * height <= titleHeight + 1e-9) {
            return result;
        }
    }
    // Still too long at the smallest size: two lines, the second cut at its end.
    if (result.lines.size() > 2) {
        // Everything after the first line becomes one line: A, B, C turns into A and BC. Two lines
        // that were merely too tall are kept as they are.
        const QString rest = QStringList(result.lines.mid(1)).join(QString());
        result.lines = {result.lines[0], rest};
    }
    return result;
}

} // namespace

// Either callback may be empty; the click handlers test for that. The buttons are children of this
// widget, which deletes them, so the stored pointers need no cleanup.
WheelOverlay::WheelOverlay(Store& store, std::function<void(Direction)> choose, std::function<void()> close,
                           QWidget* parent)
    : QWidget(parent), store_(store), choose_(std::move(choose)), close_(std::move(close)) {
    setFixedSize(static_cast<int>(WheelLayout::size), static_cast<int>(WheelLayout::size));
    // Tells Qt not to fill the background before painting, so places the wheel leaves uncovered
    // can stay transparent.
    setAttribute(Qt::WA_NoSystemBackground);

    connect(&highlight_, &HighlightTransition::changed, this, [this] { update(); });

    for (const Direction d : Direction::allCases()) {
        auto* button = new WheelButton(this);
        button->setGeometry(tileRect(d).toRect());
        // The lambda copies d, as the loop variable is gone by the time of a click.
        connect(button, &QAbstractButton::clicked, this, [this, d] {
            if (choose_) {
                choose_(d);
            }
        });
        slotButtons_[d] = button;
    }
    centerButton_ = new WheelButton(this);
    centerButton_->setGeometry(WheelLayout::centerFrame.toRect());
    centerButton_->setAccessibleDescription(QStringLiteral("也可以右键取消"));
    connect(centerButton_, &QAbstractButton::clicked, this, [this] {
        if (close_) {
            close_();
        }
    });
    // The store may signal changes that do not concern the wheel; refresh() compares before it
    // discards anything.
    connect(&store_, &Store::changed, this, &WheelOverlay::refresh);
    connect(&UiEnvironment::shared(), &UiEnvironment::changed, this, &WheelOverlay::followEnvironment);

    // With a single shot at interval 0, several requests made in one pass of the event loop end in
    // a single prepareLayers() call, because starting a running timer restarts it.
    layersTimer_.setSingleShot(true);
    layersTimer_.setInterval(0);
    connect(&layersTimer_, &QTimer::timeout, this, &WheelOverlay::prepareLayers);
    // A change of a screen's scale shows in its logical resolution.
    const auto watchScreen = [this](const QScreen* screen) {
        connect(screen, &QScreen::logicalDotsPerInchChanged, this, &WheelOverlay::scheduleLayers);
    };
    for (const QScreen* screen : QGuiApplication::screens()) {
        watchScreen(screen);
    }
    // A screen added later needs its own connection. The helper is captured by value since this
    // handler outlives the constructor.
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this, watchScreen](const QScreen* screen) {
        watchScreen(screen);
        scheduleLayers();
    });
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &WheelOverlay::scheduleLayers);
    connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, &WheelOverlay::scheduleLayers);

    // The scheme is read first so that the content is prepared for the right colours. The explicit
    // scheduling at the end covers a refresh() that finds the content equal to the default and
    // returns early.
    followEnvironment();
    refresh();
    scheduleLayers();
}

WheelOverlay::~WheelOverlay() = default;

// Builds the new content in full and compares it with the old, so an unrelated change in the store
// keeps the drawn images.
void WheelOverlay::refresh() {
    const Configuration& config = store_.config();
    Content content{.style = config.wheelStyle,
                    .liquidGlass = config.liquidGlassEnabled,
                    .glassOpacity = config.glassOpacity,
                    .slots = {},
                    .activationLabel = store_.activationLabel(),
                    .cancellationMode = config.cancellationMode,
                    .cancelKeyLabel = store_.keyLabeler()(config.cancelKey)};
    for (const Direction d : Direction::allCases()) {
        // A configuration may hold fewer slots than there are directions; with six, raw values 6
        // and 7 are treated as empty instead of being read past the end.
        const std::optional<LaunchItem>& item =
            static_cast<std::size_t>(d.rawValue()) < config.slots.size() ? config.slots[d] : std::nullopt;
        if (item) {
            const LaunchItemIcon picture = store_.icon(item);
            // Name and picture are kept with the item, so painting does not go back to the store,
            // and a renamed item or a new icon makes the comparison below fail.
            content.slots[d] = {item, store_.displayName(*item), picture.image, picture.symbolName};
        }
    }
    if (content == content_) {
        return;
    }
    // Must precede the calls below: updateButtons() reads content_, and tiles redrawn after the
    // clearing are painted from it.
    content_ = content;
    clearTextAndTiles();
    updateButtons();
    update();
    scheduleLayers();
}

void WheelOverlay::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Catches up with whatever changed without a signal from the store while the wheel was hidden.
    refresh();
}

// Tiles, centres and the shadow have the scheme's colours drawn into them, so a new scheme clears
// them. Reduced transparency concerns only the backdrop, and there the images stay.
void WheelOverlay::followEnvironment() {
    const UiEnvironment& environment = UiEnvironment::shared();
    if (environment.colorScheme() != colorScheme_) {
        colorScheme_ = environment.colorScheme();
        clearTextAndTiles();
        scheduleLayers();
    }
    reduceMotion_ = environment.reduceMotion();
    if (reduceMotion_) {
        // Ends a move already under way; later ones start without animation because setState()
        // passes the flag on.
        highlight_.finish();
    }
    if (environment.reduceTransparency() != reduceTransparency_) {
        reduceTransparency_ = environment.reduceTransparency();
        scheduleLayers();
    }
    update();
}

void WheelOverlay::scheduleLayers() {
    layersTimer_.start();
}

// Covers the images this class draws itself. The backdrop's layers are kept by layers_ and are not
// touched here.
void WheelOverlay::clearTextAndTiles() {
    tiles_ = {};
    centers_ = {};
    windowShadowImage_ = QImage();
}

// No cache is cleared, because centers_ has a separate image for each selection and preview flag,
// and tiles_ holds both looks of each slot.
void WheelOverlay::setState(const WheelState& state) {
    if (state == state_) {
        return;
    }
    state_ = state;
    // The second argument asks for animation; with reduced motion the highlight jumps.
    highlight_.moveTo(state_.selected, !reduceMotion_);
    updateButtons();
    update();
}

QString WheelOverlay::caption() const {
    return caption(state_);
}

QString WheelOverlay::centerTitle() const {
    return centerTitle(state_);
}

QString WheelOverlay::centerInstruction() const {
    return centerInstruction(state_);
}

// The overloads that take a state let prepareLayers() draw the centre for selections other than
// the current one.
QString WheelOverlay::caption(const WheelState& state) const {
    return state.preview ? QStringLiteral("布局预览") : content_.activationLabel;
}

QString WheelOverlay::centerTitle(const WheelState& state) const {
    if (!state.selected) {
        return QStringLiteral("选择入口");
    }
    const WheelSlot& slot = content_.slots[*state.selected];
    return slot.item ? slot.name : QStringLiteral("未设置");
}

// The checks go from no selection to an empty slot to a set one, so the promise to run something
// appears only for a set slot outside the preview.
QString WheelOverlay::centerInstruction(const WheelState& state) const {
    if (!state.selected) {
        return QStringLiteral("鼠标或方向键选择");
    }
    if (!content_.slots[*state.selected].item) {
        return QStringLiteral("这个方向还空着");
    }
    return state.preview ? QStringLiteral("仅预览，不会执行") : QStringLiteral("松开按键执行");
}

// The first member is the text of a drawn keycap. Cancelling by the opposite direction has no
// single key to show, so it stays empty and paintCenter() writes a plain line.
WheelOverlay::CancelHint WheelOverlay::cancelHint() const {
    if (content_.cancellationMode == CancellationMode::oppositeDirection) {
        return {std::nullopt, QStringLiteral("反向方向键取消")};
    }
    return {content_.cancelKeyLabel, QStringLiteral("取消")};
}

void WheelOverlay::setWindowShadow(bool shown) {
    if (windowShadow_ != shown) {
        // Only the flag changes. The image is prepared whether or not it is shown, so turning the
        // shadow on needs no new drawing once prepareLayers() has run.
        windowShadow_ = shown;
        update();
    }
}

SoftShadow WheelOverlay::windowShadowLook(ColorScheme scheme) {
    return {.color = QColor::fromRgbF(0, 0, 0, scheme == ColorScheme::dark ? 0.45f : 0.25f),
            .radius = 8,
            .offset = QPointF(0, 3)};
}

// Neither repaints nor schedules anything; the images come back with the next paint or the next
// prepareLayers().
void WheelOverlay::clearCachedLayers() {
    layers_.clear();
    clearTextAndTiles();
}

QTransform WheelOverlay::deviceTransform() const {
    const double pixelRatio = devicePixelRatioF();
    const QPoint offset = mapTo(window(), QPoint(0, 0));
    QTransform transform = QTransform::fromScale(pixelRatio, pixelRatio);
    // Qt applies the later translate() first, so the offset counts in points and is then scaled:
    // at a ratio of 2 an offset of (10, 20) puts the wheel's corner at device pixel (20, 40).
    transform.translate(offset.x(), offset.y());
    return transform;
}

// Asks for exactly what prepareLayers() makes. Of the centres only row 0, the one without preview,
// is checked, since preview centres are drawn on demand; requiring them would keep this false.
bool WheelOverlay::layersReady() const {
    const auto drawn = [](const QImage& image) { return !image.isNull(); };
    const bool tilesDrawn = std::ranges::all_of(tiles_, [&](const std::optional<TileImages>& images) {
        return images && drawn(images->resting) && drawn(images->selected);
    });
    return devicePixelRatioF() == cachedPixelRatio_ && tilesDrawn &&
           std::ranges::all_of(centers_[0], drawn) && drawn(windowShadowImage_) &&
           layers_.isPrepared(backdrop(), QRectF(0, 0, WheelLayout::size, WheelLayout::size),
                              deviceTransform());
}

void WheelOverlay::prepareLayers() {
    // A direct call makes the scheduled one redundant, so a pending timer is cancelled.
    layersTimer_.stop();
    const double pixelRatio = devicePixelRatioF();
    if (pixelRatio != cachedPixelRatio_) {
        clearTextAndTiles();
        cachedPixelRatio_ = pixelRatio;
    }
    // The large layers are drawn on the pool while the tiles and the centres, which draw icons and text, are
    // drawn here.
    OnePieceDrawings drawings;
    layers_.prepare(backdrop(), QRectF(0, 0, WheelLayout::size, WheelLayout::size), deviceTransform(),
                    drawings);
    if (windowShadowImage_.isNull()) {
        windowShadowImage_ = transparentImage(QSizeF(WheelLayout::size, WheelLayout::size), pixelRatio);
        // The task gets a pointer to the image and its own copies of the look and the outline, so
        // it does not read the widget from another thread. Until wait() returns,
        // windowShadowImage_ must not be read, replaced or cleared.
        drawings.start([image = &windowShadowImage_, look = windowShadowLook(colorScheme_),
                        outline = WheelBackdrop::outline(content_.style)] {
            QPainter painter(image);
            painter.setRenderHint(QPainter::Antialiasing);
            look.paint(painter, outline);
        });
    }
    for (const Direction d : Direction::allCases()) {
        // Called for its side effect of filling the cache; the returned reference is not needed.
        tileImage(d, false, pixelRatio);
        tileImage(d, true, pixelRatio);
    }
    // One centre for no selection, then one for each direction, so moving the pointer around the
    // wheel needs no text layout during a paint.
    centerImage({std::nullopt, false}, pixelRatio);
    for (const Direction d : Direction::allCases()) {
        centerImage({d, false}, pixelRatio);
    }
    // Has to come before the return, as the caller may use the images at once and the tasks still
    // write to them.
    drawings.wait();
}

WheelBackdrop WheelOverlay::backdrop() const {
    return {.style = content_.style,
            .liquidGlass = content_.liquidGlass,
            .glassOpacity = content_.glassOpacity,
            .selection = state_.selected,
            .colorScheme = colorScheme_,
            .reduceTransparency = reduceTransparency_};
}

// Decides only how tiles change. The backdrop's highlight follows highlight_ in either case.
bool WheelOverlay::animatesTiles() const {
    return content_.liquidGlass && !reduceMotion_;
}

// Depends on both content_ and state_, so refresh() and setState() call it after storing their new
// value.
void WheelOverlay::updateButtons() {
    for (const Direction d : Direction::allCases()) {
        const WheelSlot& slot = content_.slots[d];
        WheelButton* button = slotButtons_[d];
        const QString name = slot.item ? slot.name : QStringLiteral("未设置");
        button->setAccessibleName(d.title() + QStringLiteral("：") + name);
        button->setAccessibleValue(state_.selected == d ? QStringLiteral("已选择")
                                                        : QStringLiteral("未选择"));
        // An item with an ordinary picture passes an empty name, and an empty slot passes the plus
        // sign.
        button->setSymbolName(slot.item ? slot.symbolName.value_or(QString()) : QStringLiteral("plus"));
    }
    centerButton_->setAccessibleName(QStringLiteral("取消轮盘，") + centerTitle() + QStringLiteral("，") +
                                     centerInstruction());
}

void WheelOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const double pixelRatio = devicePixelRatioF();
    // The window may have moved to a screen with another scale before the timer ran. Images of the
    // old ratio are dropped here, before the first of them is used.
    if (pixelRatio != cachedPixelRatio_) {
        clearTextAndTiles();
        cachedPixelRatio_ = pixelRatio;
    }
    if (windowShadow_) {
        painter.drawImage(QPointF(0, 0), windowShadowImage(pixelRatio));
    }
    const double progress = highlight_.progress();
    layers_.paint(painter, backdrop(), QRectF(0, 0, WheelLayout::size, WheelLayout::size),
                  highlight_.origin(), progress);

    // The tiles follow the highlight only with the glass look.
    const double tileProgress = animatesTiles() ? progress : 1.0;
    for (const Direction d : Direction::allCases()) {
        const double s = highlight_.share(d, tileProgress);
        const QPointF at = tileRect(d).topLeft() - QPointF(tileMargin, tileMargin);
        // The two looks are cross-faded by weight: a share of 0.3 draws the resting tile at 0.7
        // and the selected one at 0.3. At 0 or 1 only one image is drawn.
        if (s < 1) {
            drawFaded(painter, at, tileImage(d, false, pixelRatio), 1 - s);
        }
        if (s > 0) {
            drawFaded(painter, at, tileImage(d, true, pixelRatio), s);
        }
    }
    // The image is larger than the centre's frame by the margin on each side, so it starts that
    // much further up and left.
    painter.drawImage(WheelLayout::centerFrame.topLeft() - QPointF(centerMargin, centerMargin),
                      centerImage(state_, pixelRatio));
}

// Draws the image on first use. The pixel ratio is not part of the key, so callers must clear the
// cache when it changes, as paintEvent() and prepareLayers() do. The reference holds only until
// the next clearing.
const QImage& WheelOverlay::tileImage(Direction direction, bool selected, double pixelRatio) {
    std::optional<TileImages>& images = tiles_[direction];
    if (!images) {
        images.emplace();
    }
    QImage& image = selected ? images->selected : images->resting;
    if (image.isNull()) {
        const QSizeF side(WheelLayout::itemWidth + 2 * tileMargin, WheelLayout::itemHeight + 2 * tileMargin);
        image = transparentImage(side, pixelRatio);
        QPainter painter(&image);
        painter.translate(tileMargin, tileMargin);
        paintTile(painter, direction, selected);
    }
    return image;
}

const QImage& WheelOverlay::centerImage(const WheelState& state, double pixelRatio) {
    // Index 0 stands for no selection and a direction takes its raw value plus one, so raw value 2
    // is found at index 3.
    const std::size_t selection =
        state.selected ? static_cast<std::size_t>(state.selected->rawValue()) + 1 : 0;
    QImage& image = centers_[state.preview ? 1 : 0][selection];
    if (image.isNull()) {
        const QRectF frame = WheelLayout::centerFrame;
        image = transparentImage(frame.size() + QSizeF(2 * centerMargin, 2 * centerMargin), pixelRatio);
        QPainter painter(&image);
        painter.translate(centerMargin, centerMargin);
        paintCenter(painter, state);
    }
    return image;
}

const QImage& WheelOverlay::windowShadowImage(double pixelRatio) {
    // Serves a paint that comes before prepareLayers(). It must draw the same picture as the task
    // there, as both fill the same image.
    if (windowShadowImage_.isNull()) {
        windowShadowImage_ = transparentImage(QSizeF(WheelLayout::size, WheelLayout::size), pixelRatio);
        QPainter painter(&windowShadowImage_);
        painter.setRenderHint(QPainter::Antialiasing);
        windowShadowLook(colorScheme_).paint(painter, WheelBackdrop::outline(content_.style));
    }
    return windowShadowImage_;
}

void WheelOverlay::paintTile(QPainter& painter, Direction direction, bool selected) const {
    const WheelColors colors = WheelColors::forScheme(colorScheme_);
    const WheelSlot& slot = content_.slots[direction];
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);

    painter.save();
    // With the glass look a resting icon is slightly faded. The restore() below ends this before
    // the label, which has its own weaker ink.
    painter.setOpacity(selected || !content_.liquidGlass ? 1.0 : 0.94);
    if (!slot.item) {
        EmptySlotPlaceholder::paint(painter, centred(iconCenter, emptyPlaceholderSize, emptyPlaceholderSize),
                                    selected, colorScheme_);
    } else {
        if (selected) {
            // Moving the origin to the icon's centre and back makes the icon grow evenly around
            // that point; scaling alone would also shift it away from the tile's corner.
            painter.translate(iconCenter);
            painter.scale(selectedIconScale, selectedIconScale);
            painter.translate(-iconCenter);
        }
        if (slot.symbolName) {
            const double box = SymbolIcon::boxSize(symbolPoints);
            SymbolIcon::paint(painter, centred(iconCenter, box, box), *slot.symbolName, colors.accent);
        } else {
            paintIconToFit(painter, slot.icon, centred(iconCenter, iconSide, iconSide));
        }
    }
    painter.restore();

    const QRectF labelFrame = centred(labelCenter, labelWidth, WheelLayout::labelHeight);
    // A set slot shows its name in both looks, while an empty one gets a label only when selected.
    if (slot.item) {
        const QFont font = WheelText::font(painter.device(), 13, selected ? QFont::DemiBold : QFont::Medium);
        WheelText::drawLine(painter, labelFrame, slot.name, font,
                            WheelColors::times(colors.primaryInk, selected ? 1.0 : 0.88));
    } else if (selected) {
        WheelText::drawLine(painter, labelFrame, QStringLiteral("未设置"),
                            WheelText::font(painter.device(), 11.5), colors.secondaryInk);
    }
}

// Stacks caption, title, instruction and cancel hint from top to bottom. The total height is
// worked out first so that the block can be centred, and y then moves down by the same amounts; a
// changed height or gap must be changed in both places.
void WheelOverlay::paintCenter(QPainter& painter, const WheelState& state) const {
    const WheelColors colors = WheelColors::forScheme(colorScheme_);
    const QRectF frame(QPointF(0, 0), WheelLayout::centerFrame.size());
    const CancelHint hint = cancelHint();
    painter.setRenderHint(QPainter::Antialiasing);

    const double captionHeight = WheelText::lineHeight(11);
    // The extra 4 points are the 2 above and 2 below that the keycap's text rectangle gives up
    // again when it is drawn.
    const double keycapHeight = WheelText::lineHeight(10) + 4;
    const double hintHeight =
        hint.keycap ? std::max(keycapHeight, WheelText::lineHeight(10.5)) : WheelText::lineHeight(10.5);
    const double total = captionHeight + centerSpacing + titleHeight + centerSpacing + instructionHeight +
                         centerSpacing + hintPadding + hintHeight;
    double y = (frame.height() - total) / 2;

    // Caption: one line, shrunk down to 0.65 of its size before it is cut.
    {
        const QString text = caption(state);
        QFont font = WheelText::font(painter.device(), 11, QFont::Medium);
        font.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
        const double width = WheelText::width(painter, font, text);
        if (width > frame.width()) {
            // A caption 1.25 times too wide is scaled by 0.8. One twice too wide stops at 0.65 and
            // is still too long for the line.
            const double scale = std::max(0.65, frame.width() / width);
            font = WheelText::font(painter.device(), 11 * scale, QFont::Medium);
            // The spacing is part of the measured width, so it shrinks by the same factor; left at
            // 0.6 the text could still overflow.
            font.setLetterSpacing(QFont::AbsoluteSpacing, 0.6 * scale);
        }
        WheelText::drawLine(painter, QRectF(0, y, frame.width(), captionHeight), text, font, colors.mutedInk);
        y += captionHeight + centerSpacing;
    }

    {
        const TitleLines title = fitTitle(painter, centerTitle(state));
        const double block = title.lineHeight * static_cast<double>(title.lines.size());
        double lineY = y + (titleHeight - block) / 2;
        const double x = (frame.width() - titleWidth) / 2;
        for (const QString& line : title.lines) {
            WheelText::drawLine(painter, QRectF(x, lineY, titleWidth, title.lineHeight), line, title.font,
                                colors.primaryInk);
            lineY += title.lineHeight;
        }
        y += titleHeight + centerSpacing;
    }

    WheelText::drawLine(painter, QRectF(0, y, frame.width(), instructionHeight), centerInstruction(state),
                        WheelText::font(painter.device(), 11), colors.mutedInk);
    y += instructionHeight + centerSpacing + hintPadding;

    painter.save();
    painter.setOpacity(0.85);
    const QFont textFont = WheelText::font(painter.device(), 10.5);
    const double textWidth = WheelText::width(painter, textFont, hint.text);
    constexpr double rowSpacing = 5;
    if (hint.keycap) {
        const QFont keyFont = WheelText::monospacedFont(painter.device(), 10, QFont::Medium);
        const double keycapWidth = WheelText::width(painter, keyFont, *hint.keycap) + 10;
        // The row is centred as a whole but never wider than the frame. In a frame of 100, a
        // keycap of 60 and a text of 50 would need 115, so the text is left with 35.
        const double rowWidth = std::min(frame.width(), keycapWidth + rowSpacing + textWidth);
        const double x = (frame.width() - rowWidth) / 2;
        const QRectF keycap(x, y + (hintHeight - keycapHeight) / 2, std::min(keycapWidth, rowWidth),
                            keycapHeight);
        WheelText::drawLine(painter, keycap.adjusted(5, 2, -5, -2), *hint.keycap, keyFont, colors.mutedInk);
        QPainterPath outline;
        outline.addRoundedRect(keycap, 4, 4);
        painter.strokePath(outline, QPen(WheelColors::times(colors.primaryInk, 0.16), 0.7));
        const double textX = keycap.right() + rowSpacing;
        // The lower bound of zero matters when the keycap takes up nearly the whole row and the
        // gap alone would pass its right end.
        WheelText::drawLine(painter, QRectF(textX, y, std::max(0.0, x + rowWidth - textX), hintHeight),
                            hint.text, textFont, colors.mutedInk, Qt::AlignLeft);
    } else {
        WheelText::drawLine(painter, QRectF(0, y, frame.width(), hintHeight), hint.text, textFont,
                            colors.mutedInk);
    }
    painter.restore();
}

} // namespace corvelle
