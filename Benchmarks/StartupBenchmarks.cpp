#include "BenchmarkApplication.h"
#include "BundleInfo.h"
#include "Platform.h"
#include "app/AppDelegate.h"
#include "app/AppServices.h"
#include "app/StatusItem.h"
#include "foundation/AtomicFile.h"
#include "settings/Configuration.h"
#include "settings/SettingsDocument.h"
#include "store/Store.h"
#include "wheel/WheelController.h"

#include <QApplication>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <unistd.h>

using namespace corvelle;

namespace {

double residentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// One start of the program in a data folder of its own, on the Simulated platform and hot keys.
class Start {
public:
    explicit Start(bool settled) {
        const QString state = dir_.filePath(QStringLiteral("state"));
        QDir().mkpath(state);
        QDir().mkpath(dir_.filePath(QStringLiteral("data")));
        platform_ = Platform::simulated(state);
        if (settled) {
            Configuration configuration;
            configuration.hasCompletedOnboarding = true;
            AtomicFile::write(settingsPath(), SettingsDocument::encode(configuration));
            QSettings(defaultsPath(), QSettings::IniFormat).setValue(QStringLiteral("hasLaunched"), true);
        }
        services_ =
            std::make_unique<AppServices>(platform_, BundleInfo(), dir_.filePath(QStringLiteral("data")));
        collaborators_ = services_->delegateCollaborators();
        collaborators_.arguments = QStringList{QStringLiteral("corvelle")};
        collaborators_.userDefaults = std::make_unique<QSettings>(defaultsPath(), QSettings::IniFormat);
        collaborators_.reopenSocket = dir_.filePath(QStringLiteral("reopen"));
        collaborators_.exitRunLoop = [] {};
    }

    // The timed part: from building the delegate to its status item being shown.
    void launch() {
        delegate_ = std::make_unique<AppDelegate>(platform_, std::move(collaborators_));
        delegate_->applicationDidFinishLaunching();
        benchmark::DoNotOptimize(delegate_->statusItem()->isShown());
    }

    ~Start() {
        if (delegate_) {
            delegate_->applicationWillTerminate();
        }
    }

private:
    QString settingsPath() const { return dir_.filePath(QStringLiteral("data/settings.json")); }
    QString defaultsPath() const { return dir_.filePath(QStringLiteral("defaults.ini")); }

    QTemporaryDir dir_;
    Platform platform_;
    std::unique_ptr<AppServices> services_;
    AppDelegateCollaborators collaborators_;
    std::unique_ptr<AppDelegate> delegate_;
};

} // namespace

// range(0): 1 for a later start (settings and the record of an earlier launch present, no window), 0 for the
// very first (settings written, slots seeded, the main window opened).
static void BM_StartupToStatusItem(benchmark::State& state) {
    benchmarks::ensureApplication();
    const bool settled = state.range(0) != 0;
    std::unique_ptr<Start> last;
    for (auto _ : state) {
        state.PauseTiming();
        last.reset();
        auto start = std::make_unique<Start>(settled);
        state.ResumeTiming();
        start->launch();
        state.PauseTiming();
        // What launching left queued (the first start's slot refinement) runs outside the timing.
        QCoreApplication::processEvents();
        last = std::move(start);
        state.ResumeTiming();
    }
    // With the last start still running.
    state.counters["resident_MB"] = residentMegabytes();
    state.SetLabel(settled ? "later start" : "first start");
}
BENCHMARK(BM_StartupToStatusItem)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
