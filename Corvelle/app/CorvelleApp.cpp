#include "app/CorvelleApp.h"

#include "BundleInfo.h"
#include "Linux/TerminationSignals.h"
#include "Platform.h"
#include "app/AppDelegate.h"
#include "app/AppServices.h"
#include "app/StorageMigration.h"
#include "foundation/AtomicFile.h"
#include "foundation/CorvelleIdentity.h"
#include "hyperkey/HyperKeyWatchdog.h"

#include <QApplication>
#include <QTimer>

namespace corvelle {

void CorvelleApp::main(int argc, char** argv) {
    // The watchdog never becomes an application: no Qt object exists before this answer.
    if (HyperKeyWatchdog::runIfRequested(argc, argv)) {
        return;
    }

    QApplication application(argc, argv);
    QApplication::setApplicationName(CorvelleIdentity::dataDirectoryName());
    QGuiApplication::setDesktopFileName(CorvelleIdentity::bundleIdentifier());
    // Closing the last window keeps the program in the status area.
    QApplication::setQuitOnLastWindowClosed(false);

    const QString dataFolder = CorvelleIdentity::applicationSupport();
    try {
        StorageMigration::removeRetiredServiceState(dataFolder);
    } catch (const FileError&) {
        // A file that cannot be deleted never stops the start.
    }
    Platform platform = Platform::fromEnvironment();
    HyperKeyMappingLease::recoverOrphanedMappings(dataFolder + QStringLiteral("/HyperKey"),
                                                  *platform.keyboards);

    AppServices services(platform, BundleInfo::main(), dataFolder);
    services.activation().setPolicy(ActivationPolicy::accessory);
    AppDelegate delegate(platform, services.delegateCollaborators());
    // A signal ends the program as the menu's quit does.
    const TerminationSignals signals([&delegate] { delegate.quit(); });
    // The session may end the event loop itself.
    QObject::connect(&application, &QCoreApplication::aboutToQuit, &delegate,
                     &AppDelegate::applicationWillTerminate);
    QTimer::singleShot(0, &delegate, &AppDelegate::applicationDidFinishLaunching);
    QApplication::exec();
}

} // namespace corvelle
