#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace corvelle::test {
namespace {

const QString entry = QStringLiteral("share/applications/com.marrowfell.corvelle.desktop");
const QString scalableIcon = QStringLiteral("share/icons/hicolor/scalable/apps/com.marrowfell.corvelle.svg");
constexpr int iconSizes[] = {16, 24, 32, 48, 64, 128, 256, 512};

QString pngIcon(int size) {
    return QStringLiteral("share/icons/hicolor/%1x%1/apps/com.marrowfell.corvelle.png").arg(size);
}

struct ToolRun {
    int exitCode = -1;
    QString output;
};

ToolRun run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForStarted() || !process.waitForFinished(120000)) {
        return {-1, program + QStringLiteral(" did not run")};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAll())};
}

TEST(Install, LaysOutTheProgramItsLauncherEntryAndItsIcons) {
    QTemporaryDir prefix;
    ASSERT_TRUE(prefix.isValid());
    const ToolRun install =
        run(QStringLiteral(CORVELLE_CMAKE), {QStringLiteral("--install"), QStringLiteral(CORVELLE_BUILD_DIR),
                                             QStringLiteral("--prefix"), prefix.path()});
    ASSERT_EQ(install.exitCode, 0) << install.output.toStdString();

    const QFileInfo program(prefix.filePath(QStringLiteral("bin/corvelle")));
    EXPECT_TRUE(program.isFile() && program.isExecutable());

    const ToolRun validate = run(QStringLiteral("desktop-file-validate"), {prefix.filePath(entry)});
    EXPECT_EQ(validate.exitCode, 0) << validate.output.toStdString();
    QSettings launcher(prefix.filePath(entry), QSettings::IniFormat);
    launcher.beginGroup(QStringLiteral("Desktop Entry"));
    EXPECT_EQ(launcher.value(QStringLiteral("Exec")).toString(), QStringLiteral("corvelle"));
    EXPECT_EQ(launcher.value(QStringLiteral("Icon")).toString(), QStringLiteral("com.marrowfell.corvelle"));
    EXPECT_EQ(launcher.value(QStringLiteral("StartupWMClass")).toString(), QStringLiteral("Corvelle"));
    EXPECT_FALSE(launcher.value(QStringLiteral("Name[zh_CN]")).toString().isEmpty());
    EXPECT_TRUE(launcher.value(QStringLiteral("Categories")).toString().contains(QStringLiteral("Utility")));

    EXPECT_TRUE(QFileInfo(prefix.filePath(scalableIcon)).isFile());
    for (const int size : iconSizes) {
        const QImage icon(prefix.filePath(pngIcon(size)));
        EXPECT_EQ(icon.size(), QSize(size, size)) << size;
        // Drawn, not blank: the middle of the icon is opaque.
        EXPECT_EQ(icon.pixelColor(size / 2, size / 2).alpha(), 255) << size;
    }
}

TEST(Install, TheDebianPackageHoldsTheSame) {
    QTemporaryDir output;
    ASSERT_TRUE(output.isValid());
    const ToolRun package =
        run(QStringLiteral(CORVELLE_CPACK),
            {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
             QStringLiteral(CORVELLE_BUILD_DIR "/CPackConfig.cmake"), QStringLiteral("-B"), output.path()});
    ASSERT_EQ(package.exitCode, 0) << package.output.toStdString();
    const QStringList packages = QDir(output.path()).entryList({QStringLiteral("*.deb")}, QDir::Files);
    ASSERT_EQ(packages.size(), 1) << packages.join(u' ').toStdString();

    const ToolRun contents =
        run(QStringLiteral("dpkg-deb"), {QStringLiteral("--contents"), output.filePath(packages.front())});
    ASSERT_EQ(contents.exitCode, 0) << contents.output.toStdString();
    QStringList expected{QStringLiteral("bin/corvelle"), entry, scalableIcon};
    for (const int size : iconSizes) {
        expected.append(pngIcon(size));
    }
    for (const QString& path : expected) {
        EXPECT_TRUE(contents.output.contains(QStringLiteral("./usr/") + path)) << path.toStdString();
    }
}

} // namespace
} // namespace corvelle::test
