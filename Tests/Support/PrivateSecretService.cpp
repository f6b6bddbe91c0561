#include "PrivateSecretService.h"

#include "EventLoopWait.h"
#include "TempDir.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace corvelle::test {

namespace {

constexpr char insideVariable[] = "CORVELLE_PRIVATE_SECRET_SERVICE";
const QString secretsName = QStringLiteral("org.freedesktop.secrets");

// A session bus as dbus-run-session's own, without the service folders from which it would start a keyring
// daemon of the desktop's when a client asks for one.
constexpr char busConfiguration[] =
    R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

QString currentTestName() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return QString::fromUtf8(info->test_suite_name()) + u'.' + QString::fromUtf8(info->name());
}

// The default collection's path, once the daemon has made it.
bool collectionAnswers() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface()->isServiceRegistered(secretsName)) {
        return false;
    }
    QDBusMessage alias = QDBusMessage::createMethodCall(
        secretsName, QStringLiteral("/org/freedesktop/secrets"),
        QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("ReadAlias"));
    alias << QStringLiteral("default");
    const QDBusMessage reply = bus.call(alias);
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
           qvariant_cast<QDBusObjectPath>(reply.arguments().constFirst()).path() != u"/";
}

} // namespace

bool PrivateSecretService::runsInside() {
    if (qEnvironmentVariableIsSet(insideVariable)) {
        return true;
    }
    TempDir folder;
    const QString homeFolder = folder.file(QStringLiteral("home"));
    const QString runtime = folder.file(QStringLiteral("runtime"));
    QDir().mkpath(homeFolder);
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    writeFile(folder.file(QStringLiteral("bus.conf")), busConfiguration);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name :
         {"DBUS_SESSION_BUS_ADDRESS", "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
          "KDE_SESSION_VERSION", "GNOME_DESKTOP_SESSION_ID", "GNOME_KEYRING_CONTROL", "QTKEYCHAIN_BACKEND"}) {
        environment.remove(QString::fromLatin1(name));
    }
    environment.insert(QString::fromLatin1(insideVariable), QStringLiteral("1"));
    environment.insert(QStringLiteral("HOME"), homeFolder);
    environment.insert(QStringLiteral("XDG_DATA_HOME"), homeFolder + QStringLiteral("/.local/share"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), homeFolder + QStringLiteral("/.config"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), homeFolder + QStringLiteral("/.cache"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);

    QProcess run;
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QStringLiteral("dbus-run-session"),
              {QStringLiteral("--config-file=") + folder.file(QStringLiteral("bus.conf")),
               QStringLiteral("--"), QFile::symLinkTarget(QStringLiteral("/proc/self/exe")),
               QStringLiteral("--gtest_filter=") + currentTestName()});
    if (!run.waitForStarted(30000)) {
        ADD_FAILURE() << requirement;
        return false;
    }
    // Well inside the test's own time-out, however loaded the machine is.
    const bool finished = run.waitForFinished(100000);
    const QString output = QString::fromUtf8(run.readAll());
    EXPECT_TRUE(finished) << output.toStdString();
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(run.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
    if (!finished) {
        run.kill();
        run.waitForFinished(10000);
    }
    return false;
}

PrivateSecretService::PrivateSecretService() {
    ensureGuiApplication();
    daemon_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    daemon_.start(
        QStringLiteral("gnome-keyring-daemon"),
        {QStringLiteral("--foreground"), QStringLiteral("--unlock"), QStringLiteral("--components=secrets")});
    if (!daemon_.waitForStarted(30000)) {
        ADD_FAILURE() << requirement;
        return;
    }
    daemon_.write("corvelle test password");
    daemon_.closeWriteChannel();
    ready_ = waitUntil([this] { return daemon_.state() == QProcess::Running && collectionAnswers(); });
}

PrivateSecretService::~PrivateSecretService() {
    stop();
}

void PrivateSecretService::stop() {
    if (daemon_.state() == QProcess::NotRunning) {
        return;
    }
    daemon_.terminate();
    if (!daemon_.waitForFinished(30000)) {
        daemon_.kill();
        daemon_.waitForFinished(10000);
    }
    waitUntil([] { return !QDBusConnection::sessionBus().interface()->isServiceRegistered(secretsName); });
}

QString PrivateSecretService::home() {
    return qEnvironmentVariable("HOME");
}

QString PrivateSecretService::secretTool(const QStringList& arguments) {
    QProcess tool;
    tool.start(QStringLiteral("secret-tool"), arguments);
    if (!tool.waitForFinished(60000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
        return {};
    }
    return QString::fromUtf8(tool.readAllStandardOutput() + tool.readAllStandardError());
}

} // namespace corvelle::test
