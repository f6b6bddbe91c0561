/*
 * Checks how the program's information is read from a JSON file, where its resources are looked
 * for, and how the system version is found. Files are written to a temporary folder, while paths
 * that start with ":/" name data built in through Qt's resource system. Bad input is expected to
 * give an empty or default result, not an error. Tests that set environment variables do so
 * through a scoped object before they ask for the value.
 */
#include "BundleInfo.h"
#include "SystemInfo.h"
#include "foundation/CorvelleIdentity.h"

#include "DesktopFixture.h"
#include "QtPrinters.h"
#include "TempDir.h"

#include <gtest/gtest.h>

namespace corvelle {
namespace {

TEST(BundleInfo, ReadsValuesOnlyOfTheirOwnType) {
    const test::TempDir dir;
    const BundleInfo info = BundleInfo::load(test::DesktopFixture::write(dir.file("Info.json"), R"({
        "CorvelleAnalyticsURL": "https://collector.example/v1/analytics",
        "CorvelleFeedbackURL": 42,
        "CorvelleUsageAnalyticsEnabled": true,
        "Switch": "true",
        "Number": 1
    })"));

    EXPECT_EQ(info.string("CorvelleAnalyticsURL"), QStringLiteral("https://collector.example/v1/analytics"));
    // The number 42 is not turned into the text "42".
    EXPECT_EQ(info.string("CorvelleFeedbackURL"), std::nullopt);
    EXPECT_EQ(info.string("Missing"), std::nullopt);
    EXPECT_TRUE(info.boolean("CorvelleUsageAnalyticsEnabled"));
    // Neither the text "true" nor the number 1 passes for a JSON boolean. A missing key also gives
    // false, so the caller cannot tell it from a switch that is off.
    EXPECT_FALSE(info.boolean("Switch"));
    EXPECT_FALSE(info.boolean("Number"));
    EXPECT_FALSE(info.boolean("Missing"));
}

TEST(BundleInfo, UnreadableOrNonObjectFilesGiveNothing) {
    const test::TempDir dir;
    // The cases are no file at all, valid JSON whose root is a list, and JSON that breaks off.
    for (const QString& path :
         {dir.file("missing.json"), test::DesktopFixture::write(dir.file("list.json"), "[1]"),
          test::DesktopFixture::write(dir.file("broken.json"), "{")}) {
        EXPECT_TRUE(BundleInfo::load(path).dictionary().isEmpty()) << path.toStdString();
    }
}

TEST(BundleInfo, BuiltInInformationNamesTheProgram) {
    const BundleInfo info = BundleInfo::load(":/Info.json");
    EXPECT_EQ(info.string("CFBundleIdentifier"), CorvelleIdentity::bundleIdentifier());
    EXPECT_EQ(info.string("CFBundleShortVersionString"), QStringLiteral(CORVELLE_PROJECT_VERSION));
    EXPECT_EQ(info.string("CFBundleVersion"), QStringLiteral(CORVELLE_PROJECT_VERSION));
    EXPECT_FALSE(info.boolean("CorvelleUsageAnalyticsEnabled"));
}

TEST(BundleInfo, ResourcesLieBesideTheInformation) {
    const test::TempDir dir;
    const QString information = dir.file("Info.json");
    // Info.json is never written here: the resource path follows from the folder of the given path
    // alone.
    EXPECT_EQ(BundleInfo::load(information).resourcePath("SupportPublicKey.txt"),
              dir.file("SupportPublicKey.txt"))
        << "also when the information cannot be read";
    EXPECT_EQ(BundleInfo::load(":/Info.json").resourcePath("SupportPublicKey.txt"), ":/SupportPublicKey.txt");
    EXPECT_EQ(BundleInfo().resourcePath("SupportPublicKey.txt"), ":/SupportPublicKey.txt");
}

TEST(BundleInfo, EnvironmentReplacesTheBuiltInInformationForTheRun) {
    const test::TempDir dir;
    test::ScopedEnvironment environment;
    environment.set("CORVELLE_BUNDLE_INFO",
                    test::DesktopFixture::write(dir.file("Info.json"),
                                                R"({"CorvelleFeedbackURL": "https://f.example"})"));
    EXPECT_EQ(BundleInfo::main().string("CorvelleFeedbackURL"), QStringLiteral("https://f.example"));
    // The file replaces the built-in information as a whole, so a key it lacks is missing and does
    // not fall back to the built-in value.
    EXPECT_EQ(BundleInfo::main().string("CFBundleIdentifier"), std::nullopt);
    EXPECT_EQ(BundleInfo::main().resourcePath("SupportPublicKey.txt"), dir.file("SupportPublicKey.txt"));
}

TEST(SystemInfo, ParsesThreeDecimalParts) {
    struct Case {
        const char* text;
        std::optional<OperatingSystemVersion> expected;
    };
    // Exactly three parts of plain digits pass. A sign or a space inside a part is refused, and so
    // is 99999999999, which does not fit in 32 bits.
    const Case cases[] = {
        {"15.4.1", OperatingSystemVersion{15, 4, 1}},
        {"26.0.0", OperatingSystemVersion{26, 0, 0}},
        {"15.4", std::nullopt},
        {"15.4.1.2", std::nullopt},
        {"15.-4.1", std::nullopt},
        {"15. 4.1", std::nullopt},
        {"a.b.c", std::nullopt},
        {"99999999999.0.0", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SystemInfo::parseVersion(QString::fromUtf8(c.text)), c.expected) << c.text;
    }
}

TEST(SystemInfo, VersionComesFromTheEnvironmentWhenWellFormed) {
    test::ScopedEnvironment environment;
    // The variable may be inherited from the shell that runs the tests, so it is cleared before
    // the default is checked.
    environment.unset("CORVELLE_SYSTEM_VERSION");
    EXPECT_EQ(SystemInfo::operatingSystemVersion(), (OperatingSystemVersion{26, 0, 0}));
    environment.set("CORVELLE_SYSTEM_VERSION", "15.7.2");
    EXPECT_EQ(SystemInfo::operatingSystemVersion(), (OperatingSystemVersion{15, 7, 2}));
    environment.set("CORVELLE_SYSTEM_VERSION", "fifteen");
    // Malformed text gives the default 26.0.0, not the 15.7.2 read just before, so no earlier
    // answer is kept.
    EXPECT_EQ(SystemInfo::operatingSystemVersion(), (OperatingSystemVersion{26, 0, 0}));
}

} // namespace
} // namespace corvelle
