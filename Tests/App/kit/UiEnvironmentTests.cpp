/*
 * Checks how the user's choice, environment variables, desktop settings and palette combine into
 * the colour scheme and motion settings that views see, and when changes are announced. It then
 * checks how desktop values are decoded from D-Bus variants. The last test joins both halves:
 * FakePortal answers on a private bus, and a UiEnvironment reads from it and follows its signals.
 * That test depends on the event loop running, because the portal and the program share one
 * thread.
 */
#include "PrivateBus.h"
#include "kit/DesktopSettingsPortal.h"
#include "kit/UiEnvironment.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace corvelle;

namespace {

// Starts from an empty environment and not the process's own, so variables set on the machine
// running the tests can't change a result.
QProcessEnvironment variables(std::initializer_list<std::pair<const char*, const char*>> entries) {
    QProcessEnvironment environment;
    for (const auto& [name, value] : entries) {
        environment.insert(QString::fromLatin1(name), QString::fromLatin1(value));
    }
    return environment;
}

} // namespace

TEST(UiEnvironment, OverridesAppearanceAndDesktopSettingsCombine) {
    using Desktop = UiEnvironment::Desktop;
    // The desktop's two fields are the preferred scheme and whether animations are enabled. An
    // empty one means the desktop said nothing. Note the inversion: animations true means
    // reduceMotion false.
    struct Case {
        const char* name;
        QProcessEnvironment environment;
        Desktop desktop;
        AppearanceMode appearance;
        ColorScheme scheme;
        bool reduceMotion;
        bool reduceTransparency;
    };
    // For the scheme, an explicit light or dark choice wins, then the variable, then the desktop,
    // then the palette. Values must match exactly, so "Dark" is passed over and the desktop's
    // light applies. For motion, "1" and "0" override the desktop, while "yes" is ignored and the
    // desktop's disabled animations count.
    const Case cases[] = {
        // The offscreen palette is light, which is what a silent desktop falls back to.
        {"silent desktop", {}, {}, AppearanceMode::system, ColorScheme::light, false, false},
        {"desktop prefers dark",
         {},
         {ColorScheme::dark, true},
         AppearanceMode::system,
         ColorScheme::dark,
         false,
         false},
        {"animations off",
         {},
         {std::nullopt, false},
         AppearanceMode::system,
         ColorScheme::light,
         true,
         false},
        {"chosen light beats a dark desktop",
         {},
         {ColorScheme::dark, {}},
         AppearanceMode::light,
         ColorScheme::light,
         false,
         false},
        {"chosen dark beats a light desktop",
         {},
         {ColorScheme::light, {}},
         AppearanceMode::dark,
         ColorScheme::dark,
         false,
         false},
        {"variable replaces the desktop",
         variables({{"CORVELLE_COLOR_SCHEME", "dark"}}),
         {ColorScheme::light, {}},
         AppearanceMode::system,
         ColorScheme::dark,
         false,
         false},
        {"variable does not beat a choice",
         variables({{"CORVELLE_COLOR_SCHEME", "dark"}}),
         {},
         AppearanceMode::light,
         ColorScheme::light,
         false,
         false},
        {"unknown variable value is ignored",
         variables({{"CORVELLE_COLOR_SCHEME", "Dark"}}),
         {ColorScheme::light, {}},
         AppearanceMode::system,
         ColorScheme::light,
         false,
         false},
        {"motion variable on",
         variables({{"CORVELLE_REDUCE_MOTION", "1"}}),
         {std::nullopt, true},
         AppearanceMode::system,
         ColorScheme::light,
         true,
         false},
        {"motion variable off",
         variables({{"CORVELLE_REDUCE_MOTION", "0"}}),
         {std::nullopt, false},
         AppearanceMode::system,
         ColorScheme::light,
         false,
         false},
        {"motion variable garbage",
         variables({{"CORVELLE_REDUCE_MOTION", "yes"}}),
         {std::nullopt, false},
         AppearanceMode::system,
         ColorScheme::light,
         true,
         false},
        {"transparency variable",
         variables({{"CORVELLE_REDUCE_TRANSPARENCY", "1"}}),
         {},
         AppearanceMode::system,
         ColorScheme::light,
         false,
         true},
    };
    for (const Case& c : cases) {
        UiEnvironment environment(c.environment);
        environment.setDesktop(c.desktop);
        environment.setAppearance(c.appearance);
        EXPECT_EQ(environment.colorScheme(), c.scheme) << c.name;
        EXPECT_EQ(environment.reduceMotion(), c.reduceMotion) << c.name;
        EXPECT_EQ(environment.reduceTransparency(), c.reduceTransparency) << c.name;
        // The colours must follow the resolved scheme, not the desktop's preference or the raw
        // choice.
        EXPECT_EQ(environment.colors().accent, UiColors::forScheme(c.scheme).accent) << c.name;
    }
}

// Signals are tied to the resolved values and not to the setter calls. The environment starts
// light from the palette, so the first desktop report of dark is a real change.
TEST(UiEnvironment, AnnouncesOnlyChangesOfWhatViewsSee) {
    UiEnvironment environment{QProcessEnvironment()};
    QSignalSpy schemes(&environment, &UiEnvironment::colorSchemeChanged);
    QSignalSpy motions(&environment, &UiEnvironment::reduceMotionChanged);
    QSignalSpy changes(&environment, &UiEnvironment::changed);

    environment.setDesktop({ColorScheme::dark, std::nullopt});
    ASSERT_EQ(schemes.count(), 1);
    EXPECT_EQ(schemes.at(0).at(0).value<ColorScheme>(), ColorScheme::dark);
    EXPECT_EQ(changes.count(), 1);

    // The same scheme again, and a desktop change hidden by the user's choice, are not changes.
    environment.setDesktop({ColorScheme::dark, std::nullopt});
    environment.setAppearance(AppearanceMode::dark);
    environment.setDesktop({ColorScheme::light, std::nullopt});
    EXPECT_EQ(schemes.count(), 1);
    EXPECT_EQ(changes.count(), 1);

    // Giving up the choice uncovers the light desktop reported earlier, so the scheme changes now
    // although the desktop sent nothing new.
    environment.setAppearance(AppearanceMode::system);
    EXPECT_EQ(schemes.count(), 2);
    environment.setDesktop({ColorScheme::light, false});
    EXPECT_EQ(motions.count(), 1);
    // One for each visible change: to dark, back to light, and reduced motion.
    EXPECT_EQ(changes.count(), 3);
}

TEST(DesktopSettingsPortal, ReadsTheSchemeFromNestedVariantsOfTheRightType) {
    // Wraps a value in one more D-Bus variant, as replies over the bus do.
    const auto nested = [](const QVariant& value) { return QVariant::fromValue(QDBusVariant(value)); };
    struct Case {
        QVariant value;
        std::optional<ColorScheme> scheme;
    };
    // Unsigned 1 means dark and 2 means light; 0 and 3 give no preference. The type matters as
    // much as the number: a signed 1 is refused. Nested variants are unwrapped until a plain value
    // remains, here through two layers.
    const Case cases[] = {
        {QVariant(1u), ColorScheme::dark},
        {QVariant(2u), ColorScheme::light},
        {QVariant(0u), std::nullopt},
        {QVariant(3u), std::nullopt},
        {nested(nested(QVariant(1u))), ColorScheme::dark},
        {QVariant(1), std::nullopt},
        {QVariant(QStringLiteral("prefer-dark")), std::nullopt},
        {QVariant(), std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DesktopSettingsPortal::colorSchemeFromValue(c.value), c.scheme) << c.value.typeName();
    }
    EXPECT_EQ(DesktopSettingsPortal::booleanFromValue(nested(QVariant(false))), false);
    // An unsigned zero isn't taken for false; a value that isn't a boolean gives nothing.
    EXPECT_EQ(DesktopSettingsPortal::booleanFromValue(QVariant(0u)), std::nullopt);
}

namespace {

// The settings portal as the desktop offers it, on a private bus.
class FakePortal : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    // Keyed by namespace and key joined with one space, which is how Read() builds its lookup.
    QHash<QString, QVariant> values;

public Q_SLOTS:
    QDBusVariant Read(const QString& nameSpace, const QString& key) {
        const auto found = values.constFind(nameSpace + u' ' + key);
        if (found == values.constEnd()) {
            // Once an error reply has been sent, Qt ignores the slot's return value, so the empty
            // variant below never reaches the caller.
            sendErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"),
                           QStringLiteral("not found"));
            return {};
        }
        // Read answers the value inside a second variant.
        return QDBusVariant(QVariant::fromValue(QDBusVariant(*found)));
    }
};

} // namespace

TEST(DesktopSettingsPortal, FollowsTheDesktopOverTheBus) {
    test::PrivateBus bus;
    ASSERT_FALSE(bus.address().isEmpty()) << test::PrivateBus::requirement;
    // Two separately named connections make the portal and the program distinct peers, so calls
    // and signals really cross the bus.
    QDBusConnection desktop = QDBusConnection::connectToBus(bus.address(), QStringLiteral("desktop"));
    ASSERT_TRUE(desktop.isConnected());
    FakePortal portal;
    portal.values.insert(QStringLiteral("org.freedesktop.appearance color-scheme"), QVariant(1u));
    // The service and object are registered before followDesktop(), so that the program's first
    // read finds a portal to answer it.
    ASSERT_TRUE(desktop.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
    ASSERT_TRUE(desktop.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &portal,
                                       QDBusConnection::ExportAllSlots));

    UiEnvironment environment{QProcessEnvironment()};
    QSignalSpy schemes(&environment, &UiEnvironment::colorSchemeChanged);
    environment.followDesktop(QDBusConnection::connectToBus(bus.address(), QStringLiteral("program")));
    // Waiting has to process events, because the portal's slot and the program's reply are both
    // delivered on this thread. A plain sleep would block the two of them.
    EXPECT_TRUE(QTest::qWaitFor([&] { return environment.colorScheme() == ColorScheme::dark; }, 10000));
    // The animation setting is missing here, so motion stays on.
    EXPECT_FALSE(environment.reduceMotion());

    QDBusMessage changed = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/portal/desktop"),
                                                      QStringLiteral("org.freedesktop.portal.Settings"),
                                                      QStringLiteral("SettingChanged"));
    // The portal's stored values stay as they were, so the new setting can only come from the
    // signal's own arguments. Signals carry the value in one variant, where Read() uses two.
    changed << QStringLiteral("org.gnome.desktop.interface") << QStringLiteral("enable-animations")
            << QVariant::fromValue(QDBusVariant(false));
    ASSERT_TRUE(desktop.send(changed));
    EXPECT_TRUE(QTest::qWaitFor([&] { return environment.reduceMotion(); }, 10000));

    QDBusMessage light = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/portal/desktop"),
                                                    QStringLiteral("org.freedesktop.portal.Settings"),
                                                    QStringLiteral("SettingChanged"));
    light << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme")
          << QVariant::fromValue(QDBusVariant(2u));
    ASSERT_TRUE(desktop.send(light));
    EXPECT_TRUE(QTest::qWaitFor([&] { return environment.colorScheme() == ColorScheme::light; }, 10000));
    // Light to dark at the start, then dark to light. The animation signal in between must not
    // count as a scheme change.
    EXPECT_EQ(schemes.count(), 2);

    // Qt keeps named connections until they are removed by name, so they are dropped here while
    // the private bus still exists.
    QDBusConnection::disconnectFromBus(QStringLiteral("program"));
    QDBusConnection::disconnectFromBus(QStringLiteral("desktop"));
}

#include "UiEnvironmentTests.moc"
