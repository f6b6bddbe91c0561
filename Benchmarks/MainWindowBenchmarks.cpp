#include "BenchmarkApplication.h"
#include "SettledWorld.h"
#include "mainwindow/HelpPopover.h"
#include "mainwindow/SettingsToolbar.h"
#include "mainwindow/SettingsView.h"
#include "support/SupportService.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace corvelle;

namespace {

// The main window's view on settled settings with every slot filled.
class MainWindowBench {
public:
    std::unique_ptr<SettingsView> makeView() {
        const auto nothing = [] {};
        return std::make_unique<SettingsView>(world_.store(), world_.updates(), *support_,
                                              SettingsView::Actions{nothing, nothing, nothing, nothing},
                                              world_.platform(), world_.alerts());
    }

private:
    benchmarks::SettledWorld world_;
    std::unique_ptr<SupportService> support_ = world_.services().makeSupport(true);
};

} // namespace

// From building the main window's view to its first painted frame offscreen. Goal: under 50 ms.
static void BM_MainWindowFirstFrame(benchmark::State& state) {
    benchmarks::ensureApplication();
    MainWindowBench bench;
    benchmarks::timeFirstFrame(state, [&] { return bench.makeView(); });
}
BENCHMARK(BM_MainWindowFirstFrame)->Unit(benchmark::kMillisecond);

// Opening the help popover with fresh content up to its first painted frame, then closing it. Goal: under
// 15 ms.
static void BM_HelpPopoverOpenAndClose(benchmark::State& state) {
    benchmarks::ensureApplication();
    MainWindowBench bench;
    std::unique_ptr<SettingsView> view = bench.makeView();
    view->show();
    benchmarks::untilPainted(*view);
    HelpPopover& popover = *view->toolbar()->helpPopover();
    for (auto _ : state) {
        view->model().toggleHelp();
        if (!popover.isVisible() || !benchmarks::untilPainted(popover)) {
            state.SkipWithError("the help popover never painted");
            return;
        }
        view->model().closeHelp();
        benchmark::DoNotOptimize(popover.isVisible());
    }
}
BENCHMARK(BM_HelpPopoverOpenAndClose)->Unit(benchmark::kMillisecond);
