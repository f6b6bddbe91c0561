/*
 * Gives the X11 tests a store that is ready for use, control of the display through xdotool and
 * setxkbmap, and a way to wait for X events. The external programs run to their end before a call
 * returns, but their effect on the application comes later, through its event loop; settle() is
 * for that gap. It works on Qt's own connection, so the application has to exist first.
 */
#include "X11TestHelpers.h"

#include "EventLoopWait.h"
#include "Platform.h"
#include "hyperkey/HyperKeyController.h"
#include "store/Store.h"

#include <QCoroTask>

#include <QGuiApplication>
#include <QProcess>
#include <QtCore/qtestsupport_core.h>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>

#include <gtest/gtest.h>

namespace corvelle::test {

std::unique_ptr<Store> makeSettledStore(Platform& platform, const QString& dataFolder) {
    HyperKeyController::Services services(platform);
    // The lease goes into the test's own data folder, as the settings file does.
    services.leaseDirectory = dataFolder + QStringLiteral("/HyperKey");
    StoreCollaborators collaborators;
    collaborators.fileURL = dataFolder + u'/' + Store::settingsFileName();
    collaborators.seed = [] { return ApplicationSeed{}; };
    collaborators.loadRecent = []() -> QCoro::Task<QList<ApplicationCandidate>> { co_return {}; };
    collaborators.hyperKey = std::make_unique<HyperKeyController>(std::move(services));
    collaborators.analytics =
        std::make_unique<AnalyticsService>(AnalyticsService::Options{}, AnalyticsService::Collaborators{});
    collaborators.preferredLanguages = QStringList{QStringLiteral("en")};
    auto store =
        std::make_unique<Store>(platform, OperatingSystemVersion{26, 0, 0}, std::move(collaborators));
    Store* made = store.get();
    // The configuration is read only after the setup has ended, so the changes below start from
    // its result. If the wait runs out, the failure is recorded and the store is returned all the
    // same.
    EXPECT_TRUE(waitUntil([made] { return !made->isInitialSetupRunning(); }));
    Configuration configuration = store->config();
    configuration.hasCompletedOnboarding = true;
    configuration.hyperKey.enabled = false;
    store->setConfig(configuration);
    return store;
}

bool xdotool(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    // A program that cannot be started or takes longer than ten seconds counts as failed, like one
    // that crashes or returns another code than 0.
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

xcb_connection_t* qtConnection() {
    // The connection belongs to Qt, so callers must not disconnect it.
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

void settle() {
    xcb_connection_t* connection = qtConnection();
    // Events sent before the reply have reached the connection by the time it is read. The 100
    // milliseconds of event loop then let Qt deliver them.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    QTest::qWait(100);
}

KeyboardLayoutScope::KeyboardLayoutScope() {
    QProcess query;
    query.start(QStringLiteral("setxkbmap"), {QStringLiteral("-query")});
    if (!query.waitForFinished(10000)) {
        // `restore_` stays empty here, and the destructor then leaves the layout alone.
        return;
    }
    // "layout:     us" and the like, one setting a line.
    for (const QByteArray& line : query.readAllStandardOutput().split('\n')) {
        const qsizetype colon = line.indexOf(':');
        const QString name = QString::fromLatin1(line.left(colon)).trimmed();
        const QString value = QString::fromLatin1(line.mid(colon + 1)).trimmed();
        // "layout:     us" adds "-layout" and "us". A line without a colon, such as the empty one
        // after the last line break, gives -1 and is skipped.
        if (colon > 0 && !value.isEmpty() &&
            (name == u"rules" || name == u"model" || name == u"layout" || name == u"variant")) {
            restore_ << u'-' + name << value;
        }
    }
}

KeyboardLayoutScope::~KeyboardLayoutScope() {
    if (!restore_.isEmpty()) {
        set(restore_);
    }
}

bool KeyboardLayoutScope::set(const QStringList& arguments) {
    QProcess setLayout;
    setLayout.start(QStringLiteral("setxkbmap"), arguments);
    return setLayout.waitForFinished(10000) && setLayout.exitStatus() == QProcess::NormalExit &&
           setLayout.exitCode() == 0;
}

} // namespace corvelle::test
