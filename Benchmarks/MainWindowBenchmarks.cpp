#include "BenchmarkApplication.h"
#include "BundleInfo.h"
#include "Platform.h"
#include "app/AppServices.h"
#include "foundation/AtomicFile.h"
#include "mainwindow/HelpPopover.h"
#include "mainwindow/MessageAlertPresenter.h"
#include "mainwindow/SettingsToolbar.h"
#include "mainwindow/SettingsView.h"
#include "settings/SettingsDocument.h"
#include "store/Store.h"
#include "support/SupportService.h"
#include "update/UpdateService.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace corvelle;

namespace {

// The main window's collaborators on a data folder of their own, the Simulated platform, settled settings
// with every slot filled.
class MainWindowBench {
public:
    MainWindowBench() {
        const QString state = dir_.filePath(QStringLiteral("state"));
        QDir().mkpath(state);
        QDir().mkpath(dir_.filePath(QStringLiteral("data")));
        platform_ = Platform::simulated(state);
        Configuration configuration;
        configuration.hasCompletedOnboarding = true;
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
        support_ = services_->makeSupport(true);
        alerts_ = std::make_unique<MessageAlertPresenter>(*store_);
    }

    std::unique_ptr<SettingsView> makeView() {
        const auto nothing = [] {};
        return std::make_unique<SettingsView>(*store_, updates_, *support_,
                                              SettingsView::Actions{nothing, nothing, nothing, nothing},
                                              platform_, *alerts_);
    }

private:
    QTemporaryDir dir_;
    Platform platform_;
    std::unique_ptr<AppServices> services_;
    std::unique_ptr<Store> store_;
    std::unique_ptr<SupportService> support_;
    UpdateService updates_;
    std::unique_ptr<MessageAlertPresenter> alerts_;
};

} // namespace

// From building the main window's view to its first painted frame offscreen. Goal: under 50 ms.
static void BM_MainWindowFirstFrame(benchmark::State& state) {
    benchmarks::ensureApplication();
    MainWindowBench bench;
    for (auto _ : state) {
        std::unique_ptr<SettingsView> view = bench.makeView();
        view->show();
        if (!benchmarks::untilPainted(*view)) {
            state.SkipWithError("the main window never painted");
            return;
        }
        state.PauseTiming();
        view.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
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
