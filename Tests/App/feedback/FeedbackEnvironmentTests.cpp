#include "BundleInfo.h"
#include "QtPrinters.h"
#include "feedback/FeedbackEnvironment.h"

#include <QJsonObject>
#include <QSysInfo>

#include <gtest/gtest.h>

namespace corvelle {
namespace {

TEST(FeedbackEnvironment, TellsTheMachineAsItIs) {
    const FeedbackDiagnostics built = FeedbackEnvironment::current(
        BundleInfo(QJsonObject{{QStringLiteral("CFBundleShortVersionString"), QStringLiteral("1.4.2")}}));
    EXPECT_EQ(built.appVersion, QStringLiteral("1.4.2"));
    EXPECT_EQ(built.osVersion, QSysInfo::prettyProductName());
    EXPECT_FALSE(built.osVersion.isEmpty());
    // The processor the program runs on, never a fixed name.
    EXPECT_EQ(built.architecture, QSysInfo::currentCpuArchitecture());
    EXPECT_NE(built.architecture, QStringLiteral("Apple Silicon"));

    EXPECT_EQ(FeedbackEnvironment::current(BundleInfo()).appVersion, QStringLiteral("开发版本"));
    EXPECT_EQ(FeedbackEnvironment::current(
                  BundleInfo(QJsonObject{{QStringLiteral("CFBundleShortVersionString"), 2}}))
                  .appVersion,
              QStringLiteral("开发版本"));
}

} // namespace
} // namespace corvelle
