/*
 * Times the wheel's geometry and its gesture logic without a window or a store. Both benchmarks
 * walk the same ring of precomputed pointer positions, so computing sines and cosines stays
 * outside the timing. One measures the hit test alone for a given style; the other feeds the hit
 * test's answer into a gesture session, whose state carries over from step to step.
 */
#include "wheel/GestureSession.h"
#include "wheel/WheelLayout.h"

#include <QPointF>
#include <QRectF>

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <numbers>

using namespace corvelle;

namespace {

const QRectF panel(1000, 200, 520, 520);

// Pointer positions spread over the panel: hub, regions, icons, gaps and outside the outline.
std::array<QPointF, 64> pointerPath() {
    std::array<QPointF, 64> points;
    for (std::size_t i = 0; i < points.size(); ++i) {
        // The angle advances a sixteenth of a turn per point while the radius cycles through 40,
        // 105, 170 and 235. Point 5, for example, lies at 112.5 degrees and radius 105 from the
        // centre (1260, 460).
        const double angle = 2 * std::numbers::pi * static_cast<double>(i) / 16;
        const double radius = 40.0 + 65.0 * static_cast<double>(i % 4);
        points[i] = panel.center() + radius * QPointF(std::cos(angle), std::sin(angle));
    }
    return points;
}

} // namespace

static void BM_HoveredDirection(benchmark::State& state) {
    // The benchmark argument is an index into allCases(), so the range registered below must stay
    // within that list.
    const WheelStyle style = WheelStyle::allCases()[static_cast<std::size_t>(state.range(0))];
    const std::array<QPointF, 64> points = pointerPath();
    WheelLayout::hoveredDirection(points[0], panel, style); // builds the caches outside the timing
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(WheelLayout::hoveredDirection(points[i++ % points.size()], panel, style));
    }
    state.SetLabel(style.rawValue().toStdString());
}
BENCHMARK(BM_HoveredDirection)->DenseRange(0, 5);

// One tracked step of a shown wheel, with the hit test the controller makes before it.
static void BM_GestureStep(benchmark::State& state) {
    const std::array<QPointF, 64> points = pointerPath();
    GestureSession session;
    const GestureSession::Input hold{.pressed = true, .point = panel.center(), .time = 0, .delay = 0};
    session.update(hold);
    // The press is fed in before the loop, with no delay, so that the timed steps continue a
    // gesture instead of starting one.
    session.update(hold);
    WheelLayout::hoveredDirection(points[0], panel, WheelStyle::compass);
    std::size_t i = 0;
    double time = 0;
    for (auto _ : state) {
        const QPointF point = points[i++ % points.size()];
        time += 1.0 / 60;
        benchmark::DoNotOptimize(session.update(
            {.pressed = true,
             .point = point,
             .time = time,
             .delay = 0.18,
             .deadZone = 36,
             .hoveredDirection = WheelLayout::hoveredDirection(point, panel, WheelStyle::compass),
             .isInCancelRegion = WheelLayout::isInCancelRegion(point, panel, 36)}));
    }
}
BENCHMARK(BM_GestureStep);
