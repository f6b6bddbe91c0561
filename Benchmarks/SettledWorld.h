#pragma once

#include "BenchmarkApplication.h"
#include "Platform.h"
#include "app/AppServices.h"
#include "mainwindow/MessageAlertPresenter.h"
#include "settings/Configuration.h"
#include "store/Store.h"
#include "update/UpdateService.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

namespace corvelle::benchmarks {

// What the settings windows are built on: a store on a data folder of its own and the Simulated platform,
// with settled settings and every slot filled, the services that make the rest, an update service and the one
// alert presenter.
class SettledWorld {
public:
    // `adjust` changes the settled settings before the store reads them.
    explicit SettledWorld(const std::function<void(Configuration&)>& adjust = {});

    Platform& platform() { return platform_; }
    AppServices& services() { return *services_; }
    Store& store() { return *store_; }
    UpdateService& updates() { return updates_; }
    MessageAlertPresenter& alerts() { return *alerts_; }

private:
    QTemporaryDir dir_;
    Platform platform_;
    std::unique_ptr<AppServices> services_;
    std::unique_ptr<Store> store_;
    UpdateService updates_;
    std::unique_ptr<MessageAlertPresenter> alerts_;
};

// Per iteration: builds a window with `make`, shows it and runs until it has painted; taking it down is not
// timed.
template <typename Make> void timeFirstFrame(benchmark::State& state, const Make& make) {
    for (auto _ : state) {
        auto window = make();
        window->show();
        if (!untilPainted(*window)) {
            state.SkipWithError("the window never painted");
            return;
        }
        state.PauseTiming();
        window.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

} // namespace corvelle::benchmarks
