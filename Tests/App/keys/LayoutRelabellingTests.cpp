/*
 * Stores chords recorded on one keyboard layout and checks the names that the store, the wheel and
 * the shortcuts page give them after a switch to another. The stored key code stays the same; the
 * label shown is worked out from the layout returned by a function that the test controls. The
 * loop sets the layout, then reads each view, and at the end the stored configuration must be what
 * it was before.
 */
#include "Linux/XkbKeyboardLayout.h"
#include "QtPrinters.h"
#include "applications/ApplicationPickerView.h"
#include "applications/ApplicationShortcutsView.h"
#include "keys/KeyCode.h"
#include "keys/ShortcutRecorder.h"
#include "kit/KitTestSupport.h"
#include "store/StoreWorld.h"
#include "wheel/WheelOverlay.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace corvelle;

namespace {

// Builds a layout from its XKB name, or returns null when its characters cannot be loaded, which
// the test checks before use.
std::shared_ptr<const KeyboardLayout> layout(const char* name) {
    std::optional<XkbKeyCharacters> characters = XkbKeyCharacters::fromNames(QString::fromLatin1(name));
    return characters ? std::make_shared<XkbKeyboardLayout>(std::move(*characters)) : nullptr;
}

// Finds the button by the start of its accessible name, which holds the application and the
// column; the keys follow after the colon and differ by layout, so they are left out. Returns null
// if no button matches.
ShortcutRecorder::RecorderButton* recorder(QWidget& page, const QString& column) {
    const QString prefix = QStringLiteral("录入Alpha的快捷键（") + column + QStringLiteral("）：");
    for (auto* button : page.findChildren<ShortcutRecorder::RecorderButton*>()) {
        if (button->accessibleName().startsWith(prefix)) {
            return button;
        }
    }
    return nullptr;
}

} // namespace

// Chords recorded on a US keyboard, shown after the user switched to a German one, where the keys at Z's
// and Y's places trade letters and the key at the semicolon's place types Ö.
TEST(LayoutRelabelling, EveryViewOfAStoredChordNamesItsKeyForTheLayoutInUse) {
    test::EnvironmentScope scope{ColorScheme::light};
    test::StoreWorld world;
    std::shared_ptr<const KeyboardLayout> current = layout("us");
    const std::shared_ptr<const KeyboardLayout> german = layout("de");
    ASSERT_TRUE(current && german);
    // Reads current at each call, so the assignment in the loop switches the layout for those who
    // hold this function.
    world.hyper.platform.keyboardLayout = [&current] { return current; };
    auto store = world.makeStore();

    Configuration config = store->config();
    config.hyperKey.enabled = false;
    // With this on and the hyper key off, the activation label comes from customShortcut.
    config.activationShortcutEnabled = true;
    config.customShortcut = KeyChord{ShortcutModifiers::control() | ShortcutModifiers::option(),
                                     KeyInput{KeyCode::z, QStringLiteral("Z")}};
    config.cancellationMode = CancellationMode::key;
    config.cancelKey = KeyInput{KeyCode::semicolon, QStringLiteral(";")};
    // The first chord appears in the ordinary column and the second in the hyper key column, where
    // it has no modifiers of its own and the keycap for the hyper key stands in front.
    config.applicationShortcuts = {
        ApplicationShortcut(test::applicationItem(QStringLiteral("Alpha")),
                            KeyChord{ShortcutModifiers::command(), KeyInput{KeyCode::y, QStringLiteral("Y")}},
                            KeyChord{ShortcutModifiers::none(), KeyInput{KeyCode::z, QStringLiteral("Z")}})};
    store->setConfig(config);
    // Read back from the store, so that whatever setConfig() may have adjusted does not count as a
    // change at the end.
    const Configuration stored = store->config();

    // One wheel for the whole run, as the program keeps it: it follows the layout each time it shows.
    WheelOverlay wheel(*store, nullptr, nullptr);
    struct Case {
        const char* what;
        const char* name;
        std::shared_ptr<const KeyboardLayout> layout;
        QString activation;
        QString cancelKey;
        QStringList ordinaryKeycaps;
        QStringList hyperKeycaps;
    };
    // Z's place yields Y on the German layout, so Ctrl Alt Z reads Ctrl Alt Y, and Super Y reads
    // Super Z in the same pass.
    const Case cases[] = {
        {"as recorded",
         "us",
         current,
         QStringLiteral("Ctrl Alt Z"),
         QStringLiteral(";"),
         {QStringLiteral("Super"), QStringLiteral("Y")},
         {QStringLiteral("Caps Lock"), QStringLiteral("Z")}},
        {"on the other layout",
         "de",
         german,
         QStringLiteral("Ctrl Alt Y"),
         QStringLiteral("Ö"),
         {QStringLiteral("Super"), QStringLiteral("Z")},
         {QStringLiteral("Caps Lock"), QStringLiteral("Y")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        current = c.layout;

        EXPECT_EQ(store->activationLabel(), c.activation);
        EXPECT_EQ(store->activationToolTip(), QStringLiteral("Corvelle · 按住 ") + c.activation +
                                                  QStringLiteral("，鼠标或方向键选择，松手打开"));

        wheel.show();
        EXPECT_EQ(wheel.caption(), c.activation);
        EXPECT_EQ(wheel.cancelHint().keycap, c.cancelKey);
        wheel.hide();

        ApplicationShortcutsView page(*store, *world.hyper.platform.accessibilityTrust,
                                      world.hyper.platform.keyboardLayout);
        page.resize(860, 620);
        page.show();
        QCoreApplication::processEvents();
        ShortcutRecorder::RecorderButton* ordinary = recorder(page, QStringLiteral("普通快捷键"));
        ShortcutRecorder::RecorderButton* hyper = recorder(page, QStringLiteral("超级键"));
        ASSERT_NE(ordinary, nullptr);
        ASSERT_NE(hyper, nullptr);
        EXPECT_EQ(ordinary->keycapLabels(), c.ordinaryKeycaps);
        EXPECT_TRUE(ordinary->accessibleName().endsWith(c.ordinaryKeycaps.join(u' ')))
            << ordinary->accessibleName().toStdString();
        EXPECT_EQ(hyper->keycapLabels(), c.hyperKeycaps);
        test::saveRender(test::renderOnBackground(&page),
                         QStringLiteral("layout-relabelled-shortcuts-") + QString::fromLatin1(c.name));
    }
    EXPECT_EQ(store->config(), stored) << "showing relabels, it stores nothing";
    // The recorded label is still the US one, although the last pass showed Y.
    EXPECT_EQ(store->config().customShortcut->key->label, QStringLiteral("Z"));
}
