#include "JsonText.h"
#include "QtPrinters.h"
#include "analytics/AnalyticsEntry.h"
#include "analytics/AnalyticsFixtures.h"
#include "analytics/AnalyticsReceipt.h"
#include "analytics/AnalyticsReport.h"
#include "foundation/Json.h"
#include "keys/KeyCode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>

using namespace corvelle;

namespace {

constexpr auto file = AnalyticsKeyForm::file;
constexpr auto wire = AnalyticsKeyForm::wire;

template <class T> QByteArray encoded(const T& value, AnalyticsKeyForm form) {
    Json::Writer writer;
    value.toJson(writer, form);
    return writer.take();
}

template <class T> T decoded(const QByteArray& text, AnalyticsKeyForm form) {
    const Json::Document document = Json::Document::parse(text);
    return T::fromJson(document.root(), form);
}

template <class T> bool readable(const QByteArray& text, AnalyticsKeyForm form) {
    try {
        decoded<T>(text, form);
        return true;
    } catch (const DecodingError&) {
        return false;
    }
}

AnalyticsReport sampleReport() {
    AnalyticsReport report;
    report.eventID = QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e");
    report.installationID = QStringLiteral("7c9e6679-7425-40de-944b-e07fc1f90ae7");
    report.kind = AnalyticsReport::dailySummary.toString();
    report.day = QStringLiteral("2025-03-09");
    report.observedAt = 1741478400;
    report.updatedAt = 1741564799;
    report.revision = 4;
    report.sequence = 9;
    report.counts = {3, 1, 2, 5};
    report.preferences = test::samplePreferences(QStringLiteral("enabled"));
    report.environment = test::sampleEnvironment();
    return report;
}

// The keys of every object in a document, as "path/key", arrays' elements without an index.
void keysOf(const Json::Value& value, const std::string& prefix, std::set<std::string>& keys) {
    if (value.IsObject()) {
        for (const auto& member : value.GetObject()) {
            const std::string key = prefix + member.name.GetString();
            keys.insert(key);
            keysOf(member.value, key + "/", keys);
        }
    } else if (value.IsArray()) {
        for (const Json::Value& element : value.GetArray()) {
            keysOf(element, prefix, keys);
        }
    }
}

std::set<std::string> keysOf(const QByteArray& text) {
    std::set<std::string> keys;
    keysOf(Json::Document::parse(text).root(), "", keys);
    return keys;
}

KeyChord chord(std::uint8_t modifiers, std::optional<std::uint16_t> code = std::nullopt) {
    KeyChord result{ShortcutModifiers{modifiers}, std::nullopt};
    if (code) {
        result.key = KeyInput{*code, QStringLiteral("K")};
    }
    return result;
}

} // namespace

TEST(AnalyticsPreferences, RoundsTheValidatedNumbers) {
    struct Case {
        double glassOpacity;
        double activationDelay;
        double deadZone;
        std::int64_t percent;
        std::int64_t delayMs;
        std::int64_t deadZonePt;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {0.2, 0.18, 36.5, 20, 180, 37},     {0.25, 0.6, 10, 30, 600, 20},
        {0.35, 0.05, 95, 40, 80, 80},       {0.84, 0.08, 20, 80, 80, 20},
        {0.85, 0.2345, 20.49, 90, 235, 20}, {1.0, 0.5995, 79.5, 100, 600, 80},
        {nan, nan, nan, 80, 180, 36},       {0.05, -1, -infinity, 20, 80, 36},
        {7, infinity, 1e300, 100, 180, 80},
    };
    for (const Case& c : cases) {
        Configuration config;
        config.glassOpacity = c.glassOpacity;
        config.activationDelay = c.activationDelay;
        config.deadZone = c.deadZone;
        const AnalyticsPreferences preferences(config, QStringLiteral("enabled"));
        EXPECT_EQ(preferences.glassOpacityPercent, c.percent) << c.glassOpacity;
        EXPECT_EQ(preferences.activationDelayMs, c.delayMs) << c.activationDelay;
        EXPECT_EQ(preferences.deadZonePt, c.deadZonePt) << c.deadZone;
    }
}

TEST(AnalyticsPreferences, NamesTheShortcutByTheCustomChordAlone) {
    struct Case {
        const char* name;
        Shortcut preset;
        std::optional<KeyChord> custom;
        bool chordEnabled;
        bool hyperKey;
        const char* type;
    };
    const Case cases[] = {
        {"default", Shortcut::controlOptionCommandSpace, std::nullopt, true, false,
         "controlOptionCommandSpace"},
        {"preset", Shortcut::optionCommand, std::nullopt, true, false, "optionCommand"},
        {"preset switched off, hyper key on", Shortcut::optionCommand, std::nullopt, false, true,
         "optionCommand"},
        {"every preset name", Shortcut::commandShift, std::nullopt, true, false, "commandShift"},
        {"Command+K", Shortcut::controlShift, chord(8, KeyCode::k), true, false, "custom_key"},
        {"Control+Option alone", Shortcut::controlShift, chord(3), false, true, "custom_modifiers"},
        // validated() drops a chord without modifiers, and the preset counts again.
        {"invalid custom chord", Shortcut::controlShift, chord(0, KeyCode::k), true, false, "controlShift"},
    };
    for (const Case& c : cases) {
        Configuration config;
        config.shortcut = c.preset;
        config.customShortcut = c.custom;
        config.activationShortcutEnabled = c.chordEnabled;
        config.hyperKey.enabled = c.hyperKey;
        EXPECT_EQ(AnalyticsPreferences(config, {}).shortcutType, QString::fromUtf8(c.type)) << c.name;
    }
}

TEST(AnalyticsPreferences, TakesTheSettingsAsTheyAre) {
    Configuration config;
    const LaunchItem application{QStringLiteral("Mail"),
                                 QStringLiteral("/usr/share/applications/mail.desktop"),
                                 LaunchItem::Kind::application};
    const LaunchItem folder{QStringLiteral("Files"), QStringLiteral("/home"), LaunchItem::Kind::folder};
    const LaunchItem website{QStringLiteral("Web"), QStringLiteral("https://example.org"),
                             LaunchItem::Kind::website};
    config.slots = {application, std::nullopt, folder,  application,
                    website,     std::nullopt, website, application};
    config.wheelStyle = WheelStyle::paper;
    config.appearance = AppearanceMode::dark;
    config.liquidGlassEnabled = false;
    config.cancellationMode = CancellationMode::oppositeDirection;
    config.hideFrontmost = false;
    config.enabled = false;

    const AnalyticsPreferences preferences(config, QStringLiteral("requires_approval"));

    EXPECT_EQ(preferences.applicationSlots, 3);
    EXPECT_EQ(preferences.folderSlots, 1);
    EXPECT_EQ(preferences.websiteSlots, 2);
    EXPECT_EQ(preferences.wheelStyle, QStringLiteral("paper"));
    EXPECT_EQ(preferences.appearance, QStringLiteral("dark"));
    EXPECT_FALSE(preferences.liquidGlass);
    EXPECT_EQ(preferences.cancellationMode, QStringLiteral("oppositeDirection"));
    EXPECT_FALSE(preferences.hideFrontmost);
    EXPECT_FALSE(preferences.enabled);
    EXPECT_EQ(preferences.loginState, QStringLiteral("requires_approval"));

    const AnalyticsPreferences defaults(Configuration(), QStringLiteral("not_registered"));
    EXPECT_EQ(defaults.wheelStyle, QStringLiteral("compass"));
    EXPECT_EQ(defaults.appearance, QStringLiteral("system"));
    EXPECT_TRUE(defaults.liquidGlass);
    EXPECT_EQ(defaults.cancellationMode, QStringLiteral("key"));
    EXPECT_TRUE(defaults.hideFrontmost);
    EXPECT_TRUE(defaults.enabled);
    EXPECT_EQ(defaults.applicationSlots + defaults.folderSlots + defaults.websiteSlots, 0);

    EXPECT_NE(AnalyticsPreferences(config, QStringLiteral("enabled")),
              AnalyticsPreferences(config, QStringLiteral("not_found")));
}

TEST(AnalyticsCounts, CountsEachActionAndSaturates) {
    AnalyticsCounts counts;
    counts.add(AnalyticsAction::folder);
    EXPECT_EQ(counts, (AnalyticsCounts{0, 1, 0, 0}));
    EXPECT_EQ(counts.total(), 1);
    counts.add(AnalyticsAction::application);
    counts.add(AnalyticsAction::website);
    counts.add(AnalyticsAction::hide);
    counts.add(AnalyticsAction::hide);
    EXPECT_EQ(counts, (AnalyticsCounts{1, 1, 1, 2}));
    EXPECT_EQ(counts.total(), 5);

    AnalyticsCounts full{0, 0, 0, AnalyticsCounts::maximum};
    full.add(AnalyticsAction::hide);
    EXPECT_EQ(full.hides, 1'000'000);

    // A larger count from a file is kept as read until the next action.
    const auto read = decoded<AnalyticsCounts>(
        R"({"applicationOpens":1500000,"folderOpens":0,"websiteOpens":9223372036854775807,"hides":0})", file);
    EXPECT_EQ(read.applicationOpens, 1'500'000);
    EXPECT_EQ(read.total(), std::numeric_limits<std::int64_t>::max());
    AnalyticsCounts raised = read;
    raised.add(AnalyticsAction::application);
    raised.add(AnalyticsAction::website);
    EXPECT_EQ(raised, (AnalyticsCounts{1'000'000, 0, 1'000'000, 0}));
}

TEST(AnalyticsEnvironment, ClampsTheScreenCountWhenMadeButNotWhenRead) {
    const std::pair<std::int64_t, std::int64_t> cases[] = {
        {std::numeric_limits<std::int64_t>::min(), 1}, {-3, 1}, {0, 1}, {1, 1}, {2, 2}, {3, 3}, {5, 3}};
    for (const auto& [given, kept] : cases) {
        const AnalyticsEnvironment environment(QStringLiteral("1.4"), QStringLiteral("140"),
                                               QStringLiteral("26.0"), QStringLiteral("arm64"), given);
        EXPECT_EQ(environment.screenCount, kept) << given;
        EXPECT_EQ(environment.architecture, QStringLiteral("arm64"));
    }
    const auto read = decoded<AnalyticsEnvironment>(
        R"({"appVersion":"1","appBuild":"2","osVersion":"26.0","architecture":"x86_64","screenCount":7})",
        file);
    EXPECT_EQ(read.screenCount, 7);
}

TEST(AnalyticsReport, FileAndWireFormsCarryExactlyTheirKeys) {
    const std::set<std::string> fileKeys = {"schemaVersion",
                                            "eventID",
                                            "installationID",
                                            "kind",
                                            "day",
                                            "observedAt",
                                            "updatedAt",
                                            "revision",
                                            "sequence",
                                            "cohort",
                                            "counts",
                                            "preferences",
                                            "environment",
                                            "counts/applicationOpens",
                                            "counts/folderOpens",
                                            "counts/websiteOpens",
                                            "counts/hides",
                                            "preferences/wheelStyle",
                                            "preferences/appearance",
                                            "preferences/liquidGlass",
                                            "preferences/glassOpacityPercent",
                                            "preferences/shortcutType",
                                            "preferences/cancellationMode",
                                            "preferences/activationDelayMs",
                                            "preferences/deadZonePt",
                                            "preferences/hideFrontmost",
                                            "preferences/enabled",
                                            "preferences/applicationSlots",
                                            "preferences/folderSlots",
                                            "preferences/websiteSlots",
                                            "preferences/loginState",
                                            "environment/appVersion",
                                            "environment/appBuild",
                                            "environment/osVersion",
                                            "environment/architecture",
                                            "environment/screenCount"};
    const std::set<std::string> wireKeys = {"schema_version",
                                            "event_id",
                                            "installation_id",
                                            "kind",
                                            "day",
                                            "observed_at",
                                            "updated_at",
                                            "revision",
                                            "sequence",
                                            "cohort",
                                            "counts",
                                            "preferences",
                                            "environment",
                                            "counts/application_opens",
                                            "counts/folder_opens",
                                            "counts/website_opens",
                                            "counts/hides",
                                            "preferences/wheel_style",
                                            "preferences/appearance",
                                            "preferences/liquid_glass",
                                            "preferences/glass_opacity_percent",
                                            "preferences/shortcut_type",
                                            "preferences/cancellation_mode",
                                            "preferences/activation_delay_ms",
                                            "preferences/dead_zone_pt",
                                            "preferences/hide_frontmost",
                                            "preferences/enabled",
                                            "preferences/application_slots",
                                            "preferences/folder_slots",
                                            "preferences/website_slots",
                                            "preferences/login_state",
                                            "environment/app_version",
                                            "environment/app_build",
                                            "environment/os_version",
                                            "environment/architecture",
                                            "environment/screen_count"};
    const AnalyticsReport report = sampleReport();

    const QByteArray inFile = encoded(report, file);
    const QByteArray onWire = encoded(report, wire);

    EXPECT_EQ(keysOf(inFile), fileKeys);
    EXPECT_EQ(keysOf(onWire), wireKeys);
    EXPECT_TRUE(inFile.contains("\"eventID\"") && !inFile.contains("\"event_id\""));
    EXPECT_TRUE(onWire.contains("\"event_id\"") && !onWire.contains("\"eventID\""));
    EXPECT_EQ(decoded<AnalyticsReport>(inFile, file), report);
    EXPECT_EQ(decoded<AnalyticsReport>(onWire, wire), report);
    // Each form reads only its own keys.
    EXPECT_FALSE(readable<AnalyticsReport>(inFile, wire));
    EXPECT_FALSE(readable<AnalyticsReport>(onWire, file));
}

TEST(AnalyticsReport, EveryMemberIsRequiredWithItsType) {
    const AnalyticsReport report = sampleReport();
    for (const AnalyticsKeyForm form : {file, wire}) {
        const QByteArray text = encoded(report, form);
        ASSERT_EQ(test::memberPaths(text).size(), keysOf(text).size());
        for (const QStringList& path : test::memberPaths(text)) {
            const QString where = path.join(u'/');
            EXPECT_FALSE(readable<AnalyticsReport>(
                test::edited(text, path, [](QJsonObject& parent, const QString& key) { parent.remove(key); }),
                form))
                << "missing " << where.toStdString();
            EXPECT_FALSE(readable<AnalyticsReport>(
                test::edited(text, path,
                             [](QJsonObject& parent, const QString& key) { parent[key] = QJsonValue::Null; }),
                form))
                << "null " << where.toStdString();
            for (const QJsonValue& wrong : test::mistyped(test::memberAt(text, path))) {
                EXPECT_FALSE(readable<AnalyticsReport>(
                    test::edited(text, path,
                                 [&wrong](QJsonObject& parent, const QString& key) { parent[key] = wrong; }),
                    form))
                    << "mistyped " << where.toStdString();
            }
            // A member that no field names is ignored, at every level.
            const QByteArray extended = test::edited(
                text, path, [](QJsonObject& parent, const QString&) { parent[QStringLiteral("extra")] = 1; });
            EXPECT_EQ(decoded<AnalyticsReport>(extended, form), report)
                << "extra beside " << where.toStdString();
        }
    }
}

TEST(AnalyticsReport, ValuesAreReadUnchanged) {
    AnalyticsReport report = sampleReport();
    report.schemaVersion = -7;
    report.revision = std::numeric_limits<std::int64_t>::max();
    report.sequence = std::numeric_limits<std::int64_t>::min();
    report.kind = QStringLiteral("unheard_of");
    report.day = QStringLiteral("not a day");
    report.counts = {2'000'000, -1, 0, 0};
    report.preferences.glassOpacityPercent = 33;
    report.preferences.shortcutType = QString::fromUtf8("\"快捷\" \\ \t é 😀");
    report.environment.screenCount = 0;
    for (const AnalyticsKeyForm form : {file, wire}) {
        EXPECT_EQ(decoded<AnalyticsReport>(encoded(report, form), form), report);
    }
    // An integral number written with an exponent is the same integer.
    const QByteArray text = encoded(sampleReport(), file).replace("\"revision\":4", "\"revision\":4e0");
    EXPECT_EQ(decoded<AnalyticsReport>(text, file).revision, 4);
}

TEST(AnalyticsReceipt, HasTheCollectorsKeysInBothForms) {
    struct Case {
        const char* json;
        std::optional<AnalyticsReceipt> receipt;
    };
    const Case cases[] = {
        {R"({"event_id":"e1","revision":3})", AnalyticsReceipt{QStringLiteral("e1"), 3}},
        {R"({"event_id":"e1","revision":3,"eventID":"other","note":[]})",
         AnalyticsReceipt{QStringLiteral("e1"), 3}},
        {R"({"event_id":"e1","revision":-2})", AnalyticsReceipt{QStringLiteral("e1"), -2}},
        {R"({"eventID":"e1","revision":3})", std::nullopt},
        {R"({"event_id":"e1"})", std::nullopt},
        {R"({"event_id":null,"revision":3})", std::nullopt},
        {R"({"event_id":"e1","revision":"3"})", std::nullopt},
        {R"({"event_id":"e1","revision":3.5})", std::nullopt},
        {R"({"event_id":7,"revision":3})", std::nullopt},
        {R"(["e1",3])", std::nullopt},
    };
    for (const Case& c : cases) {
        for (const AnalyticsKeyForm form : {file, wire}) {
            std::optional<AnalyticsReceipt> read;
            try {
                read = decoded<AnalyticsReceipt>(QByteArray(c.json), form);
            } catch (const DecodingError&) {
            }
            EXPECT_EQ(read, c.receipt) << c.json;
        }
    }
    const AnalyticsReceipt receipt{QStringLiteral("e1"), 3};
    EXPECT_EQ(encoded(receipt, file), encoded(receipt, wire));
    EXPECT_EQ(encoded(receipt, file), R"({"event_id":"e1","revision":3})");
}

TEST(AnalyticsEntry, PairsTheReportWithItsAcknowledgedRevision) {
    const AnalyticsEntry entry{sampleReport(), 2};
    const QByteArray text = encoded(entry, file);
    EXPECT_EQ(keysOf(text).count("uploadedRevision"), 1u);
    EXPECT_EQ(keysOf(text).count("report/eventID"), 1u);
    EXPECT_EQ(decoded<AnalyticsEntry>(text, file), entry);
    for (const char* key : {"\"report\"", "\"uploadedRevision\""}) {
        EXPECT_FALSE(readable<AnalyticsEntry>(QByteArray(text).replace(key, "\"other\""), file)) << key;
    }
}
