/*
 * Checks that the simulated services keep their state in a folder and not in the object: two
 * objects on one path see each other's writes, and static functions on that path arrange or
 * inspect the state without an object. Keyboards, posted events, trust, hot keys, the compositor
 * and the keyboard grab are tried singly in fresh temporary folders, with refusals and unreadable
 * state beside the working cases. Other tests build a whole Platform and find its parts working on
 * the folder it was given.
 */
#include "EventLoopWait.h"
#include "Platform.h"
#include "Simulated/SimulatedAccessibilityTrust.h"
#include "Simulated/SimulatedCompositor.h"
#include "Simulated/SimulatedEventTap.h"
#include "Simulated/SimulatedHotKeyCenter.h"
#include "Simulated/SimulatedKeyboardGrab.h"
#include "Simulated/SimulatedKeyboardServices.h"
#include "TempDir.h"
#include "Workspace.h"
#include "hyperkey/HIDKeyMapping.h"
#include "keys/KeyCode.h"

#include <QFile>
#include <QWindow>

#include <gtest/gtest.h>

#include <limits>
#include <sys/stat.h>

using namespace corvelle;

namespace {
// The other fields keep their defaults; such a keyboard starts without a key mapping.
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
    // Written through one object, read through the other and decoded again, so this covers the
    // shared state and both conversions.
    EXPECT_EQ(HIDKeyMapping::fromUserKeyMapping(second.userKeyMapping(0x100000001)),
              std::vector<HIDKeyMapping>{HIDKeyMapping::capsToF18()});

    // A refused write returns false, leaves the mapping unset and is counted on the keyboard, as
    // refusedWrites shows below.
    EXPECT_FALSE(first.setUserKeyMapping(0x100000002, mapping));
    EXPECT_FALSE(second.userKeyMapping(0x100000002).isValid());
    // An unknown ID fails as well and adds no keyboard: the list read next still has two.
    EXPECT_FALSE(first.setUserKeyMapping(0x100000003, mapping)) << "no such keyboard";

    const std::vector<SimulatedKeyboard> keyboards = SimulatedKeyboardServices::keyboards(state.path());
    ASSERT_EQ(keyboards.size(), 2u);
    EXPECT_EQ(keyboards[1].refusedWrites, 1);
    ASSERT_EQ(second.services().size(), 2u);
    EXPECT_EQ(second.services()[1].registryID, 0x100000002u);
    // In the HID usage tables, page 1 with usage 6 is a keyboard.
    EXPECT_EQ(second.services()[1].usagePage, 1u);
    EXPECT_EQ(second.services()[1].usage, 6u);
}

TEST(SimulatedKeyboards, RegistryIDsKeepTheWholeUnsignedRange) {
    test::TempDir state;
    // The state is kept in JSON, where a number held as a double is exact only up to 2^53. The
    // largest ID, 2^64 - 1, would round to 2^64, and the other, 2^63, is the first value beyond a
    // signed 64-bit integer.
    constexpr std::uint64_t top = std::numeric_limits<std::uint64_t>::max();
    SimulatedKeyboardServices::setKeyboards(state.path(), {keyboard(top), keyboard(0x8000000000000000u)});
    SimulatedKeyboardServices services(state.path());
    ASSERT_EQ(services.services().size(), 2u);
    EXPECT_EQ(services.services()[0].registryID, top);
    EXPECT_EQ(services.services()[1].registryID, 0x8000000000000000u);
    EXPECT_TRUE(
        services.setUserKeyMapping(top, HIDKeyMapping::toUserKeyMapping({HIDKeyMapping::capsToF18()})));
    EXPECT_EQ(HIDKeyMapping::fromUserKeyMapping(services.userKeyMapping(top)),
              std::vector<HIDKeyMapping>{HIDKeyMapping::capsToF18()});
}

TEST(SimulatedKeyboards, UnreadableStateListsNothingAndIsNotOverwritten) {
    test::TempDir state;
    QFile file(state.file(QStringLiteral("keyboards.json")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The array and the object are never closed, so this does not parse as JSON.
    file.write("{\"keyboards\": [");
    // Closing flushes the text to disk before the services read it.
    file.close();
    SimulatedKeyboardServices services(state.path());
    EXPECT_TRUE(services.services().empty());
    EXPECT_FALSE(services.setUserKeyMapping(1, QVariantList{}));
    // The failed write must leave the bytes as they were, since replacing them would lose whatever
    // could not be read.
    EXPECT_EQ(test::readAll(state.file(QStringLiteral("keyboards.json"))), "{\"keyboards\": [");
}

TEST(SimulatedEventTap, RecordsPostedEventsExactlyAndInOrder) {
    test::TempDir state;
    SimulatedEventTap tap(state.path());
    const EventRecord first = EventRecord::syntheticModifierEvent(0x100108);
    EventRecord second{14, 0, false, 0xa00, 0, 123456789012345, 8, 0x390a00};
    ASSERT_TRUE(tap.post(first, EventTap::Location::session));
    // Posted through a temporary object on the same folder; its event must still land between the
    // two posted through tap.
    ASSERT_TRUE(SimulatedEventTap(state.path()).post(second, EventTap::Location::hid));
    // Holds values that are easily damaged on the way through a file: flags with the top bit set,
    // a negative number and a 64-bit field of all ones.
    const EventRecord third{12, 54, false, 0x8000000000100008u, -1, 0xFFFFFFFFFFFFFFFFu, 0, 0};
    ASSERT_TRUE(tap.post(third, EventTap::Location::session));
    EXPECT_EQ(SimulatedEventTap::postedEvents(state.path()),
              (std::vector<EventRecord>{first, second, third}));
    EXPECT_EQ(first.userData, EventRecord::ownEventMarker) << "the 64-bit marker survives the file";
}

TEST(SimulatedPlatform, FilesThatGrowByLinesArePrivateWhateverTheUmask) {
    test::TempDir state;
    // With this umask a file created with the usual mode 0666 would end up as 0644, so finding
    // 0600 shows that the mode is restricted on purpose. The umask belongs to the whole process
    // and must be put back; the checks before that are EXPECT, because a failing ASSERT would
    // return without restoring it.
    const mode_t previous = ::umask(022);
    const Platform platform = Platform::simulated(state.path());
    EXPECT_TRUE(platform.eventTap->post(EventRecord::syntheticModifierEvent(0), EventTap::Location::session));
    EXPECT_TRUE(platform.workspace->open(QUrl(QStringLiteral("https://example.com/"))));
    ::umask(previous);
    for (const char* name : {"posted-events.jsonl", "workspace-events.jsonl"}) {
        EXPECT_EQ(test::permissions(state.file(QString::fromLatin1(name))), 0600u) << name;
    }
}

TEST(SimulatedAccessibilityTrust, UntrustedUntilGranted) {
    test::TempDir state;
    SimulatedAccessibilityTrust trust(state.path());
    // A fresh folder means untrusted. The same object then follows each change, so it reads the
    // setting anew on every call.
    EXPECT_FALSE(trust.isTrusted());
    SimulatedAccessibilityTrust::setTrusted(state.path(), true);
    EXPECT_TRUE(trust.isTrusted());
    SimulatedAccessibilityTrust::setTrusted(state.path(), false);
    EXPECT_FALSE(trust.isTrusted());
}

TEST(SimulatedHotKeyCenter, CentresOnOneFolderHoldCombinationsExclusively) {
    test::TempDir state;
    const std::uint32_t controlOption =
        (ShortcutModifiers::control() | ShortcutModifiers::option()).carbonFlags();
    // Held by pointer so that the test can destroy this centre midway and see what becomes of its
    // keys.
    auto first = std::make_unique<SimulatedHotKeyCenter>(state.path());
    SimulatedHotKeyCenter second(state.path());
    using Registration = SimulatedHotKeyCenter::Registration;

    const std::optional<HotKeyCenter::HotKeyRef> k = first->registerHotKey(KeyCode::k, controlOption, {7, 1});
    ASSERT_TRUE(k);
    ASSERT_TRUE(first->registerHotKey(KeyCode::j, controlOption, {7, 2}));
    // Exclusive means key and modifiers together: K with control and option is taken, while K with
    // control alone is accepted next.
    EXPECT_FALSE(second.registerHotKey(KeyCode::k, controlOption, {9, 1})) << "the other centre holds it";
    EXPECT_TRUE(second.registerHotKey(KeyCode::k, ShortcutModifiers::control().carbonFlags(), {9, 1}));
    // 40 is the code of K and 38 of J. Entries stand in order of registration, and the refused
    // attempt left none.
    EXPECT_EQ(SimulatedHotKeyCenter::registrations(state.path()),
              (std::vector<Registration>{{40, controlOption, {7, 1}},
                                         {38, controlOption, {7, 2}},
                                         {40, ShortcutModifiers::control().carbonFlags(), {9, 1}}}));
    EXPECT_FALSE(second.press(KeyCode::j, controlOption))
        << "a press reaches only the centre that registered";

    first->unregisterHotKey(*k);
    EXPECT_TRUE(second.registerHotKey(KeyCode::k, controlOption, {9, 2}));
    // K was already given back by hand, so J is what the destructor has to release. The two
    // entries of the second centre stay.
    first.reset();
    EXPECT_EQ(SimulatedHotKeyCenter::registrations(state.path()),
              (std::vector<Registration>{{40, ShortcutModifiers::control().carbonFlags(), {9, 1}},
                                         {40, controlOption, {9, 2}}}))
        << "a centre gives back what it still held";

    // The hold outlives the temporary centre that placed it, unlike a registration, which ends
    // with its centre.
    SimulatedHotKeyCenter(state.path()).holdElsewhere(KeyCode::f, controlOption);
    EXPECT_FALSE(second.registerHotKey(KeyCode::f, controlOption, {9, 3})) << "another program holds it";
}

TEST(SimulatedCompositor, RunsUntilATestStopsIt) {
    test::TempDir state;
    SimulatedCompositor compositor(state.path());
    // A fresh folder counts as a running compositor.
    EXPECT_TRUE(compositor.isRunning());
    SimulatedCompositor::setRunning(state.path(), false);
    EXPECT_FALSE(compositor.isRunning());
    SimulatedCompositor::setRunning(state.path(), true);
    EXPECT_TRUE(compositor.isRunning());
}

TEST(SimulatedKeyboardGrab, HeldUntilReleasedAndNeverWhileRefused) {
    test::TempDir state;
    auto grab = std::make_unique<SimulatedKeyboardGrab>(state.path());
    EXPECT_TRUE(grab->acquire());
    EXPECT_TRUE(SimulatedKeyboardGrab::isHeld(state.path()));
    grab->release();
    EXPECT_FALSE(SimulatedKeyboardGrab::isHeld(state.path()));
    // Acquiring again after a release works. This time the object is destroyed without a release,
    // and its destructor must end the grab.
    ASSERT_TRUE(grab->acquire());
    grab.reset();
    EXPECT_FALSE(SimulatedKeyboardGrab::isHeld(state.path())) << "a grab ends with its window";

    SimulatedKeyboardGrab::setRefusesGrabs(state.path(), true);
    SimulatedKeyboardGrab refused(state.path());
    EXPECT_FALSE(refused.acquire());
    EXPECT_FALSE(SimulatedKeyboardGrab::isHeld(state.path()));
}

TEST(SimulatedPlatform, HotKeysGrabAndCompositorWorkOnItsStateFolder) {
    // Qt needs the GUI application to exist before the QWindow below is made.
    test::ensureGuiApplication();
    test::TempDir state;
    Platform platform = Platform::simulated(state.path());
    ASSERT_TRUE(
        platform.hotKeys->registerHotKey(KeyCode::space, ShortcutModifiers::option().carbonFlags(), {1, 1}));
    EXPECT_EQ(SimulatedHotKeyCenter::registrations(state.path()).size(), 1u);

    QWindow window;
    // The window is declared before the grab made for it and so outlives it.
    const std::unique_ptr<KeyboardGrab> grab = platform.keyboardGrab(window);
    ASSERT_TRUE(grab->acquire());
    // Read by path and not through the grab, which shows that the platform passed its own folder
    // on.
    EXPECT_TRUE(SimulatedKeyboardGrab::isHeld(state.path()));

    SimulatedCompositor::setRunning(state.path(), false);
    EXPECT_FALSE(platform.compositor->isRunning());
}
