#include "QtPrinters.h"
#include "settings/PreferencesSection.h"
#include "settings/SettingsSection.h"

#include <gtest/gtest.h>

using namespace corvelle;

TEST(Sections, TitlesAreTheRawValuesAndNothingElseMaps) {
    for (const SettingsSection section : SettingsSection::allCases()) {
        EXPECT_EQ(SettingsSection::fromRawValue(section.rawValue()), section);
        EXPECT_EQ(section.title(), section.rawValue());
        EXPECT_EQ(SettingsSection::fromRawValue(section.rawValue() + u' '), std::nullopt);
    }
    for (const PreferencesSection section : PreferencesSection::allCases()) {
        EXPECT_EQ(PreferencesSection::fromRawValue(section.rawValue()), section);
        EXPECT_EQ(section.id(), section.rawValue());
        EXPECT_EQ(PreferencesSection::fromRawValue(section.rawValue().left(1)), std::nullopt);
    }
    // The page names and the section names are separate sets.
    for (const SettingsSection page : SettingsSection::allCases()) {
        EXPECT_EQ(PreferencesSection::fromRawValue(page.rawValue()), std::nullopt);
    }
    EXPECT_EQ(SettingsSection::fromRawValue(u"wheel"), std::nullopt);
    EXPECT_EQ(PreferencesSection::fromRawValue(u"general"), std::nullopt);
    EXPECT_EQ(PreferencesSection::fromRawValue(u""), std::nullopt);
}
