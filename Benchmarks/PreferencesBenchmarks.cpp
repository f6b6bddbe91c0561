#include "BenchmarkApplication.h"
#include "SettledWorld.h"
#include "preferences/PreferencesView.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace corvelle;

namespace {

// The preferences sheet on settled settings with every slot filled and the glass on, so the appearance page
// draws its miniature.
class PreferencesBench {
public:
    std::unique_ptr<PreferencesView> makeView() {
        const auto nothing = [] {};
        return std::make_unique<PreferencesView>(
            world_.store(), world_.updates(),
            PreferencesModel::Actions{nothing, nothing, nothing, nothing, nothing}, false,
            PreferencesSection::controls, world_.platform(), world_.alerts());
    }

private:
    benchmarks::SettledWorld world_{
        [](Configuration& configuration) { configuration.liquidGlassEnabled = true; }};
};

} // namespace

// From building the preferences sheet at its keys section to its first painted frame offscreen. Goal: under
// 50 ms.
static void BM_PreferencesSheetFirstFrame(benchmark::State& state) {
    benchmarks::ensureApplication();
    PreferencesBench bench;
    benchmarks::timeFirstFrame(state, [&] { return bench.makeView(); });
}
BENCHMARK(BM_PreferencesSheetFirstFrame)->Unit(benchmark::kMillisecond);

// Switching to the next section, its new form built and painted. Goal: under 20 ms.
static void BM_PreferencesSectionSwitch(benchmark::State& state) {
    benchmarks::ensureApplication();
    PreferencesBench bench;
    std::unique_ptr<PreferencesView> view = bench.makeView();
    view->show();
    benchmarks::untilPainted(*view);
    constexpr auto sections = PreferencesSection::allCases();
    std::size_t next = 1;
    for (auto _ : state) {
        view->model().setSection(sections[next]);
        if (!benchmarks::untilPainted(*view->page())) {
            state.SkipWithError("the new section never painted");
            return;
        }
        next = (next + 1) % sections.size();
    }
}
BENCHMARK(BM_PreferencesSectionSwitch)->Unit(benchmark::kMillisecond);
