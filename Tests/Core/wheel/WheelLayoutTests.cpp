/*
 * Pins the wheel's geometry to worked numbers: where the panel sits on a screen, where tiles lie
 * in a 520 by 520 design square, and which direction a screen point hits in each style. Screen
 * points are built around a shared panel rectangle by the two helpers, then passed to the hit test
 * together with that rectangle. One test feeds the hit test's empty answers into a gesture session
 * to show that the session still picks a direction by angle. The remaining tests cover outline
 * containment, path identity and the cancel radius.
 */
#include "wheel/GestureSession.h"
#include "wheel/PanelPlacement.h"
#include "wheel/WheelLayout.h"

#include <QPointF>
#include <QRectF>

#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

using namespace corvelle;

namespace {

// Compares the four components separately, so a failure shows which one moved. The tolerance
// absorbs floating-point rounding, and the label tells table rows apart.
void expectRect(const QRectF& actual, const QRectF& expected, const char* what) {
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9) << what;
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9) << what;
    EXPECT_NEAR(actual.width(), expected.width(), 1e-9) << what;
    EXPECT_NEAR(actual.height(), expected.height(), 1e-9) << what;
}

// A panel away from the screen origin, so the hit test has to map through the panel's centre.
const QRectF panel(1000, 200, 520, 520);

// A screen point at a radius and a compass bearing (degrees clockwise from straight up) around the panel's
// centre, y growing upwards.
QPointF polar(double radius, double bearing) {
    const double a = bearing * std::numbers::pi / 180;
    // Sine drives x and cosine drives y, which puts bearing 0 at north and 90 at east. With the
    // centre at (1260, 460), polar(78, 90) is (1338, 460).
    return panel.center() + radius * QPointF(std::sin(a), std::cos(a));
}

// A point in the design square (y up) moved onto the panel.
QPointF onPanel(QPointF square) {
    // The panel is as large as the design square, so moving the centre is enough and no scaling is
    // needed. The square's (455, 299) is 195 right of and 39 above its centre, which gives (1455,
    // 499).
    return panel.center() + (square - QPointF(260, 260));
}

} // namespace

// The expected frames follow from centring the panel on the point and then keeping a margin of 12
// to the screen's edges. Near the right edge x is 1440 - 12 - 520 = 908. A 500 high screen leaves
// 500 - 24 = 476 of height, while the width stays 520. A 20 wide screen has no room between its
// margins, so the width stops at 0 instead of going negative and x is 20 - 12 = 8.
TEST(PanelPlacement, KeepsThePanelInsideTheVisibleFrame) {
    struct Case {
        const char* what;
        QPointF center;
        QRectF screen;
        QRectF expected;
    };
    const QRectF screen(0, 0, 1440, 900);
    const Case cases[] = {
        {"room on every side", {720, 450}, screen, {460, 190, 520, 520}},
        {"near the left edge the panel moves right", {100, 450}, screen, {12, 190, 520, 520}},
        {"near the right edge", {1400, 450}, screen, {908, 190, 520, 520}},
        {"near the top", {720, 880}, screen, {460, 368, 520, 520}},
        {"near the bottom", {720, 20}, screen, {460, 12, 520, 520}},
        {"a low frame shrinks the height only", {720, 250}, {0, 0, 1440, 500}, {460, 12, 520, 476}},
        {"a frame narrower than both margins", {10, 450}, {0, 0, 20, 900}, {8, 190, 0, 520}},
        {"a second screen beside and below the first",
         {1500, 0},
         {1440, -200, 1920, 1080},
         {1452, -188, 520, 520}},
    };
    for (const Case& c : cases) {
        expectRect(PanelPlacement::frame(c.center, WheelLayout::size, c.screen, WheelLayout::surfaceInset),
                   c.expected, c.what);
    }
}

// Tile centres lie 170 from the square's centre (260, 260), so north is at (260, 430) and its 104
// wide item starts at 430 - 52 = 378. The icon's centre is 14 above the tile's centre in each
// direction checked, not further out along the spoke: east's icon frame is centred on (430, 274).
TEST(WheelLayout, FramesOfATile) {
    expectRect(WheelLayout::itemFrame(Direction::north), {208, 378, 104, 104}, "north item");
    expectRect(WheelLayout::iconFrame(Direction::north), {233, 417, 54, 54}, "north icon");
    expectRect(WheelLayout::labelFrame(Direction::north), {216, 390, 88, 18}, "north label");
    expectRect(WheelLayout::itemFrame(Direction::south), {208, 38, 104, 104}, "south item");
    expectRect(WheelLayout::iconFrame(Direction::east), {403, 247, 54, 54}, "east icon");
    const QPointF east = WheelLayout::tileCenter(Direction::east);
    EXPECT_NEAR(east.x(), 430, 1e-9);
    EXPECT_NEAR(east.y(), 260, 1e-9);
    // Unlike the frames, this centre is measured downwards from the top: the north icon frame is
    // centred at y 444, and 520 - 444 = 76.
    const QPointF northIcon = WheelLayout::iconCenter(Direction::north);
    EXPECT_NEAR(northIcon.y(), 76, 1e-9);
    const QPointF westOffset = WheelLayout::itemOffset(Direction::west);
    EXPECT_NEAR(westOffset.x(), -170, 1e-9);
    EXPECT_NEAR(westOffset.y(), 0, 1e-9);
}

TEST(WheelLayout, HoveredDirectionForEveryStyle) {
    struct Case {
        const char* what;
        QPointF point;
        std::optional<Direction> expected;
    };
    // What every style agrees on.
    const std::vector<Case> common = {
        {"east icon", onPanel({455, 299}), Direction::east},
        {"south label", onPanel({300, 52}), Direction::south},
        {"north region below its label", polar(124, 0), Direction::north},
        {"panel centre", panel.center(), std::nullopt},
        {"hub rim", polar(78, 90), std::nullopt},
        {"off the wheel", polar(300, 45), std::nullopt},
    };
    struct StyleCases {
        WheelStyle style;
        std::vector<Case> cases;
    };
    // Points are chosen close to the edges where styles differ. Compass sectors meet 22.5 degrees
    // either side of a direction, so bearing 25 is north-east and -20 is north. An orbit tile
    // spans radii 118 to 222 along its spoke, so 100 and 240 both miss. An octagon reaches further
    // towards its corners than at the middle of a side: radius 252 at bearing 15 is only 252 * cos
    // 15 = 243.4 out towards the north side and hits, while 250 straight up misses.
    const StyleCases styles[] = {
        {WheelStyle::compass,
         {{"just outside the hub", polar(78.5, 0), Direction::north},
          {"sector", polar(90, 25), Direction::northEast},
          {"sector", polar(90, -20), Direction::north},
          {"beyond the circle", polar(250, 0), std::nullopt}}},
        // The blades' inner ends turn clockwise, so near the hub a blade covers part of its clockwise
        // neighbour.
        {WheelStyle::aperture,
         {{"north blade near the hub", polar(90, 25), Direction::north},
          {"north-west blade near the hub", polar(90, -20), Direction::northWest},
          {"beyond the circle", polar(250, 0), std::nullopt}}},
        {WheelStyle::petal,
         {{"petal tip", polar(240, 0), Direction::north},
          {"beside the valley", polar(240, 20), std::nullopt},
          {"inside the valley", polar(219, 20), Direction::north},
          {"beyond the valley's floor", polar(225, 22.5), std::nullopt}}},
        {WheelStyle::orbit,
         {{"between hub and tile", polar(100, 0), std::nullopt},
          {"between two tiles", polar(170, 22.5), std::nullopt},
          {"beyond the tile", polar(240, 0), std::nullopt}}},
        {WheelStyle::paper,
         {{"octagon beyond the circle", polar(252, 15), Direction::north},
          {"beyond the octagon's side", polar(250, 0), std::nullopt}}},
        {WheelStyle::magnetic,
         {{"module", polar(100, 0), Direction::north},
          {"gap between two modules", polar(150, 22.6), std::nullopt},
          {"octagon beyond the circle", polar(252, 15), Direction::north}}},
    };
    for (const StyleCases& style : styles) {
        // A fresh copy for each style keeps one style's extra cases from being checked against the
        // next.
        std::vector<Case> cases = common;
        cases.insert(cases.end(), style.cases.begin(), style.cases.end());
        for (const Case& c : cases) {
            EXPECT_EQ(WheelLayout::hoveredDirection(c.point, panel, style.style), c.expected)
                << style.style.rawValue().toStdString() << ": " << c.what;
        }
    }
}

TEST(WheelLayout, HoveredDirectionUsesOnlyThePanelCentre) {
    // Half of this panel's width is 65, so a point 124 from the centre is outside the rectangle
    // and must still hit north.
    const QRectF small(panel.center().x() - 65, panel.center().y() - 65, 130, 130);
    EXPECT_EQ(WheelLayout::hoveredDirection(polar(124, 0), small, WheelStyle::compass), Direction::north);
    // Moving the panel up by 124 puts its centre exactly on the point, which then falls within the
    // hub.
    EXPECT_EQ(WheelLayout::hoveredDirection(polar(124, 0), panel.translated(0, 124), WheelStyle::compass),
              std::nullopt);
}

TEST(WheelLayout, WhereNothingIsHoveredTheAngleFromTheOriginDecides) {
    struct Case {
        WheelStyle style;
        QPointF point;
        Direction expected;
    };
    // Each point lies in a place its style leaves empty, at a radius well past the dead zone of
    // 36. Two sit just beside a sector boundary: 22.6 is past 22.5 and gives north-east, while
    // 202.4 is short of 202.5 and gives south.
    const Case cases[] = {
        {WheelStyle::compass, polar(250, 10), Direction::north},
        {WheelStyle::petal, polar(240, 20), Direction::north},
        {WheelStyle::orbit, polar(100, 30), Direction::northEast},
        {WheelStyle::orbit, polar(170, 22.6), Direction::northEast},
        {WheelStyle::magnetic, polar(150, 202.4), Direction::south},
        {WheelStyle::paper, polar(250, 0), Direction::north},
    };
    for (const Case& c : cases) {
        const std::optional<Direction> hovered = WheelLayout::hoveredDirection(c.point, panel, c.style);
        EXPECT_EQ(hovered, std::nullopt) << c.style.rawValue().toStdString();
        GestureSession session;
        // The press is held at the panel's centre, the point the bearings are measured from, and
        // is fed in twice before the pointer moves. The third update is the one whose action is
        // checked.
        const GestureSession::Input hold{.pressed = true, .point = panel.center(), .time = 1, .delay = 0};
        session.update(hold);
        session.update(hold);
        const GestureSession::Action action =
            session.update({.pressed = true,
                            .point = c.point,
                            .time = 1,
                            .deadZone = 36,
                            .hoveredDirection = hovered,
                            .isInCancelRegion = WheelLayout::isInCancelRegion(c.point, panel, 36)});
        EXPECT_EQ(action, GestureSession::Action(GestureSession::Action::update, c.expected))
            << c.style.rawValue().toStdString();
    }
}

TEST(WheelLayout, SurfaceContainment) {
    const QPointF centre(260, 260);
    for (const WheelStyle style : WheelStyle::allCases()) {
        // The magnetic style is the only one whose surface is open at the centre.
        EXPECT_EQ(WheelLayout::containsSurfacePoint(centre, style, 0), style != WheelStyle::magnetic)
            << style.rawValue().toStdString();
        // The outlines reach at most 248 from the centre towards a side, so an inset of 248 leaves
        // nothing, and a larger one must not turn the shape inside out.
        EXPECT_FALSE(WheelLayout::containsSurfacePoint(centre, style, 248)) << style.rawValue().toStdString();
        EXPECT_FALSE(WheelLayout::containsSurfacePoint(centre, style, 300)) << style.rawValue().toStdString();
    }
    // An inset shrinks the outline about the centre.
    const QPointF nearRim(260, 500);
    // This point is 240 from the centre: inside the full radius of 248, but outside the 238 left
    // by an inset of 10. With an inset of 100 the radius is 148, which keeps a point at 140 and
    // drops one at 160.
    EXPECT_TRUE(WheelLayout::containsSurfacePoint(nearRim, WheelStyle::compass, 0));
    EXPECT_FALSE(WheelLayout::containsSurfacePoint(nearRim, WheelStyle::compass, 10));
    EXPECT_TRUE(WheelLayout::containsSurfacePoint({260, 400}, WheelStyle::compass, 100));
    EXPECT_FALSE(WheelLayout::containsSurfacePoint({260, 420}, WheelStyle::compass, 100));
}

TEST(WheelLayout, PathsAreBuiltOnceWithTheirFillRules) {
    for (const WheelStyle style : WheelStyle::allCases()) {
        const QPainterPath& outline = WheelLayout::surfacePath(style);
        // Equal addresses show that repeated calls return the same stored path, not an equal copy.
        EXPECT_EQ(&outline, &WheelLayout::surfacePath(style));
        EXPECT_EQ(outline.fillRule(), Qt::OddEvenFill);
        for (const Direction direction : Direction::allCases()) {
            const QPainterPath& region = WheelLayout::regionPath(direction, style);
            EXPECT_EQ(&region, &WheelLayout::regionPath(direction, style));
            EXPECT_EQ(region.fillRule(), Qt::WindingFill);
            // Each region lies around its own tile centre.
            EXPECT_TRUE(region.contains(WheelLayout::tileCenter(direction)))
                << style.rawValue().toStdString() << " " << direction.rawValue();
        }
    }
    // Eight open leading edges, each from the hub to the rim.
    const QPainterPath& dividers = WheelLayout::apertureDividers();
    EXPECT_EQ(&dividers, &WheelLayout::apertureDividers());
    int starts = 0;
    for (int i = 0; i < dividers.elementCount(); ++i) {
        // A move-to element begins a new subpath, so counting them counts the separate edges.
        if (dividers.elementAt(i).isMoveTo()) {
            const QPointF start = dividers.elementAt(i);
            EXPECT_NEAR(std::hypot(start.x() - 260, start.y() - 260), WheelLayout::hubRadius, 1e-9);
            ++starts;
        }
    }
    EXPECT_EQ(starts, 8);
    // The last element closes off the final edge at the rim: half the square, 260, less the margin
    // of 12.
    const QPointF end = dividers.elementAt(dividers.elementCount() - 1);
    EXPECT_NEAR(std::hypot(end.x() - 260, end.y() - 260), 248, 1e-9);
}

TEST(WheelLayout, CancelRegionIsStrict) {
    struct Case {
        double radius;
        bool inside;
    };
    const Case cases[] = {{0, true}, {35.9, true}, {36, false}, {36.1, false}};
    for (const Case& c : cases) {
        // Bearing 90 keeps the offset on the x axis, so radius 36 is not blurred by rounding and
        // truly tests the boundary, which counts as outside.
        EXPECT_EQ(WheelLayout::isInCancelRegion(polar(c.radius, 90), panel, 36), c.inside) << c.radius;
    }
}
