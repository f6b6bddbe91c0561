/*
 * Checks that enumeration values survive the trip through their raw text and that other text is
 * refused. The loops run over allCases(), so a case added to that list is checked without touching
 * the tests.
 */
#include "QtPrinters.h"
#include "hyperkey/HyperWheelTrigger.h"
#include "keys/ShortcutRecordingMode.h"
#include "look/AppearanceMode.h"
#include "settings/LaunchItem.h"
#include "wheel/WheelStyle.h"

#include <gtest/gtest.h>

using namespace corvelle;

TEST(Enumerations, RawValuesAreExactAndCaseSensitive) {
    for (const WheelStyle style : WheelStyle::allCases()) {
        EXPECT_EQ(WheelStyle::fromRawValue(style.rawValue()), style);
        // This holds only while a raw value contains a lower-case letter; one made of digits alone
        // would equal its upper-case form and be accepted.
        EXPECT_EQ(WheelStyle::fromRawValue(style.rawValue().toUpper()), std::nullopt);
        EXPECT_FALSE(style.title().isEmpty());
        EXPECT_FALSE(style.detail().isEmpty());
    }
    // Near misses: matching neither trims blanks nor ignores case.
    for (const char* raw : {"", "Compass", "compass ", "petals"}) {
        EXPECT_EQ(WheelStyle::fromRawValue(QString::fromUtf8(raw)), std::nullopt) << raw;
    }
    for (const AppearanceMode mode : AppearanceMode::allCases()) {
        EXPECT_EQ(AppearanceMode::fromRawValue(mode.rawValue()), mode);
    }
    EXPECT_EQ(AppearanceMode::fromRawValue(u"Dark"), std::nullopt);
    for (const HyperWheelTrigger trigger : HyperWheelTrigger::allCases()) {
        EXPECT_EQ(HyperWheelTrigger::fromRawValue(trigger.rawValue()), trigger);
    }
    for (const LaunchItem::Kind kind : LaunchItem::Kind::allCases()) {
        EXPECT_EQ(LaunchItem::Kind::fromRawValue(kind.rawValue()), kind);
    }
}

// Both recording modes have to count as recording, not just the standard one.
TEST(Enumerations, OnlyNoneIsNotRecording) {
    EXPECT_FALSE(ShortcutRecordingMode(ShortcutRecordingMode::none).isRecording());
    EXPECT_TRUE(ShortcutRecordingMode(ShortcutRecordingMode::standard).isRecording());
    EXPECT_TRUE(ShortcutRecordingMode(ShortcutRecordingMode::application).isRecording());
}
