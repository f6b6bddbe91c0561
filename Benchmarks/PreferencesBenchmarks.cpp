#include "BenchmarkApplication.h"
#include "BundleInfo.h"
#include "Platform.h"
#include "app/AppServices.h"
#include "foundation/AtomicFile.h"
#include "mainwindow/MessageAlertPresenter.h"
#include "preferences/PreferencesView.h"
#include "settings/SettingsDocument.h"
#include "store/Store.h"
#include "update/UpdateService.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace corvelle;

namespace {

// The preferences sheet's collaborators on a data folder of their own, the Simulated platform and settled
// settings with every slot filled and the glass on, so the appearance page draws its miniature.
class PreferencesBench {
public:
    PreferencesBench() {
        const QString state = dir_.filePath(QStringLiteral("state"));
        QDir().mkpath(state);
        QDir().mkpath(dir_.filePath(QStringLiteral("data")));
        platform_ = Platform::simulated(state);
        Configuration configuration;
        configuration.hasCompletedOnboarding = true;
        configuration.liquidGlassEnabled = true;
        for (std::size_t i = 0; i < configuration.slots.size(); ++i) {
            configuration.slots[i] =
                LaunchItem{QStringLiteral("应用 %1").arg(i),
                           QStringLiteral("/usr/share/applications/app%1.desktop").arg(i),
                           LaunchItem::Kind::application};
        }
        AtomicFile::write(dir_.filePath(QStringLiteral("data/settings.json")),
                          SettingsDocument::encode(configuration));
        services_ =
            std::make_unique<AppServices>(platform_, BundleInfo(), dir_.filePath(QStringLiteral("data")));
        store_ = services_->makeStore();
        alerts_ = std::make_unique<MessageAlertPresenter>(*store_);
    }

    std::unique_ptr<PreferencesView> makeView() {
        const auto nothing = [] {};
        return std::make_unique<PreferencesView>(
            *store_, updates_, PreferencesModel::Actions{nothing, nothing, nothing, nothing, nothing}, false,
            PreferencesSection::controls, platform_, *alerts_);
    }

private:
    QTemporaryDir dir_;
    Platform platform_;
    std::unique_ptr<AppServices> services_;
    std::unique_ptr<Store> store_;
    UpdateService updates_;
    std::unique_ptr<MessageAlertPresenter> alerts_;
};

} // namespace

// From building the preferences sheet at its keys section to its first painted frame offscreen. Goal: under
// 50 ms.
static void BM_PreferencesSheetFirstFrame(benchmark::State& state) {
    benchmarks::ensureApplication();
    PreferencesBench bench;
    for (auto _ : state) {
        std::unique_ptr<PreferencesView> view = bench.makeView();
        view->show();
        if (!benchmarks::untilPainted(*view)) {
            state.SkipWithError("the preferences sheet never painted");
            return;
        }
        state.PauseTiming();
        view.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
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
