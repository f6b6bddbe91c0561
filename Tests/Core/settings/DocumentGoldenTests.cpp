#include "GoldenFile.h"
#include "QtPrinters.h"
#include "keys/KeyCode.h"
#include "settings/FirstRunDraft.h"
#include "settings/SettingsDocument.h"

#include <gtest/gtest.h>

using namespace corvelle;

namespace {

KeyChord chord(std::uint8_t modifiers, std::uint16_t code, const char* label) {
    return {ShortcutModifiers{modifiers}, KeyInput{code, QString::fromUtf8(label)}};
}

QUuid uuid(const char16_t* text) {
    return QUuid::fromString(QStringView(text));
}

// Every kind of member: empty and filled slots, text that needs escaping, each shortcut shape, numbers with
// and without a fraction.
Configuration fullConfiguration() {
    Configuration config;
    config.slots[0] =
        LaunchItem{QString::fromUtf8("文档 \"手册\" \\ a/b\tc\x01 é 😀"),
                   QStringLiteral("https://example.org/a?b=1&c=%20d#e"), LaunchItem::Kind::website};
    config.slots[2] =
        LaunchItem{QStringLiteral("Files"), QStringLiteral("~/Documents"), LaunchItem::Kind::folder};
    config.slots[7] =
        LaunchItem{QStringLiteral("Editor"), QStringLiteral("/usr/share/applications/editor.desktop"),
                   LaunchItem::Kind::application};
    const LaunchItem mail{QStringLiteral("Mail"), QStringLiteral("/usr/share/applications/mail.desktop"),
                          LaunchItem::Kind::application};
    const LaunchItem terminal{QStringLiteral("终端"), QStringLiteral("/usr/share/applications/term.desktop"),
                              LaunchItem::Kind::application};
    config.applicationShortcuts = {
        ApplicationShortcut(uuid(u"6f1c2a3b-4d5e-4f60-8a7b-9c0d1e2f3a4b"), mail, chord(3, KeyCode::k, "K"),
                            chord(4, KeyCode::one, "1")),
        ApplicationShortcut(uuid(u"00000000-0000-4000-8000-000000000001"), terminal, std::nullopt,
                            chord(0, KeyCode::t, "T")),
        ApplicationShortcut(uuid(u"ffffffff-ffff-4fff-bfff-ffffffffffff"), mail),
    };
    config.customShortcut = chord(10, KeyCode::j, "J");
    config.hyperKey.source = HyperKeySource::rightCommand();
    config.hyperKey.wheelTrigger = HyperWheelTrigger::keyAndSpace;
    config.hyperKey.doubleTapOriginalKey = false;
    config.cancellationMode = CancellationMode::oppositeDirection;
    config.cancelKey = KeyInput{KeyCode::deleteKey, QStringLiteral("⌫")};
    config.activationDelay = 0.27;
    config.deadZone = 41.5;
    config.glassOpacity = 0.33;
    config.appearance = AppearanceMode::dark;
    config.wheelStyle = WheelStyle::magnetic;
    config.liquidGlassEnabled = false;
    config.hasCompletedOnboarding = true;
    return config;
}

} // namespace

TEST(SettingsDocumentGolden, WritesAndReadsTheKeptBytes) {
    struct Case {
        const char* file;
        Configuration configuration;
    };
    const Case cases[] = {
        {"settings-default.json", Configuration()},
        {"settings-full.json", fullConfiguration()},
    };
    for (const Case& c : cases) {
        const QByteArray golden = test::goldenFile(QStringLiteral("Core/settings/golden/") + c.file);
        ASSERT_EQ(c.configuration.validated(), c.configuration) << c.file << ": the fixture is valid";
        EXPECT_EQ(SettingsDocument::encode(c.configuration).toStdString(), golden.toStdString()) << c.file;
        const Configuration read = SettingsDocument::decode(golden);
        EXPECT_EQ(read, c.configuration) << c.file;
        EXPECT_EQ(SettingsDocument::encode(read), golden) << c.file;
    }
}

TEST(FirstRunDraftGolden, WritesAndReadsTheKeptBytes) {
    HyperKeyConfiguration hyperKey;
    hyperKey.enabled = false;
    hyperKey.source = HyperKeySource{KeyCode::f19, QString::fromUtf8("F19 \"键\"")};
    hyperKey.includesShift = false;
    const struct {
        const char* file;
        FirstRunDraft draft;
    } cases[] = {
        {"draft-recommended.json", FirstRunDraft::recommended()},
        {"draft-custom.json", FirstRunDraft(FirstRunStep::permission, FirstRunInput::standardShortcut,
                                            WheelStyle::orbit, hyperKey, chord(5, KeyCode::k, "K"), false)},
    };
    for (const auto& c : cases) {
        const QByteArray golden = test::goldenFile(QStringLiteral("Core/settings/golden/") + c.file);
        EXPECT_EQ(c.draft.encode().toStdString(), golden.toStdString()) << c.file;
        EXPECT_EQ(FirstRunDraft::decode(golden), c.draft) << c.file;
    }
}
