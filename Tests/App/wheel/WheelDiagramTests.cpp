/*
 * Drives a WheelDiagram with synthetic mouse events and accessibility actions, then checks the
 * chosen direction, the stored slots, the hint, the hover state and the painted pixels. Every test
 * works in a fresh DiagramWorld, where the diagram edits a Store and reports the chosen direction
 * through a binding to a plain member. Layout points are scaled from design units to widget points
 * before they go into an event. A drag is played as a press, a move past the threshold, a move to
 * the target and a release, with a spy on configChanged counting the writes.
 */
#include "DesktopFixture.h"
#include "QtPrinters.h"
#include "kit/Binding.h"
#include "kit/KitTestSupport.h"
#include "store/Store.h"
#include "store/StoreWorld.h"
#include "wheel/WheelButton.h"
#include "wheel/WheelDiagram.h"
#include "wheel/WheelLayout.h"
#include "wheel/WheelRenderSupport.h"

#include <QAccessible>
#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

using namespace corvelle;
using namespace corvelle::test;

namespace {

constexpr double scale = WheelDiagram::scale;

// A design-square point (y down) in the diagram.
QPointF inDiagram(QPointF design) {
    // Multiplying alone is enough because both squares share their origin at the top left. Offsets
    // that tests add afterwards, such as QPointF(0, 24), are therefore in widget points and are
    // not scaled.
    return design * scale;
}

QPointF tileCenter(Direction d) {
    return inDiagram(WheelLayout::tileCenter(d));
}

// On the rim of a direction's region, past its button.
QPointF nearRim(Direction d, double turn) {
    // The radius 232 is in design units. The turn is added to the direction's own angle, so 0.3
    // and -0.3 land on opposite sides of its button.
    return inDiagram(WheelLayout::point(232, d.angle() + turn));
}

// A store whose slots hold two applications, a web page and empty slots, and a diagram editing them.
struct DiagramWorld {
    // Declared first, so the environment is in place before the store and the diagram are built
    // and is left after both are gone.
    const EnvironmentScope environment{ColorScheme::light, true};
    StoreWorld world;
    std::unique_ptr<Store> store = world.makeStore();
    // The diagram's binding refers to this member, so it is declared before the diagram and
    // outlives it. A test that assigns it directly calls refresh() afterwards, so that the diagram
    // takes up the new value.
    Direction edited = Direction::north;
    std::unique_ptr<WheelDiagram> diagram;

    DiagramWorld() {
        Configuration config = store->config();
        config.wheelStyle = WheelStyle::compass;
        // Replaces whatever slots the store started with by slotCount empty ones. This clears
        // leftovers and gives the vector its full length before it is indexed by direction.
        config.slots = std::vector<std::optional<LaunchItem>>(Configuration::slotCount);
        config.slots[Direction::north] = entry("notes", QStringLiteral("笔记"), QColor(240, 190, 40));
        config.slots[Direction::east] =
            LaunchItem::website(QStringLiteral("Docs"), QStringLiteral("https://example.com/docs"));
        config.slots[Direction::south] = entry("files", QStringLiteral("Files"), QColor(40, 110, 220));
        // Stored before the diagram exists, so its first state already shows north, east and south
        // set and the other slots empty.
        store->setConfig(config);
        diagram = std::make_unique<WheelDiagram>(*store, Binding<Direction>::to(edited));
    }

    // Writes a desktop entry with its own icon and returns an item pointing at it. The item
    // carries just the id and the path; the display name is in the entry file alone, so a test
    // that sees 笔记 knows the file was read.
    LaunchItem entry(const char* id, const QString& name, const QColor& color) {
        const QString path = DesktopFixture::addEntry(
            world.desktop.systemApplications(),
            QStringLiteral("org.example.%1.desktop").arg(QLatin1String(id)),
            QStringLiteral("Name=%1\nExec=true\nIcon=%2").arg(name, world.desktop.addIcon(id, color)));
        return {QLatin1String(id), path, LaunchItem::Kind::application};
    }

    std::optional<LaunchItem> slot(Direction d) const { return store->config().slots[d]; }

    void mouse(QEvent::Type type, QPointF at, Qt::MouseButtons held) {
        // Qt reports no causing button for a move; the buttons held down are passed separately.
        // That state is what tells a dragging move from a hovering one, and for a release it no
        // longer includes the left button.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, diagram->mapToGlobal(at), button, held, Qt::NoModifier);
        // Sent straight to the diagram, even when a slot button lies under the point. sendEvent
        // returns after the event is handled, so a test can check the result on the next line.
        QApplication::sendEvent(diagram.get(), &event);
    }
    void press(QPointF at) { mouse(QEvent::MouseButtonPress, at, Qt::LeftButton); }
    void moveTo(QPointF at) { mouse(QEvent::MouseMove, at, Qt::LeftButton); }
    void release(QPointF at) { mouse(QEvent::MouseButtonRelease, at, Qt::NoButton); }
    void hover(QPointF at) { mouse(QEvent::MouseMove, at, Qt::NoButton); }
    void tap(QPointF at) {
        press(at);
        release(at);
    }

    QImage render() {
        QImage image = transparentImage(diagram->size());
        // DrawChildren without DrawWindowBackground keeps the window background out of the
        // picture. Pixels that neither the diagram nor its children paint stay transparent.
        diagram->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    }

    // The interface belongs to Qt's accessibility cache, so callers must not delete it.
    QAccessibleActionInterface* actions(Direction d) const {
        return QAccessible::queryAccessibleInterface(diagram->slotButton(d))->actionInterface();
    }
};

// Tests the buttons' bounding rectangles in the coordinates of their parent, so the point must be
// in diagram coordinates.
bool onAnyButton(const WheelDiagram& diagram, QPointF point) {
    for (const Direction d : Direction::allCases()) {
        if (QRectF(diagram.slotButton(d)->geometry()).contains(point)) {
            return true;
        }
    }
    return false;
}

} // namespace

// Taps one point per case. Where a choice is expected the start differs from the target, so the
// tap must change it; the hub and the outside start from west, so any change, even back to the
// initial north, is noticed.
TEST(WheelDiagram, ClickOnANameOrARegionChoosesTheDirection) {
    struct Case {
        const char* what;
        QPointF at;
        bool offButtons;
        Direction from;
        Direction expected;
    };
    const QPointF center = inDiagram(WheelLayout::center());
    const Case cases[] = {
        {"the name of a set slot", tileCenter(Direction::east) + QPointF(0, 24), false, Direction::north,
         Direction::east},
        {"the tile of an empty slot", tileCenter(Direction::northEast), false, Direction::north,
         Direction::northEast},
        {"a region beyond its button", nearRim(Direction::southWest, 0.3), true, Direction::north,
         Direction::southWest},
        {"a region on the other side of it", nearRim(Direction::west, -0.3), true, Direction::north,
         Direction::west},
        {"the hub", center + QPointF(10, 10), true, Direction::west, Direction::west},
        {"outside the outline", QPointF(6, 6), true, Direction::west, Direction::west},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DiagramWorld world;
        // Checks the case itself first: a change in layout that moved a rim point onto a button
        // would otherwise leave the region's own hit test untried. ASSERT ends the test here, as
        // the tap would prove nothing.
        ASSERT_EQ(onAnyButton(*world.diagram, c.at), !c.offButtons);
        world.edited = c.from;
        world.diagram->refresh();
        world.tap(c.at);
        EXPECT_EQ(world.edited, c.expected);
        EXPECT_EQ(world.diagram->drag(), std::nullopt);
    }
}

TEST(WheelDiagram, AMoveShorterThanFivePointsIsAClick) {
    DiagramWorld world;
    const QPointF start = tileCenter(Direction::south);
    QSignalSpy writes(world.store.get(), &Store::configChanged);
    world.press(start);
    // The straight distance is the root of 9 + 8.41, about 4.17, which is under five, while the
    // sum of both parts is 5.9. A threshold measured as that sum would start a drag and fail here.
    world.moveTo(start + QPointF(3, 2.9));
    EXPECT_EQ(world.diagram->drag(), std::nullopt);
    world.release(start + QPointF(3, 2.9));
    EXPECT_EQ(world.edited, Direction::south);
    // Choosing a direction goes through the binding and leaves the configuration alone.
    EXPECT_EQ(writes.count(), 0);
}

TEST(WheelDiagram, DragMovesOrSwapsAndStoresOnceDropped) {
    struct Case {
        const char* what;
        Direction destination;
        QString hint;
    };
    const Case cases[] = {
        {"onto an empty slot", Direction::northEast, QStringLiteral("松开移动")},
        {"onto a set slot", Direction::east, QStringLiteral("松开互换")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DiagramWorld world;
        const std::optional<LaunchItem> dragged = world.slot(Direction::north);
        // Null for the empty northEast slot. The same checks after the drop thus cover both cases:
        // north ends up empty after a move and holds the web page after a swap.
        const std::optional<LaunchItem> replaced = world.slot(c.destination);
        // Without this guard two empty slots would compare equal after the drop and the test could
        // pass without moving anything.
        ASSERT_TRUE(dragged);
        EXPECT_EQ(world.diagram->hint(), QStringLiteral("点击编辑\n拖动换位"));
        QSignalSpy writes(world.store.get(), &Store::configChanged);

        const QPointF start = tileCenter(Direction::north);
        world.press(start);
        // Six points down passes the five-point threshold and begins the drag; the next move
        // carries it to the destination.
        world.moveTo(start + QPointF(0, 6));
        world.moveTo(tileCenter(c.destination));
        const QPointF moved = tileCenter(c.destination) - start;
        // The translation is measured from the press, so it includes the first six points. The
        // extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ(world.diagram->drag(), (WheelDiagram::SlotDrag{Direction::north, c.destination, moved}));
        EXPECT_EQ(world.diagram->hint(), c.hint);
        // The dragged entry follows the pointer; the destination's stands in the source's place.
        EXPECT_EQ(world.diagram->offset(Direction::north),
                  WheelLayout::itemOffset(Direction::north) * scale + moved);
        const QPointF standIn = world.diagram->offset(c.destination);
        const QPointF sourcePlace = WheelLayout::itemOffset(Direction::north) * scale;
        EXPECT_NEAR(standIn.x(), sourcePlace.x(), 1e-9);
        EXPECT_NEAR(standIn.y(), sourcePlace.y(), 1e-9);
        saveRender(world.render(), QStringLiteral("wheel-diagram-drag-to-%1").arg(c.destination.rawValue()));
        EXPECT_EQ(writes.count(), 0);

        world.release(tileCenter(c.destination));
        // Exactly one write: a swap changes two slots in a single configuration, so observers
        // never see the entry in both places or in neither.
        EXPECT_EQ(writes.count(), 1);
        EXPECT_EQ(world.slot(c.destination), dragged);
        EXPECT_EQ(world.slot(Direction::north), replaced);
        // The selection follows the dragged entry to its new slot.
        EXPECT_EQ(world.edited, c.destination);
        EXPECT_EQ(world.diagram->drag(), std::nullopt);
        EXPECT_EQ(world.diagram->hint(), QStringLiteral("点击编辑\n拖动换位"));
    }
}

TEST(WheelDiagram, DropsOnTheSourceTheHubOrOutsideChangeNothing) {
    struct Case {
        const char* what;
        QPointF start;
        QPointF end;
        QString hintWhileDragging;
    };
    const QPointF north = tileCenter(Direction::north);
    // The last case begins on an empty slot, where no drag starts, so the resting hint stays. Its
    // release over east must not choose that direction either.
    const Case cases[] = {
        {"back on the source", north, north + QPointF(2, 1), QStringLiteral("松开取消")},
        {"on the hub", north, inDiagram(WheelLayout::center()), QStringLiteral("松开取消")},
        {"outside the wheel", north, QPointF(4, 4), QStringLiteral("松开取消")},
        {"from an empty slot", tileCenter(Direction::northEast), tileCenter(Direction::east),
         QStringLiteral("点击编辑\n拖动换位")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DiagramWorld world;
        // West is neither a start nor an end in these cases, so a release mistaken for a click
        // would show up as a changed selection.
        world.edited = Direction::west;
        world.diagram->refresh();
        const Configuration before = world.store->config();
        QSignalSpy writes(world.store.get(), &Store::configChanged);
        world.press(c.start);
        // About 28 points away, so the drag has surely begun. The first case then returns to
        // within 2.3 points of its start and must still count as a cancelled drag, not as a click.
        world.moveTo(c.start + QPointF(20, 20));
        world.moveTo(c.end);
        EXPECT_EQ(world.diagram->hint(), c.hintWhileDragging);
        world.release(c.end);
        EXPECT_EQ(writes.count(), 0);
        EXPECT_EQ(world.store->config(), before);
        EXPECT_EQ(world.edited, Direction::west);
        EXPECT_EQ(world.diagram->hint(), QStringLiteral("点击编辑\n拖动换位"));
    }
}

TEST(WheelDiagram, AccessibilityActionsMoveAndSwap) {
    DiagramWorld world;
    const auto name = [](Direction d) {
        // The outer QString forces the joined text into a string of its own. With Qt's string
        // builder enabled, the lambda would otherwise return an expression that refers to
        // destroyed temporaries.
        return QString(QStringLiteral("编辑") + d.title() + QStringLiteral("方："));
    };
    QAccessibleInterface* north =
        QAccessible::queryAccessibleInterface(world.diagram->slotButton(Direction::north));
    EXPECT_EQ(north->text(QAccessible::Name), name(Direction::north) + QStringLiteral("笔记"));
    EXPECT_EQ(north->text(QAccessible::Value), QStringLiteral("已选择"));
    QAccessibleInterface* empty =
        QAccessible::queryAccessibleInterface(world.diagram->slotButton(Direction::northEast));
    EXPECT_EQ(empty->text(QAccessible::Name), name(Direction::northEast) + QStringLiteral("未设置"));
    EXPECT_EQ(empty->text(QAccessible::Value), QStringLiteral("未选择"));
    // An empty slot can only be pressed.
    EXPECT_EQ(empty->actionInterface()->actionNames(),
              QStringList{QAccessibleActionInterface::pressAction()});

    // The press action comes first, then one action per other direction in allCases() order. East
    // and south are set and offer a swap (互换); the empty ones offer a move (移到).
    QStringList expected{QAccessibleActionInterface::pressAction()};
    for (const Direction t : Direction::allCases()) {
        if (t == Direction::north) {
            continue;
        }
        const bool set = t == Direction::east || t == Direction::south;
        expected.append(set ? QStringLiteral("与") + t.title() + QStringLiteral("方互换")
                            : QStringLiteral("移到") + t.title() + QStringLiteral("方"));
    }
    EXPECT_EQ(world.actions(Direction::north)->actionNames(), expected);

    const std::optional<LaunchItem> notes = world.slot(Direction::north);
    const std::optional<LaunchItem> docs = world.slot(Direction::east);
    QSignalSpy writes(world.store.get(), &Store::configChanged);
    // Actions are looked up by their displayed name, so the text must match the list checked above
    // exactly.
    world.actions(Direction::north)
        ->doAction(QStringLiteral("移到") + Direction(Direction::west).title() + QStringLiteral("方"));
    EXPECT_EQ(writes.count(), 1);
    EXPECT_EQ(world.slot(Direction::west), notes);
    EXPECT_EQ(world.slot(Direction::north), std::nullopt);
    EXPECT_EQ(world.edited, Direction::west);

    // Starts from west because the previous action left the notes there. The swap then brings the
    // web page to west.
    world.actions(Direction::west)
        ->doAction(QStringLiteral("与") + Direction(Direction::east).title() + QStringLiteral("方互换"));
    EXPECT_EQ(writes.count(), 2);
    EXPECT_EQ(world.slot(Direction::east), notes);
    EXPECT_EQ(world.slot(Direction::west), docs);
    EXPECT_EQ(world.edited, Direction::east);

    // Pressing chooses the direction.
    world.actions(Direction::south)->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(world.edited, Direction::south);
}

TEST(WheelDiagram, HoveringAnEmptySlotOffersToAddAnEntry) {
    DiagramWorld world;
    const QImage resting = world.render();
    saveRender(resting, QStringLiteral("wheel-diagram-resting"));
    world.hover(tileCenter(Direction::northWest));
    EXPECT_EQ(world.diagram->hoveredDirection(), Direction::northWest);
    const QImage hovered = world.render();
    saveRender(hovered, QStringLiteral("wheel-diagram-hovered"));
    // The difference between the two pictures must be more than 20 pixels, so the offer is
    // visible, and must lie wholly within the hovered slot's button.
    const QList<QPoint> changed = differingPixels(resting, hovered);
    const QRectF button = world.diagram->slotButton(Direction::northWest)->geometry();
    EXPECT_GT(changed.size(), 20);
    for (const QPoint p : changed) {
        ASSERT_TRUE(button.contains(p)) << p.x() << "," << p.y();
    }
    world.hover(inDiagram(WheelLayout::center()));
    EXPECT_EQ(world.diagram->hoveredDirection(), std::nullopt);
    // An exact match: leaving the slot must not leave a trace of the hover behind.
    EXPECT_EQ(world.render(), resting);
}

TEST(WheelDiagram, NeverShowsGlass) {
    DiagramWorld world;
    const QImage opaque = world.render();
    Configuration config = world.store->config();
    // Flipped rather than set, so the setting really changes whatever its default is.
    config.liquidGlassEnabled = !config.liquidGlassEnabled;
    config.glassOpacity = 0.3;
    world.store->setConfig(config);
    EXPECT_EQ(world.render(), opaque);
    // Equal pictures alone could both be translucent. Full alpha at the centre, with no window
    // background drawn, shows that the diagram paints it opaque itself.
    EXPECT_EQ(qAlpha(opaque.pixel(inDiagram(WheelLayout::center()).toPoint())), 255);
}

TEST(WheelDiagram, AfterADragOnlyTheSlotUnderThePointerIsHovered) {
    DiagramWorld world;
    const QPointF start = tileCenter(Direction::north);
    world.hover(start);
    ASSERT_EQ(world.diagram->hoveredDirection(), Direction::north);
    world.press(start);
    world.moveTo(start + QPointF(0, 6));
    world.moveTo(tileCenter(Direction::northEast));
    EXPECT_EQ(world.diagram->hoveredDirection(), std::nullopt) << "nothing is hovered while dragging";
    world.release(tileCenter(Direction::northEast));
    // No move follows the release, so the diagram has to work out the hovered slot from the
    // release point itself.
    EXPECT_EQ(world.diagram->hoveredDirection(), Direction::northEast);
    saveRender(world.render(), QStringLiteral("wheel-diagram-after-drag"));

    // Dropped where no slot is: none stays hovered.
    world.press(tileCenter(Direction::northEast));
    // This second drag relies on the first: northEast holds the notes only since that drop, and an
    // empty slot would not start a drag.
    world.moveTo(tileCenter(Direction::northEast) + QPointF(0, 6));
    world.moveTo(inDiagram(WheelLayout::center()));
    world.release(inDiagram(WheelLayout::center()));
    EXPECT_EQ(world.diagram->hoveredDirection(), std::nullopt);
}

TEST(WheelDiagram, SlotsWithoutAPictureShowTheStoresSymbol) {
    DiagramWorld world;
    Configuration config = world.store->config();
    // A folder item names no picture, and the Sheets entry below has no Icon line. East already
    // holds the web page from the constructor.
    config.slots[Direction::west] =
        LaunchItem{QStringLiteral("Downloads"), world.world.data.path(), LaunchItem::Kind::folder};
    const QString iconless = DesktopFixture::addEntry(world.world.desktop.systemApplications(),
                                                      QStringLiteral("org.example.sheets.desktop"),
                                                      QStringLiteral("Name=Sheets\nExec=true"));
    config.slots[Direction::southEast] =
        LaunchItem{QStringLiteral("sheets"), iconless, LaunchItem::Kind::application};
    world.store->setConfig(config);
    const struct {
        Direction direction;
        QString symbol;
    } cases[] = {
        {Direction::east, QStringLiteral("globe")},
        {Direction::west, QStringLiteral("folder")},
        {Direction::southEast, QStringLiteral("macwindow.on.rectangle")},
    };
    const QImage image = world.render();
    saveRender(image, QStringLiteral("wheel-diagram-symbols"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.symbol.toStdString());
        EXPECT_EQ(world.diagram->slotButton(c.direction)->symbolName(), c.symbol);
        // The icon square sits above the name, about 10 points above the tile's centre.
        const QRectF square(tileCenter(c.direction) - QPointF(21, 31), QSizeF(42, 42));
        EXPECT_GT(accentPixels(image, square), 40);
    }
}
