/*
 * Checks how an offset from the centre becomes one of eight directions. resolve takes x to the
 * right and y upwards, and gives nothing inside the dead zone. Raw values run clockwise from north
 * as 0 to north-west as 7, and the remaining tests check the sector edges, the drawing angle and
 * the opposites against that numbering.
 */
#include "wheel/Direction.h"

#include <cmath>
#include <limits>
#include <numbers>

#include <gtest/gtest.h>

using namespace corvelle;

namespace {
std::optional<int> resolvedRaw(double dx, double dy, double deadZone) {
    const std::optional<Direction> direction = Direction::resolve(dx, dy, deadZone);
    return direction ? std::optional<int>(direction->rawValue()) : std::nullopt;
}
} // namespace

TEST(Direction, ResolvesAxesAndDeadZone) {
    struct Case {
        double dx, dy, deadZone;
        std::optional<int> raw;
    };
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    // The dead zone is a circle, and its edge already counts as outside. On the diagonal, 25.45
    // gives a distance of 35.99 and nothing, while 25.46 gives 36.006 and a direction. The -0.0
    // matters because atan2 turns it into minus pi where +0.0 gives plus pi, and both mean south.
    // NaN needs care because comparisons with it are false, so it could slip past a plain distance
    // check.
    const Case cases[] = {
        {0, 36, 36, Direction::north},
        {0, 35.9, 36, std::nullopt},
        {36, 0, 36, Direction::east},
        {-25.45, -25.45, 36, std::nullopt},
        {-25.46, -25.46, 36, Direction::southWest},
        {10, 0, 0, Direction::east},
        {0, -10, 0, Direction::south},
        {-10, 0, 0, Direction::west},
        {10, 10, 0, Direction::northEast},
        {-10, 10, 0, Direction::northWest},
        {-0.0, -10, 0, Direction::south},
        {nan, 10, 0, std::nullopt},
        {10, nan, 0, std::nullopt},
        {10, 10, nan, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(resolvedRaw(c.dx, c.dy, c.deadZone), c.raw) << c.dx << ", " << c.dy << " / " << c.deadZone;
    }
}

TEST(Direction, SectorBoundariesGoToTheDirectionFartherFromNorth) {
    constexpr double radius = 1000;
    constexpr double epsilon = 1e-9;
    // Boundary k lies between the sectors k and k + 1, measured clockwise from straight up.
    for (int k = 0; k < 8; ++k) {
        // Sectors are 45 degrees wide and centred on their direction, so boundary 0 lies at 22.5
        // degrees.
        const double boundary = (k + 0.5) * std::numbers::pi / 4;
        const double before = boundary - epsilon;
        const double after = boundary + epsilon;
        EXPECT_EQ(resolvedRaw(radius * std::sin(before), radius * std::cos(before), 0), k)
            << "boundary " << k;
        // The remainder closes the circle: past boundary 7, at 337.5 degrees, comes north again.
        EXPECT_EQ(resolvedRaw(radius * std::sin(after), radius * std::cos(after), 0), (k + 1) % 8)
            << "boundary " << k;
    }
}

TEST(Direction, DrawingAngleAgreesWithResolve) {
    for (const Direction direction : Direction::allCases()) {
        // The drawing angle has y pointing down; resolve takes y pointing up.
        const double dx = 50 * std::cos(direction.angle());
        const double dy = -50 * std::sin(direction.angle());
        EXPECT_EQ(Direction::resolve(dx, dy, 36), direction) << direction.rawValue();
        EXPECT_EQ(Direction::resolve(-dx, -dy, 36), direction.opposite()) << direction.rawValue();
    }
    // Opposites are four steps apart: 7 + 4 is 11, which wraps round to 3, south-east.
    EXPECT_EQ(Direction(Direction::northWest).opposite(), Direction::southEast);
    EXPECT_EQ(Direction::fromRawValue(7), Direction(Direction::northWest));
    EXPECT_EQ(Direction::fromRawValue(8), std::nullopt);
    EXPECT_EQ(Direction::fromRawValue(-1), std::nullopt);
}
