#include "BenchmarkApplication.h"
#include "Platform.h"
#include "Simulated/SimulatedHotKeyCenter.h"
#include "Simulated/SimulatedWorkspace.h"
#include "hyperkey/HyperKeyController.h"
#include "keys/EventFlags.h"
#include "keys/KeyCode.h"
#include "store/Store.h"
#include "wheel/WheelController.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>

using namespace corvelle;

namespace {

const QPointF origin(700, 450);

// The chord held and the pointer circling inside the east slot, read from memory, so that the figures are
// the controller's own and not a file's or a server's.
class HeldChord final : public InputState {
public:
    std::uint64_t modifierFlags() override {
        return held ? EventFlags::control | EventFlags::option | EventFlags::command : 0;
    }
    bool isKeyDown(std::uint16_t code) override { return held && code == KeyCode::space; }
    std::uint32_t pressedMouseButtons() override { return 0; }
    QPointF pointerLocation() override {
        const double angle = static_cast<double>(++reads % 64) / 64 * 2 * M_PI;
        return steering ? origin + QPointF(120 + 10 * std::cos(angle), 10 * std::sin(angle)) : origin;
    }

    bool held = false;
    bool steering = false;
    std::uint64_t reads = 0;
};

// One tick of the 60 Hz timer while a gesture is tracked: the key state, the pointer, the hit test of the
// shown wheel, the gesture step and the selection.
void BM_WheelControllerTrackedTick(benchmark::State& state) {
    benchmarks::ensureApplication();
    const QTemporaryDir data;
    Platform platform = Platform::linuxDesktop();
    platform.workspace = std::make_shared<SimulatedWorkspace>();
    HyperKeyController::Services hyperKeyServices(platform);
    hyperKeyServices.leaseDirectory = data.filePath(QStringLiteral("HyperKey"));
    StoreCollaborators collaborators;
    collaborators.fileURL = data.filePath(Store::settingsFileName());
    collaborators.seed = [] { return ApplicationSeed{}; };
    collaborators.loadRecent = []() -> QCoro::Task<QList<ApplicationCandidate>> { co_return {}; };
    collaborators.hyperKey = std::make_unique<HyperKeyController>(std::move(hyperKeyServices));
    collaborators.analytics =
        std::make_unique<AnalyticsService>(AnalyticsService::Options{}, AnalyticsService::Collaborators{});
    collaborators.preferredLanguages = QStringList{QStringLiteral("en")};
    Store store(platform, OperatingSystemVersion{26, 0, 0}, std::move(collaborators));
    Configuration configuration = store.config();
    configuration.hasCompletedOnboarding = true;
    configuration.hyperKey.enabled = false;
    configuration.wheelStyle = WheelStyle::petal;
    store.setConfig(configuration);

    HeldChord input;
    double now = 100;
    auto hotKeys = std::make_shared<SimulatedHotKeyCenter>(data.path());
    WheelController::Services services(platform);
    services.input = &input;
    services.hotKeys = hotKeys;
    services.uptime = [&now] { return now; };
    services.screens = [] {
        return QList<WheelController::Screen>{{QRectF(0, 0, 1440, 900), QRectF(0, 0, 1440, 875)}};
    };
    WheelController controller(store, std::move(services));
    controller.start();
    // Starting cancels whatever was going on until a tick has seen the keys up.
    QCoreApplication::sendPostedEvents();
    input.held = true;
    hotKeys->press(KeyCode::space, configuration.activationShortcut()->modifiers.carbonFlags());
    QCoreApplication::sendPostedEvents();
    now += configuration.activationDelay;
    controller.tick();
    if (!controller.isWheelVisible()) {
        state.SkipWithError("the wheel did not show");
        return;
    }
    input.steering = true;

    for (auto _ : state) {
        now += 1.0 / 60;
        controller.tick();
    }
    if (controller.state().selected != Direction::east) {
        state.SkipWithError("the pointer did not select east");
    }
    controller.shutdown();
}
BENCHMARK(BM_WheelControllerTrackedTick);

} // namespace
