/*
 * Runs the X11 event tap against a live X server and checks what it reports, what it posts and
 * which chords it keeps from the focused window. TapWorld opens a tap with a session that records
 * the events it is given. The tests press keys with FakeInput or post through the tap, then look
 * at the record, at the server's modifier state or at the events of a second client. Results
 * arrive asynchronously, so a test waits for something that comes late in the sequence before it
 * checks what must have come earlier or not at all.
 */
#include "EventLoopWait.h"
#include "FakeInput.h"
#include "Linux/X11Connection.h"
#include "Linux/X11EventTap.h"
#include "Linux/X11KeyboardServices.h"
#include "QtPrinters.h"
#include "X11TestHelpers.h"
#include "hyperkey/HIDKeyMapping.h"
#include "hyperkey/OriginalKeyReplay.h"
#include "keys/EventFlags.h"
#include "keys/KeyCode.h"

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <vector>

using namespace corvelle;

namespace {

// Without a connection `tap` and `session` stay null, so a test asserts the one it needs before
// going on. The session's callback captures `this`, so the object has to stay where it was built.
// `session` is declared after `tap` and is therefore destroyed before it.
struct TapWorld {
    std::shared_ptr<X11HeldKeys> held = std::make_shared<X11HeldKeys>();
    std::unique_ptr<X11EventTap> tap;
    std::unique_ptr<SessionTap> session;
    std::vector<EventRecord> events;

    TapWorld() {
        std::shared_ptr<X11Connection> connection = X11Connection::open();
        if (!connection) {
            return;
        }
        tap = std::make_unique<X11EventTap>(std::move(connection), held);
        // The mask has all 64 bits set, so no type of event is left out by it. The callback hands
        // each event back unchanged.
        session = tap->createSessionTap(~std::uint64_t{0}, [this](std::uint32_t, const EventRecord& event) {
            events.push_back(event);
            return event;
        });
    }

    // Searches everything recorded since the start or the last clear(); the order and number of
    // the events play no part.
    bool sawKey(std::uint32_t type, std::uint16_t code) const {
        return std::ranges::any_of(events,
                                   [&](const EventRecord& e) { return e.type == type && e.keyCode == code; });
    }
};

} // namespace

TEST(X11EventTap, SeesTheSessionsKeysAndButtons) {
    TapWorld world;
    ASSERT_TRUE(world.session);
    EXPECT_TRUE(world.session->isEnabled());
    EXPECT_FALSE(world.tap->rewritesEvents());
    test::FakeInput fake;
    fake.key(KeyCode::a, true);
    fake.key(KeyCode::a, false);
    fake.key(KeyCode::rightCommand, true);
    fake.button(1, true);
    fake.button(1, false);
    fake.key(KeyCode::rightCommand, false);
    // The press of the right Command key, third of the six inputs, already meets the first
    // condition. Asking for six events makes the wait go on for the others.
    ASSERT_TRUE(test::waitUntil([&] {
        return world.sawKey(EventRecord::flagsChanged, KeyCode::rightCommand) && world.events.size() >= 6;
    }));
    EXPECT_TRUE(world.sawKey(EventRecord::keyDown, KeyCode::a));
    EXPECT_TRUE(world.sawKey(EventRecord::keyUp, KeyCode::a));
    const auto down = std::ranges::find_if(
        world.events, [](const EventRecord& e) { return e.type == EventRecord::leftMouseDown; });
    ASSERT_NE(down, world.events.end());
    // The button goes down while the right Command key is held, so its event must carry the
    // general Command bit and the bit for the right-hand key. Masking leaves other flags out of
    // the comparison.
    EXPECT_EQ(down->flags & (EventFlags::command | EventFlags::rightCommand),
              EventFlags::command | EventFlags::rightCommand)
        << "flags of the modifiers held";
}

TEST(X11EventTap, PostsModifiersThroughXTestAndKeepsItsOwnEventsToItself) {
    TapWorld world;
    ASSERT_TRUE(world.session);
    xcb_connection_t* x = test::qtConnection();
    // Asks the server itself, so the answer is the state that other clients see too. The low eight
    // bits are the modifiers; the mouse buttons lie above them and are cut off.
    const auto state = [x] {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
        std::unique_ptr<xcb_query_pointer_reply_t, decltype(&std::free)> pointer(
            xcb_query_pointer_reply(x, xcb_query_pointer(x, root), nullptr), &std::free);
        return pointer ? pointer->mask & 0xFF : 0;
    };
    constexpr std::uint16_t chord =
        XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;
    ASSERT_TRUE(world.tap->post(EventRecord::syntheticModifierEvent(EventFlags::hyperModifiers),
                                EventTap::Location::session));
    EXPECT_TRUE(test::waitUntil([&] { return (state() & chord) == chord; }));
    EXPECT_TRUE(world.held->any());
    // An event without modifiers asks for the release of all that the first one pressed.
    ASSERT_TRUE(world.tap->post(EventRecord::syntheticModifierEvent(0), EventTap::Location::session));
    EXPECT_TRUE(test::waitUntil([&] { return (state() & chord) == 0; }));
    EXPECT_TRUE(world.held->none());
    // The letter from another source is a marker: once its release is recorded, the tap has had
    // its chance to report the earlier modifier keys, and their absence means something.
    test::FakeInput fake;
    fake.key(KeyCode::a, true);
    fake.key(KeyCode::a, false);
    ASSERT_TRUE(test::waitUntil([&] { return world.sawKey(EventRecord::keyUp, KeyCode::a); }));
    EXPECT_FALSE(world.sawKey(EventRecord::flagsChanged, KeyCode::shift)) << "its own modifier keys";
    EXPECT_FALSE(world.sawKey(EventRecord::flagsChanged, KeyCode::command));
}

TEST(X11EventTap, TheMappedCapsLockArrivesAsF18) {
    TapWorld world;
    ASSERT_TRUE(world.session);
    X11KeyboardServices keyboards(X11Connection::open());
    const std::optional<KeycodeBinding> before = keyboards.sourceKeycode(X11KeyboardServices::coreKeyboard);
    ASSERT_TRUE(before);
    ASSERT_TRUE(keyboards.setUserKeyMapping(X11KeyboardServices::coreKeyboard,
                                            HIDKeyMapping::toUserKeyMapping({HIDKeyMapping::capsToF18()})));
    test::FakeInput fake;
    fake.key(KeyCode::capsLock, true);
    fake.key(KeyCode::capsLock, false);
    // A failed EXPECT does not leave the test, so the old binding is put back below even when this
    // wait runs out. The tests share the display, and a mapping left behind would change the Caps
    // Lock key for the next ones.
    EXPECT_TRUE(test::waitUntil([&] { return world.sawKey(EventRecord::keyUp, KeyCode::f18); }));
    EXPECT_TRUE(world.sawKey(EventRecord::keyDown, KeyCode::f18));
    EXPECT_TRUE(keyboards.restoreKeycode(X11KeyboardServices::coreKeyboard, *before));
}

TEST(X11EventTap, TheCapsLockReplayTogglesTheLockOnItsPress) {
    TapWorld world;
    ASSERT_TRUE(world.tap);
    xcb_connection_t* x = test::qtConnection();
    const auto locked = [x] {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
        std::unique_ptr<xcb_query_pointer_reply_t, decltype(&std::free)> pointer(
            xcb_query_pointer_reply(x, xcb_query_pointer(x, root), nullptr), &std::free);
        return pointer && (pointer->mask & XCB_MOD_MASK_LOCK) != 0;
    };
    const std::optional<OriginalKeyReplay::Events> events =
        OriginalKeyReplay::events(HyperKeySource::capsLock(), 0);
    ASSERT_TRUE(events);
    // The same pair of events is posted twice: the first press must turn the lock on, the second
    // must turn it off. The state is checked before the release is posted, so the press alone has
    // to bring the change, and the server ends up unlocked.
    for (const bool expected : {true, false}) {
        ASSERT_TRUE(world.tap->post(events->down, EventTap::Location::hid));
        EXPECT_TRUE(test::waitUntil([&] { return locked() == expected; }));
        ASSERT_TRUE(world.tap->post(events->up, EventTap::Location::hid));
    }
    EXPECT_FALSE(locked());
}

// The program's own chords are grabbed while the tap runs: the focused window never gets them, the tap still
// sees them.
TEST(X11EventTap, ReservedChordsNeverReachTheFocusedWindow) {
    TapWorld world;
    ASSERT_TRUE(world.session);
    xcb_connection_t* client = xcb_connect(nullptr, nullptr);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(client)).data;
    const xcb_window_t window = xcb_generate_id(client);
    const std::uint32_t events = XCB_EVENT_MASK_KEY_PRESS;
    xcb_create_window(client, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 100, 100, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_EVENT_MASK, &events);
    xcb_map_window(client, window);
    // Mapping a window has no reply, and X refuses the focus to a window that is not viewable. The
    // reply to this later request shows that the server has dealt with the mapping.
    std::free(xcb_get_input_focus_reply(client, xcb_get_input_focus(client), nullptr));
    xcb_set_input_focus(client, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
    std::free(xcb_get_input_focus_reply(client, xcb_get_input_focus(client), nullptr));
    int presses = 0;
    // The round trip brings in the events that the server sent before its reply, so polling finds
    // them. `presses` keeps its total between calls, which lets a wait call this repeatedly. Only
    // the keycode of K counts; the presses of the chord's modifiers reach the window as well and
    // are passed over.
    const auto countPresses = [&] {
        std::free(xcb_get_input_focus_reply(client, xcb_get_input_focus(client), nullptr));
        while (xcb_generic_event_t* event = xcb_poll_for_event(client)) {
            if ((event->response_type & 0x7F) == XCB_KEY_PRESS &&
                reinterpret_cast<xcb_key_press_event_t*>(event)->detail ==
                    *KeyCodeTable::x11KeyCode(KeyCode::k)) {
                ++presses;
            }
            std::free(event);
        }
        return presses;
    };
    // These are the same three modifiers that typeChord() holds down; Shift is in neither.
    const ShortcutModifiers hyper =
        ShortcutModifiers::control() | ShortcutModifiers::option() | ShortcutModifiers::command();
    world.session->reserveChords({KeyChord{hyper, KeyInput{KeyCode::k, QStringLiteral("K")}}});
    const auto typeChord = [&] {
        test::FakeInput fake;
        for (const std::uint16_t modifier : {KeyCode::control, KeyCode::option, KeyCode::command}) {
            fake.key(modifier, true);
        }
        fake.key(KeyCode::k, true);
        fake.key(KeyCode::k, false);
    };
    typeChord();
    // The recorded release of K proves that the chord has gone through, so a count of 0 means it
    // was withheld and not merely late.
    ASSERT_TRUE(test::waitUntil([&] { return world.sawKey(EventRecord::keyUp, KeyCode::k); }));
    EXPECT_EQ(countPresses(), 0);

    // An empty list gives up the reservation. The total is still 0 here, so the wait below needs
    // exactly one press to arrive.
    world.session->reserveChords({});
    world.events.clear();
    typeChord();
    EXPECT_TRUE(test::waitUntil([&] { return countPresses() == 1; })) << "given back";
    xcb_disconnect(client);
}
