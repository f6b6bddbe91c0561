/*
 * Renders the wheel overlay into transparent images and compares them pixel by pixel, and also
 * reads the texts, accessible names and symbols it offers. Each test builds an OverlayWorld, sets
 * look and slots through the store's configuration, and makes overlays that follow that store.
 * Many image checks work by difference: two renders are compared and the changed pixels are
 * counted inside or outside a permitted area. Where a test uses an EnvironmentScope, it has to be
 * alive before the overlay is built and rendered, because the colour scheme and reduced motion
 * come from it.
 */
#include "DesktopFixture.h"
#include "EventLoopWait.h"
#include "QtPrinters.h"
#include "keys/KeyCode.h"
#include "kit/KitTestSupport.h"
#include "kit/UiEnvironment.h"
#include "store/Store.h"
#include "store/StoreWorld.h"
#include "wheel/WheelBackdrop.h"
#include "wheel/WheelButton.h"
#include "wheel/WheelLayout.h"
#include "wheel/WheelOverlay.h"
#include "wheel/WheelRenderSupport.h"

#include <QAccessible>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <gtest/gtest.h>

using namespace corvelle;
using namespace corvelle::test;

namespace {

// Fixed pixel positions further down follow from this size: x 260 is the middle, so the compass
// pointer's box from 250 to 270 and the shadow probe at (260, 513) both sit on the vertical axis.
// A different size means moving them too.
const QSize panelSize(520, 520);

// A store on a desktop of its own whose slots mix applications (with icons and names from their entries), a
// folder, a web page and empty slots.
struct OverlayWorld {
    // Has to stay declared before the store, which is made from it. Members are destroyed in
    // reverse order, so the store goes first.
    StoreWorld world;
    std::unique_ptr<Store> store = world.makeStore();

    OverlayWorld() {
        Configuration config = store->config();
        config.cancellationMode = CancellationMode::key;
        config.cancelKey = KeyInput::period();
        // Starts from empty slots, whatever the store came with. After the assignments below,
        // northEast, south and northWest are still empty, and the tests for empty slots count on
        // that.
        config.slots = std::vector<std::optional<LaunchItem>>(Configuration::slotCount);
        config.slots[Direction::north] = entry("files", QStringLiteral("文件"), QColor(40, 110, 220));
        config.slots[Direction::east] =
            LaunchItem::website(QStringLiteral("Docs"), QStringLiteral("https://example.com/docs"));
        // The markup in the name is deliberate input: the accessible label is later expected to
        // carry the tags as literal characters.
        config.slots[Direction::southEast] =
            entry("terminal", QStringLiteral("Terminal <b>bold</b>"), QColor(90, 90, 90));
        config.slots[Direction::southWest] =
            LaunchItem{QStringLiteral("Downloads"), world.data.path(), LaunchItem::Kind::folder};
        config.slots[Direction::west] =
            entry("mail", QStringLiteral("A mail program with a very long name"), QColor(230, 170, 40));
        store->setConfig(config);
    }

    // The item is given the bare id as its title, while the desktop entry carries the readable
    // name. For "files" the entry is org.example.files.desktop with the name 文件, and the centre is
    // expected to show 文件, so the title on screen has to come from the entry.
    LaunchItem entry(const char* id, const QString& name, const QColor& color) {
        const QString path = DesktopFixture::addEntry(
            world.desktop.systemApplications(),
            QStringLiteral("org.example.%1.desktop").arg(QLatin1String(id)),
            QStringLiteral("Name=%1\nExec=true\nIcon=%2").arg(name, world.desktop.addIcon(id, color)));
        return {QLatin1String(id), path, LaunchItem::Kind::application};
    }

    // An application whose entry names no icon, so the desktop has no picture for it.
    LaunchItem iconlessEntry(const char* id, const QString& name) {
        const QString path =
            DesktopFixture::addEntry(world.desktop.systemApplications(),
                                     QStringLiteral("org.example.%1.desktop").arg(QLatin1String(id)),
                                     QStringLiteral("Name=%1\nExec=true").arg(name));
        return {QLatin1String(id), path, LaunchItem::Kind::application};
    }

    // Goes through setConfig, so overlays that already exist hear of the change as well. The
    // opacity is put back to 0.8 on each call, which undoes a value set by an earlier step.
    void setLook(WheelStyle style, bool liquidGlass) {
        Configuration config = store->config();
        config.wheelStyle = style;
        config.liquidGlassEnabled = liquidGlass;
        config.glassOpacity = 0.8;
        store->setConfig(config);
    }

    // The state is set after construction, so the overlay first exists without a selection and
    // then moves to the one asked for. Without reduced motion that move may be animated, which is
    // why tests of settled pictures ask for reduced motion.
    std::unique_ptr<WheelOverlay> overlay(const WheelState& state) {
        auto made = std::make_unique<WheelOverlay>(*store, nullptr, nullptr);
        made->setState(state);
        return made;
    }
};

QImage render(WheelOverlay& overlay) {
    QImage image = transparentImage(panelSize);
    // Passing DrawChildren alone leaves out the window background that QWidget::render would paint
    // by default. Pixels the overlay doesn't touch therefore stay transparent, which the checks
    // for drawing outside an area need.
    overlay.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

QPainterPath rect(const QRectF& r) {
    QPainterPath path;
    path.addRect(r);
    return path;
}

// A square of 104 pixels around the tile's centre: a centre at (260, 100) gives x 208 to 312 and y
// 48 to 152.
QRectF tileRect(Direction direction) {
    const QPointF c = WheelLayout::tileCenter(direction);
    return {c.x() - 52, c.y() - 52, 104, 104};
}

// Where the overlay may draw: the outline, and the band of the shadow under it.
QImage drawableArea(WheelStyle style) {
    QImage area = transparentImage(panelSize);
    cover(area, WheelBackdrop::outline(style), 1);
    // The light scheme's shadow sets the limit for both schemes, since the caller holds dark
    // renders against the same area. A dark shadow that reached further would be reported as drawn
    // outside.
    const SoftShadow shadow = WheelBackdrop::shadow(ColorScheme::light);
    cover(area, WheelBackdrop::shadowShape(style).translated(shadow.offset), shadow.reach() + 1);
    return area;
}

// What a selection may change: its region and tile, the centre's texts and, in the compass, the pointer that
// rests at north without a selection.
QImage selectionArea(WheelStyle style, Direction selected) {
    QImage area = transparentImage(panelSize);
    cover(area, WheelLayout::regionPath(selected, style), 1.5);
    cover(area, rect(tileRect(selected)), 1);
    cover(area, rect(WheelLayout::centerFrame), 1);
    if (style == WheelStyle::compass) {
        cover(area, rect(QRectF(250, 160, 20, 20)), 1);
    }
    return area;
}

// QRectF counts points on its edges as inside, so neighbouring rectangles that share an edge would
// both count the pixels on it.
int countInside(const QList<QPoint>& points, const QRectF& r) {
    return static_cast<int>(
        std::count_if(points.begin(), points.end(), [&](QPoint p) { return r.contains(p); }));
}

const char* schemeName(ColorScheme scheme) {
    return scheme == ColorScheme::dark ? "dark" : "light";
}

} // namespace

// Two checks per style, scheme and material. The render with a selection must stay within the
// drawable area, and its difference from a render without one must stay within the area a
// selection may change.
TEST(WheelOverlay, EveryStyleDrawsItsSelectionInsideItsOutline) {
    OverlayWorld world;
    // A web page, an empty slot and applications get selected across the styles.
    const Direction selections[] = {Direction::east,      Direction::south, Direction::southEast,
                                    Direction::northEast, Direction::west,  Direction::north};
    int i = 0;
    for (const WheelStyle style : WheelStyle::allCases()) {
        // Each style takes the next direction from the list, so the list needs at least as many
        // entries as there are styles. A new style beyond the sixth would read past its end.
        const Direction selected = selections[i++];
        const QImage drawable = drawableArea(style);
        const QImage changeable = selectionArea(style, selected);
        for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
            // Reduced motion makes the selection show in its final state at once. With an
            // animation the render would catch the first frame, and the minimum counts below could
            // fail.
            const EnvironmentScope environment(scheme, true);
            for (const bool glass : {true, false}) {
                const QString name = QStringLiteral("wheel-overlay-%1-%2-%3")
                                         .arg(style.rawValue(), QLatin1String(schemeName(scheme)),
                                              glass ? QStringLiteral("glass") : QStringLiteral("opaque"));
                SCOPED_TRACE(name.toStdString());
                world.setLook(style, glass);
                const QImage withSelection = render(*world.overlay({selected, false}));
                saveRender(withSelection, name);
                const QImage without = render(*world.overlay({}));

                const QList<QPoint> outside = drawnOutside(withSelection, drawable);
                // The streamed part runs only when the expectation fails, so first() is never
                // called on an empty list.
                EXPECT_TRUE(outside.isEmpty()) << outside.size() << " pixels, first at "
                                               << outside.first().x() << "," << outside.first().y();

                const QList<QPoint> changed = differingPixels(withSelection, without);
                // The differing pixels are turned into an opaque picture of their own, so that the
                // check used for the overlay itself can also find changes outside the permitted
                // area.
                QImage marks = transparentImage(panelSize);
                for (const QPoint p : changed) {
                    marks.setPixel(p, qRgba(0, 0, 0, 255));
                }
                const QList<QPoint> stray = drawnOutside(marks, changeable);
                EXPECT_TRUE(stray.isEmpty())
                    << stray.size() << " pixels, first at " << stray.first().x() << "," << stray.first().y();
                // Both the tile and the centre change.
                EXPECT_GT(countInside(changed, tileRect(selected)), 20);
                // The lower bounds keep the test from passing when nothing is drawn: without them,
                // a selection that changed no pixel would leave no stray pixels either.
                EXPECT_GT(countInside(changed, WheelLayout::centerFrame), 20);
            }
        }
    }
}

// Caption, title and instruction vary separately. A preview replaces the caption, but it changes
// the instruction only if something is selected: with no selection the hint to choose stays the
// same as outside a preview.
TEST(WheelOverlay, CentreTellsWhatIsSelectedAndWhatReleasingDoes) {
    OverlayWorld world;
    const QString activation = world.store->activationLabel();
    // An empty label would let the caption comparisons below pass without showing anything, so the
    // test stops here.
    ASSERT_FALSE(activation.isEmpty());
    struct Case {
        const char* what;
        WheelState state;
        QString caption;
        QString title;
        QString instruction;
    };
    const Case cases[] = {
        {"nothing selected", {}, activation, QStringLiteral("选择入口"), QStringLiteral("鼠标或方向键选择")},
        {"an empty slot",
         {Direction::south, false},
         activation,
         QStringLiteral("未设置"),
         QStringLiteral("这个方向还空着")},
        {"an application",
         {Direction::north, false},
         activation,
         QStringLiteral("文件"),
         QStringLiteral("松开按键执行")},
        {"a preview of an application",
         {Direction::north, true},
         QStringLiteral("布局预览"),
         QStringLiteral("文件"),
         QStringLiteral("仅预览，不会执行")},
        {"a preview without selection",
         {std::nullopt, true},
         QStringLiteral("布局预览"),
         QStringLiteral("选择入口"),
         QStringLiteral("鼠标或方向键选择")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto overlay = world.overlay(c.state);
        EXPECT_EQ(overlay->caption(), c.caption);
        EXPECT_EQ(overlay->centerTitle(), c.title);
        EXPECT_EQ(overlay->centerInstruction(), c.instruction);
        QAccessibleInterface* center = QAccessible::queryAccessibleInterface(overlay->centerButton());
        // The spoken name joins the cancel action, the title and the instruction. For the empty
        // slot it reads 取消轮盘，未设置，这个方向还空着.
        EXPECT_EQ(center->text(QAccessible::Name),
                  QStringLiteral("取消轮盘，") + c.title + QStringLiteral("，") + c.instruction);
        EXPECT_EQ(center->text(QAccessible::Description), QStringLiteral("也可以右键取消"));
    }
}

TEST(WheelOverlay, OnlyTheSelectedEmptySlotShowsItsName) {
    OverlayWorld world;
    world.setLook(WheelStyle::paper, false);
    const QImage resting = render(*world.overlay({}));
    const QImage selected = render(*world.overlay({Direction::south, false}));
    const QList<QPoint> changed = differingPixels(resting, selected);
    // The strip under the icon where a tile's name is drawn. A centre at (260, 400) gives x 216 to
    // 304 and y 422 to 440, which lies within the lower part of tileRect.
    const auto labelRect = [](Direction d) {
        const QPointF c = WheelLayout::tileCenter(d);
        return QRectF(c.x() - 44, c.y() + 22, 88, 18);
    };
    EXPECT_GT(countInside(changed, labelRect(Direction::south)), 20);
    // These are the other empty slots. Their strips must not change at all, while the selected one
    // must gain visible text.
    for (const Direction other : {Direction::northEast, Direction::northWest}) {
        EXPECT_EQ(countInside(changed, labelRect(other)), 0);
    }
}

TEST(WheelOverlay, CancelHintFollowsTheCancellationMode) {
    OverlayWorld world;
    // Builds a fresh overlay for each setting and returns its hint together with its picture, so
    // text and drawing are checked from the same configuration.
    const auto hintFor = [&](CancellationMode mode, const KeyInput& key) {
        Configuration config = world.store->config();
        config.cancellationMode = mode;
        config.cancelKey = key;
        world.store->setConfig(config);
        auto overlay = world.overlay({});
        return std::pair(overlay->cancelHint(), render(*overlay));
    };
    const auto [byKey, byKeyImage] = hintFor(CancellationMode::key, KeyInput::period());
    EXPECT_EQ(byKey, (WheelOverlay::CancelHint{QStringLiteral("."), QStringLiteral("取消")}));
    const auto [byTab, byTabImage] =
        hintFor(CancellationMode::key, KeyInput{KeyCode::tab, QStringLiteral("Tab")});
    // The key is stored with the label "Tab", yet the hint is expected to show ⇥, so the stored
    // label must not be passed through as it is.
    EXPECT_EQ(byTab, (WheelOverlay::CancelHint{QStringLiteral("⇥"), QStringLiteral("取消")}))
        << "the stored key named as the recorders name it";
    const auto [byOpposite, byOppositeImage] =
        hintFor(CancellationMode::oppositeDirection, KeyInput::period());
    // This mode has no single key to show, so the key part is absent and the text carries the
    // whole hint, even though a cancel key is still stored.
    EXPECT_EQ(byOpposite, (WheelOverlay::CancelHint{std::nullopt, QStringLiteral("反向方向键取消")}));

    // Only the centre differs; its lines move with the height of the hint.
    for (const QImage* other : {&byTabImage, &byOppositeImage}) {
        const QList<QPoint> changed = differingPixels(byKeyImage, *other);
        EXPECT_GT(changed.size(), 20);
        // Counting the changes inside the frame and comparing with the total proves that no pixel
        // outside it changed.
        EXPECT_EQ(countInside(changed, WheelLayout::centerFrame), changed.size());
    }
}

// Checks the symbol twice, by its name on the button and by accent-coloured pixels where the icon
// belongs. A right name with nothing drawn would still fail.
TEST(WheelOverlay, SlotsWithoutAPictureShowTheStoresSymbol) {
    OverlayWorld world;
    Configuration config = world.store->config();
    // Fills a slot that is otherwise empty, so the cases cover a web page, a folder and an
    // application without an icon.
    config.slots[Direction::northWest] = world.iconlessEntry("sheets", QStringLiteral("Sheets"));
    world.store->setConfig(config);
    const struct {
        Direction direction;
        QString symbol;
    } cases[] = {
        {Direction::east, QStringLiteral("globe")},
        {Direction::southWest, QStringLiteral("folder")},
        {Direction::northWest, QStringLiteral("macwindow.on.rectangle")},
    };
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        const EnvironmentScope environment(scheme, true);
        world.setLook(WheelStyle::orbit, false);
        auto overlay = world.overlay({});
        const QImage image = render(*overlay);
        saveRender(image, QStringLiteral("wheel-overlay-symbols-%1").arg(QLatin1String(schemeName(scheme))));
        for (const auto& c : cases) {
            SCOPED_TRACE(c.symbol.toStdString() + " " + schemeName(scheme));
            EXPECT_EQ(overlay->slotButton(c.direction)->symbolName(), c.symbol);
            // iconCenterY is measured from the top of the item, while tileCenter is its middle.
            // Half the item height is taken off first to get to the top edge.
            const QPointF icon(WheelLayout::tileCenter(c.direction).x(),
                               WheelLayout::tileCenter(c.direction).y() - WheelLayout::itemHeight / 2 +
                                   WheelLayout::iconCenterY);
            EXPECT_GT(accentPixels(image, QRectF(icon - QPointF(26, 26), QSizeF(52, 52))), 100);
        }
        EXPECT_EQ(overlay->slotButton(Direction::north)->symbolName(), QString()) << "an icon of its own";
    }
}

TEST(WheelOverlay, ButtonsCarryLabelsValuesAndActions) {
    OverlayWorld world;
    std::optional<Direction> chosen;
    int closed = 0;
    WheelOverlay overlay(
        *world.store, [&](Direction d) { chosen = d; }, [&] { ++closed; });
    // East is selected for the whole test, so it alone is expected to report 已选择.
    overlay.setState({Direction::east, false});

    struct Case {
        Direction direction;
        QString label;
        QString value;
    };
    const Case cases[] = {
        {Direction::east, Direction(Direction::east).title() + QStringLiteral("：") + QStringLiteral("Docs"),
         QStringLiteral("已选择")},
        {Direction::northEast,
         Direction(Direction::northEast).title() + QStringLiteral("：") + QStringLiteral("未设置"),
         QStringLiteral("未选择")},
        {Direction::southEast,
         Direction(Direction::southEast).title() + QStringLiteral("：") +
             QStringLiteral("Terminal <b>bold</b>"),
         QStringLiteral("未选择")},
    };
    for (const Case& c : cases) {
        QAccessibleInterface* accessible =
            QAccessible::queryAccessibleInterface(overlay.slotButton(c.direction));
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->text(QAccessible::Name), c.label);
        EXPECT_EQ(accessible->text(QAccessible::Value), c.value);
        EXPECT_EQ(accessible->role(), QAccessible::Button);
        accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // Each case has a different direction, so a press that did nothing would leave the
        // previous value and fail here.
        EXPECT_EQ(chosen, c.direction);
    }
    QAccessible::queryAccessibleInterface(overlay.centerButton())
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    // Exactly one call also shows that the three slot presses before it did not close the wheel.
    EXPECT_EQ(closed, 1);

    // A renamed slot reaches the label as soon as the store announces it.
    Configuration config = world.store->config();
    config.slots[Direction::east] =
        LaunchItem::website(QStringLiteral("Manual"), QStringLiteral("https://example.com/manual"));
    world.store->setConfig(config);
    // No events are processed after setConfig, so the new name has to arrive within that call.
    EXPECT_EQ(overlay.slotButton(Direction::east)->accessibleName(),
              Direction(Direction::east).title() + QStringLiteral("：") + QStringLiteral("Manual"));
    // The centre follows east although southEast was pressed last: a press only reports the
    // direction and leaves the selection alone.
    EXPECT_EQ(overlay.centerTitle(), QStringLiteral("Manual"));
}

// Compares the first frame after a selection with the settled picture. If they are equal, the
// selection jumped to its end; if they differ, an animation has started. The glass and opaque
// looks are both tried, as each must honour reduced motion.
TEST(WheelOverlay, SelectionAnimatesOnlyWithoutReduceMotion) {
    OverlayWorld world;
    struct Case {
        bool liquidGlass;
        bool reduceMotion;
        bool animates;
    };
    const Case cases[] = {
        {true, false, true}, {true, true, false}, {false, true, false}, {false, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "glass " << c.liquidGlass << " reduce motion " << c.reduceMotion);
        world.setLook(WheelStyle::aperture, c.liquidGlass);
        QImage first;
        {
            const EnvironmentScope environment(ColorScheme::light, c.reduceMotion);
            auto overlay = world.overlay({});
            overlay->setState({Direction::west, false});
            // No event loop runs, so a started animation still shows its first frame.
            first = render(*overlay);
        }
        // The first scope has ended with its block, so the two environments don't overlap. Reduced
        // motion gives the reference picture its final state at once.
        const EnvironmentScope settledEnvironment(ColorScheme::light, true);
        const QImage settled = render(*world.overlay({Direction::west, false}));
        // With animates true the pictures must differ, so the comparison is expected to be false;
        // with animates false they must be identical.
        EXPECT_EQ(first == settled, !c.animates);
    }
}

TEST(WheelOverlay, TheWindowShadowIsASoftShadowAroundTheWheelOnly) {
    OverlayWorld world;
    world.setLook(WheelStyle::compass, false);
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        SCOPED_TRACE(schemeName(scheme));
        const EnvironmentScope environment(scheme, true);
        auto overlay = world.overlay({});
        const QImage plain = render(*overlay);
        overlay->setWindowShadow(true);
        const QImage shadowed = render(*overlay);
        saveRender(shadowed,
                   QStringLiteral("wheel-overlay-window-shadow-%1").arg(QLatin1String(schemeName(scheme))));

        // Below the wheel, where the shadow falls, and not inside it.
        const QPoint below(260, 513);
        EXPECT_GT(qAlpha(shadowed.pixel(below)), qAlpha(plain.pixel(below)) + 15);
        // Every pixel the shadow changed is tested at its centre, hence the added half. The
        // assertion ends the test at the first one inside the wheel, instead of reporting
        // thousands.
        for (const QPoint p : differingPixels(plain, shadowed, 1)) {
            // The compass is round, so the hit test's orientation does not matter here.
            ASSERT_FALSE(
                WheelLayout::containsSurfacePoint(QPointF(p) + QPointF(0.5, 0.5), WheelStyle::compass, 3))
                << p.x() << "," << p.y();
        }
        EXPECT_EQ(qAlpha(shadowed.pixel(2, 2)), 0) << "the panel's corners stay clear";
    }
}

TEST(WheelOverlay, AfterEveryChangeTheLayersAreDrawnAheadAsTheFrameWouldDrawThem) {
    // Stays alive for the whole test, because the overlay lives across all the changes.
    const EnvironmentScope environment(ColorScheme::light);
    OverlayWorld world;
    world.setLook(WheelStyle::magnetic, true);
    auto overlay = world.overlay({Direction::east, false});
    overlay->setWindowShadow(true);
    EXPECT_FALSE(overlay->layersReady()) << "drawn by the zero-time timer, not at once";
    processPendingEvents();
    EXPECT_TRUE(overlay->layersReady()) << "at the start";

    struct Change {
        const char* what;
        std::function<void()> make;
    };
    // The changes build on each other and act on one living overlay: glass is switched off in the
    // second step, so the opacity step has to switch it on again for the opacity to matter.
    const Change changes[] = {
        {"style", [&] { world.setLook(WheelStyle::petal, true); }},
        {"glass", [&] { world.setLook(WheelStyle::petal, false); }},
        {"opacity",
         [&] {
             Configuration config = world.store->config();
             config.glassOpacity = 0.5;
             config.liquidGlassEnabled = true;
             world.store->setConfig(config);
         }},
        {"slots",
         [&] {
             Configuration config = world.store->config();
             config.slots[Direction::south] =
                 LaunchItem{QStringLiteral("Home"), world.world.data.path(), LaunchItem::Kind::folder};
             world.store->setConfig(config);
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.make();
        EXPECT_FALSE(overlay->layersReady());
        processPendingEvents();
        // If the layers were not ready, the next render would draw them itself and the comparison
        // would hold two pictures made the same way, so the test stops.
        ASSERT_TRUE(overlay->layersReady());
        const QImage ahead = render(*overlay);
        // Dropping the layers forces the second render to draw them within the frame. A difference
        // of 0 means drawing ahead changes the timing only, not the picture.
        overlay->clearCachedLayers();
        EXPECT_EQ(largestDifference(ahead, render(*overlay)), 0) << "the same as drawn for the frame";
    }
    {
        SCOPED_TRACE("scheme");
        UiEnvironment::shared().setAppearance(AppearanceMode::dark);
        EXPECT_FALSE(overlay->layersReady());
        processPendingEvents();
        EXPECT_TRUE(overlay->layersReady());
    }

    // On the key path the selection moves; each frame still finds everything drawn.
    for (const std::optional<Direction> selected :
         {std::optional<Direction>(), std::optional<Direction>(Direction::north)}) {
        // No events are processed between the steps, so the layers can only be ready if setState
        // left them in place. The wheel goes from east to no selection and then to north.
        overlay->setState({selected, false});
        EXPECT_TRUE(overlay->layersReady());
        // The picture is not needed. Drawing it lets the next round also notice if a frame had
        // thrown the layers away.
        render(*overlay);
    }
}
