/*
 * Times the painting of the wheel overlay into an off-screen image, once per wheel style. A
 * fixture builds a store with mixed slots in a temporary folder, puts an overlay on it and paints
 * a first frame. One benchmark then repaints with prepared layers while the selection changes; the
 * other throws the layers away and prepares them again on each pass. Setup stays outside both
 * timed loops.
 */
#include "BenchmarkApplication.h"
#include "Platform.h"
#include "Simulated/SimulatedWorkspace.h"
#include "hyperkey/HyperKeyController.h"
#include "store/Store.h"
#include "wheel/WheelOverlay.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <optional>

using namespace corvelle;

namespace {

// A store in a folder of its own whose slots hold applications with icons, a folder, a web page and empty
// slots, and the overlay of a shown wheel with one selection.
struct OverlayFrame {
    // Members are destroyed in reverse order of declaration: the overlay goes before the store it
    // was built on, and the folder with the icons and entries goes after both. Keep the folder
    // first and the overlay below the store.
    QTemporaryDir folder;
    Platform platform = Platform::linuxDesktop();
    std::unique_ptr<Store> store;
    std::unique_ptr<WheelOverlay> overlay;
    QImage frame{520, 520, QImage::Format_ARGB32_Premultiplied};

    explicit OverlayFrame(WheelStyle style) {
        benchmarks::ensureApplication();
        // Replaced before the hyper key services and the store are built from the platform, so
        // that both are given the simulated workspace.
        platform.workspace = std::make_shared<SimulatedWorkspace>();
        HyperKeyController::Services hyperKeyServices(platform);
        hyperKeyServices.leaseDirectory = folder.filePath(QStringLiteral("HyperKey"));
        StoreCollaborators collaborators;
        collaborators.fileURL = folder.filePath(Store::settingsFileName());
        collaborators.seed = [] { return ApplicationSeed{}; };
        // The co_return makes this lambda a coroutine; it finishes at once with an empty list.
        // Together with the empty seed, the slots depend on the configuration set below.
        collaborators.loadRecent = []() -> QCoro::Task<QList<ApplicationCandidate>> { co_return {}; };
        collaborators.hyperKey = std::make_unique<HyperKeyController>(std::move(hyperKeyServices));
        collaborators.analytics = std::make_unique<AnalyticsService>(AnalyticsService::Options{},
                                                                     AnalyticsService::Collaborators{});
        collaborators.preferredLanguages = QStringList{QStringLiteral("en")};
        store = std::make_unique<Store>(platform, OperatingSystemVersion{26, 0, 0}, std::move(collaborators));
        Configuration config = store->config();
        config.wheelStyle = style;
        config.liquidGlassEnabled = true;
        // A fresh vector of empty slots drops whatever the store started with. The loop fills
        // slots 0, 2, 4 and 6, the web page takes 1 and the folder 3; the others stay empty, so
        // that empty slots are painted too.
        config.slots = std::vector<std::optional<LaunchItem>>(Configuration::slotCount);
        const Qt::GlobalColor colors[] = {Qt::blue, Qt::darkGreen, Qt::darkYellow, Qt::darkRed};
        for (int i = 0; i < 4; ++i) {
            config.slots[static_cast<std::size_t>(2 * i)] = application(i, colors[i]);
        }
        config.slots[1] =
            LaunchItem::website(QStringLiteral("Docs"), QStringLiteral("https://example.com/docs"));
        config.slots[3] = LaunchItem{QStringLiteral("Folder"), folder.path(), LaunchItem::Kind::folder};
        store->setConfig(config);
        overlay = std::make_unique<WheelOverlay>(*store, nullptr, nullptr);
        overlay->setState({Direction::east, false});
        // The first paint happens here, so that work done once per overlay does not count in the
        // loops.
        draw();
    }

    // Writes a plain coloured icon and a desktop entry naming it, then returns an item that points
    // at the entry. Both files have to exist before the store and the overlay look at the item.
    // The file names carry the index, so index 2 gives icon2.png and org.example.App2.desktop.
    LaunchItem application(int index, Qt::GlobalColor color) {
        QImage icon(128, 128, QImage::Format_ARGB32);
        icon.fill(color);
        const QString iconPath = folder.filePath(QStringLiteral("icon%1.png").arg(index));
        icon.save(iconPath);
        const QString entry = folder.filePath(QStringLiteral("org.example.App%1.desktop").arg(index));
        QFile file(entry);
        file.open(QIODevice::WriteOnly);
        file.write(
            QStringLiteral("[Desktop Entry]\nType=Application\nName=Application %1\nExec=true\nIcon=%2\n")
                .arg(index)
                .arg(iconPath)
                .toUtf8());
        return {QStringLiteral("Application %1").arg(index), entry, LaunchItem::Kind::application};
    }

    void draw() {
        // DrawChildren alone paints no window background, so without this the translucent parts
        // would pile up over the previous frame.
        frame.fill(Qt::transparent);
        // An empty region stands for the whole widget.
        overlay->render(&frame, QPoint(), QRegion(), QWidget::DrawChildren);
        benchmark::DoNotOptimize(frame.constBits());
    }
};

WheelStyle styleOf(const benchmark::State& state) {
    return WheelStyle::allCases()[static_cast<std::size_t>(state.range(0))];
}

} // namespace

// Frames of a shown wheel on the key path, the selection moving: they find the backdrop, the tiles and the
// centres drawn ahead and only copy them. The goal is under 2 ms.
static void BM_OverlayFrameCached(benchmark::State& state) {
    OverlayFrame frame(styleOf(state));
    // Without this the first timed frame could pay for drawing the layers.
    frame.overlay->prepareLayers();
    // Neighbouring entries differ, and so do the last and the first, so each setState() in the
    // loop changes the selection: none, north, east, none again.
    const std::array<std::optional<Direction>, 3> selections = {std::nullopt, Direction::north,
                                                                Direction::east};
    std::size_t i = 0;
    for (auto _ : state) {
        frame.overlay->setState({selections[i++ % selections.size()], false});
        frame.draw();
    }
    state.SetLabel(styleOf(state).rawValue().toStdString());
}
// Both ends of the range count, so this makes six runs, with style indexes 0 to 5.
BENCHMARK(BM_OverlayFrameCached)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);

// What the zero-time timer does after a change of style, scheme, glass, opacity, slots or screen scale:
// every layer drawn again. The goal is under 10 ms.
static void BM_OverlayLayersAfterChange(benchmark::State& state) {
    OverlayFrame frame(styleOf(state));
    for (auto _ : state) {
        // Cleared on each pass, as prepareLayers() could otherwise reuse what the pass before
        // drew. The clearing is part of the measured time.
        frame.overlay->clearCachedLayers();
        frame.overlay->prepareLayers();
    }
    state.SetLabel(styleOf(state).rawValue().toStdString());
}
BENCHMARK(BM_OverlayLayersAfterChange)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);
