#include "app/CorvelleApp.h"

#include "BundleInfo.h"
#include "Linux/FontconfigFonts.h"
#include "Linux/SingleInstanceLock.h"
#include "Linux/TerminationSignals.h"
#include "Platform.h"
#include "app/AppDelegate.h"
#include "app/AppServices.h"
#include "app/ReopenChannel.h"
#include "app/StorageMigration.h"
#include "foundation/AtomicFile.h"
#include "foundation/CorvelleIdentity.h"
#include "hyperkey/HyperKeyWatchdog.h"
#include "kit/InterfaceFont.h"

#include <QApplication>
#include <QIcon>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace corvelle {

int CorvelleApp::main(int argc, char** argv) {
    // The watchdog never becomes an application: no Qt object exists before this answer.
    if (HyperKeyWatchdog::runIfRequested(argc, argv)) {
        return EXIT_SUCCESS;
    }
    // Running on another platform than the one asked for would touch the real desktop.
    if (const std::optional<QString> error = Platform::environmentError()) {
        std::fprintf(stderr, "corvelle: %s\n", error->toLocal8Bit().constData());
        return EXIT_FAILURE;
    }

    QApplication application(argc, argv);
    QApplication::setApplicationName(CorvelleIdentity::dataDirectoryName());
    QGuiApplication::setDesktopFileName(CorvelleIdentity::bundleIdentifier());
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/linux/com.marrowfell.corvelle.svg")));
    // A style that draws with the application's palette, which follows the colour scheme.
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setFont(
        InterfaceFont::make(QApplication::font(), FontconfigFonts::familyFor(QStringLiteral("zh-cn"))));
    // Closing the last window keeps the program in the status area.
    QApplication::setQuitOnLastWindowClosed(false);

    const QString dataFolder = CorvelleIdentity::applicationSupport();
    // Before anything reads or writes the data folder: a second copy leaves the running copy's files alone.
    const SingleInstanceLock instanceLock(SingleInstanceLock::defaultPath(dataFolder));
    if (instanceLock.state() == SingleInstanceLock::State::heldElsewhere) {
        // Opening the program again shows the running copy's main window.
        ReopenChannel::ask(ReopenChannel::defaultPath(qEnvironmentVariable("XDG_RUNTIME_DIR")),
                           std::chrono::seconds(1));
        return EXIT_SUCCESS;
    }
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
    return QApplication::exec();
}

} // namespace corvelle
