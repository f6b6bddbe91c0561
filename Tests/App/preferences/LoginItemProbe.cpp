/*
 * Switches login at start on through the preferences' model and an XDG autostart item, in a
 * process of its own, and reports the outcome as compact JSON. Any other command line gives
 * nullopt before anything is created.
 */
#include "preferences/LoginItemProbe.h"

#include "Linux/XdgAutostartLoginItem.h"
#include "Platform.h"
#include "preferences/PreferencesModel.h"
#include "store/Store.h"
#include "store/StoreWorld.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <cstring>

namespace corvelle::test {

std::optional<int> runLoginItemProbeIfRequested(int argc, char** argv) {
    if (argc != 4 || std::strcmp(argv[1], "--login-item-probe") != 0) {
        return std::nullopt;
    }
    // Qt sees just the program name, while the probe's arguments are read from argv directly.
    // QCoreApplication keeps a reference to this count, so it must outlive the application.
    int applicationArgc = 1;
    QCoreApplication application(applicationArgc, argv);
    const QString config = QFile::decodeName(argv[2]);
    const QString work = QFile::decodeName(argv[3]);

    Platform platform = Platform::simulated(work + QStringLiteral("/state"));
    auto item = std::make_unique<XdgAutostartLoginItem>(config, QStringLiteral("/usr/bin/corvelle"));
    // Taken before item is moved into the platform.
    const QString entry = item->entryPath();
    platform.loginItem = std::move(item);
    Store store(platform, OperatingSystemVersion{26, 0, 0},
                probeCollaborators(platform, work + QStringLiteral("/settings.json")));
    PreferencesModel model(store, *platform.accessibilityTrust, *platform.loginItem, *platform.windowFocus,
                           {}, PreferencesSection::general, false);

    model.setLogin(true);

    // A refused switch is a result, not an error of the probe: it shows in these fields, and the
    // exit code stays 0.
    const QJsonObject report{
        {QStringLiteral("message"), store.message() ? QJsonValue(*store.message()) : QJsonValue()},
        {QStringLiteral("loginEnabled"), model.loginEnabled()},
        {QStringLiteral("entryWritten"), QFileInfo::exists(entry)},
    };
    const QByteArray line = QJsonDocument(report).toJson(QJsonDocument::Compact);
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stdout);
    std::fflush(stdout);
    return 0;
}

} // namespace corvelle::test
