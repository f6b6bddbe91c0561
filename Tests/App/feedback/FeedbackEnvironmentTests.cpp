/*
 * Checks that the diagnostics for a feedback ticket take the app version from the bundle's
 * information, and the system name and processor from what Qt reports at run time.
 */
#include "BundleInfo.h"
#include "QtPrinters.h"
#include "feedback/FeedbackEnvironment.h"

#include <QSysInfo>
#include <QVariantMap>

#include <gtest/gtest.h>

namespace corvelle {
namespace {

TEST(FeedbackEnvironment, TellsTheMachineAsItIs) {
    const FeedbackDiagnostics built = FeedbackEnvironment::current(
        BundleInfo(QVariantMap{{QStringLiteral("CFBundleShortVersionString"), QStringLiteral("1.4.2")}}));
    EXPECT_EQ(built.appVersion, QStringLiteral("1.4.2"));
    EXPECT_EQ(built.osVersion, QSysInfo::prettyProductName());
    EXPECT_FALSE(built.osVersion.isEmpty());
    // The processor the program runs on, never a fixed name.
    EXPECT_EQ(built.architecture, QSysInfo::currentCpuArchitecture());
    EXPECT_NE(built.architecture, QStringLiteral("Apple Silicon"));

    EXPECT_EQ(FeedbackEnvironment::current(BundleInfo()).appVersion, QStringLiteral("开发版本"));
    // A version stored as the number 2 instead of text counts as missing, so it gets the same
    // fallback text as an empty bundle.
    EXPECT_EQ(FeedbackEnvironment::current(
                  BundleInfo(QVariantMap{{QStringLiteral("CFBundleShortVersionString"), 2}}))
                  .appVersion,
              QStringLiteral("开发版本"));
}

} // namespace
} // namespace corvelle
