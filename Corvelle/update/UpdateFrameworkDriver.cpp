#include "update/UpdateFrameworkDriver.h"

#include "update/UpdateUserDriver.h"

namespace corvelle {

UpdateFrameworkDriver::UpdateFrameworkDriver(Updater::Options options, UpdaterDelegate& delegate,
                                             StandardUserDriverDelegate& userDriverDelegate) {
    auto userDriver = std::make_unique<UpdateUserDriver>(options.displayVersion, &userDriverDelegate);
    updater_ = std::make_unique<Updater>(std::move(options), std::move(userDriver), delegate);
    for (const auto signal :
         {&Updater::canCheckForUpdatesChanged, &Updater::automaticallyChecksForUpdatesChanged,
          &Updater::lastUpdateCheckDateChanged}) {
        connect(updater_.get(), signal, this, &UpdateDriving::changed);
    }
}

} // namespace corvelle
