#include "Simulated/SimulatedAccessibilityTrust.h"
#include "Simulated/SimulatedEventTap.h"
#include "Simulated/SimulatedKeyboardServices.h"
#include "TempDir.h"
#include "hyperkey/HIDKeyMapping.h"

#include <QFile>
#include <QJsonValue>

#include <gtest/gtest.h>

using namespace corvelle;

namespace {
SimulatedKeyboard keyboard(std::uint64_t id, bool refuses = false) {
    SimulatedKeyboard k;
    k.registryID = id;
    k.refusesWrites = refuses;
    return k;
}
} // namespace

TEST(SimulatedKeyboards, OneStateForEveryObjectOnTheFolder) {
    test::TempDir state;
    SimulatedKeyboardServices::setKeyboards(state.path(),
                                            {keyboard(0x100000001), keyboard(0x100000002, true)});
    SimulatedKeyboardServices first(state.path());
    SimulatedKeyboardServices second(state.path());
    const QVariant mapping = HIDKeyMapping::toUserKeyMapping({HIDKeyMapping::capsToF18()});

    EXPECT_FALSE(first.userKeyMapping(0x100000001).isValid());
    EXPECT_TRUE(first.setUserKeyMapping(0x100000001, mapping));
    EXPECT_EQ(HIDKeyMapping::fromUserKeyMapping(second.userKeyMapping(0x100000001)),
              std::vector<HIDKeyMapping>{HIDKeyMapping::capsToF18()});

    EXPECT_FALSE(first.setUserKeyMapping(0x100000002, mapping));
    EXPECT_FALSE(second.userKeyMapping(0x100000002).isValid());
    EXPECT_FALSE(first.setUserKeyMapping(0x100000003, mapping)) << "no such keyboard";

    const std::vector<SimulatedKeyboard> keyboards = SimulatedKeyboardServices::keyboards(state.path());
    ASSERT_EQ(keyboards.size(), 2u);
    EXPECT_EQ(keyboards[1].refusedWrites, 1);
    ASSERT_EQ(second.services().size(), 2u);
    EXPECT_EQ(second.services()[1].registryID, 0x100000002u);
    EXPECT_EQ(second.services()[1].usagePage, 1u);
    EXPECT_EQ(second.services()[1].usage, 6u);
}

TEST(SimulatedKeyboards, UnreadableStateListsNothingAndIsNotOverwritten) {
    test::TempDir state;
    QFile file(state.file(QStringLiteral("keyboards.json")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{\"keyboards\": [");
    file.close();
    SimulatedKeyboardServices services(state.path());
    EXPECT_TRUE(services.services().empty());
    EXPECT_FALSE(services.setUserKeyMapping(1, QVariantList{}));
    EXPECT_EQ(test::readAll(state.file(QStringLiteral("keyboards.json"))), "{\"keyboards\": [");
}

TEST(SimulatedEventTap, RecordsPostedEventsExactlyAndInOrder) {
    test::TempDir state;
    SimulatedEventTap tap(state.path());
    const EventRecord first = EventRecord::syntheticModifierEvent(0x100108);
    EventRecord second{14, 0, false, 0xa00, 0, 123456789012345, 8, 0x390a00};
    ASSERT_TRUE(tap.post(first, EventTap::Location::session));
    ASSERT_TRUE(SimulatedEventTap(state.path()).post(second, EventTap::Location::hid));
    EXPECT_EQ(SimulatedEventTap::postedEvents(state.path()), (std::vector<EventRecord>{first, second}));
    EXPECT_EQ(first.userData, EventRecord::ownEventMarker) << "the 64-bit marker survives the file";
}

TEST(SimulatedAccessibilityTrust, UntrustedUntilGranted) {
    test::TempDir state;
    SimulatedAccessibilityTrust trust(state.path());
    EXPECT_FALSE(trust.isTrusted());
    SimulatedAccessibilityTrust::setTrusted(state.path(), true);
    EXPECT_TRUE(trust.isTrusted());
    SimulatedAccessibilityTrust::setTrusted(state.path(), false);
    EXPECT_FALSE(trust.isTrusted());
}
