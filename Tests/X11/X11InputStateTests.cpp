#include "EventLoopWait.h"
#include "FakeInput.h"
#include "Linux/X11InputState.h"
#include "QtPrinters.h"
#include "keys/EventFlags.h"
#include "keys/KeyCode.h"
#include "keys/KeyCodeTable.h"

#include <QGuiApplication>
#include <QScreen>

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <vector>

using namespace corvelle;
using test::FakeInput;

TEST(X11InputState, ReadsTheKeysThatArePhysicallyDown) {
    FakeInput fake;
    X11InputState input;
    EXPECT_EQ(input.modifierFlags(), 0u);

    fake.key(KeyCode::shift, true);
    fake.key(KeyCode::rightControl, true);
    fake.key(KeyCode::a, true);
    EXPECT_EQ(input.modifierFlags(), EventFlags::shift | EventFlags::control | EventFlags::rightControl);
    EXPECT_TRUE(input.isKeyDown(KeyCode::a));
    EXPECT_TRUE(input.isKeyDown(KeyCode::rightControl));
    EXPECT_FALSE(input.isKeyDown(KeyCode::control));

    fake.key(KeyCode::shift, false);
    fake.key(KeyCode::rightControl, false);
    fake.key(KeyCode::a, false);
    fake.key(KeyCode::rightCommand, true);
    fake.key(KeyCode::option, true);
    fake.key(KeyCode::capsLock, true);
    EXPECT_EQ(input.modifierFlags(), EventFlags::command | EventFlags::rightCommand | EventFlags::option |
                                         InputState::capsLockKeyDown);
    EXPECT_FALSE(input.isKeyDown(KeyCode::a));

    // A second press turns the server's Caps Lock back off for the tests that follow.
    fake.key(KeyCode::capsLock, false);
    fake.key(KeyCode::capsLock, true);
    fake.key(KeyCode::capsLock, false);
    EXPECT_EQ(input.modifierFlags(), EventFlags::command | EventFlags::rightCommand | EventFlags::option);
}

TEST(X11InputState, ButtonsAndPointerInUpwardPoints) {
    FakeInput fake;
    X11InputState input;
    fake.move(100, 50);
    const int height = QGuiApplication::primaryScreen()->geometry().height();
    EXPECT_EQ(input.pointerLocation(), QPointF(100, height - 50));

    EXPECT_EQ(input.pressedMouseButtons(), 0u);
    fake.button(3, true);
    EXPECT_EQ(input.pressedMouseButtons(), InputState::rightButton);
    fake.button(1, true);
    EXPECT_EQ(input.pressedMouseButtons(), InputState::rightButton | InputState::leftButton);
}

TEST(X11InputState, AnnouncesChangesOfTheModifiersAndNotOfOtherKeys) {
    FakeInput fake;
    X11InputState input;
    // The modifiers at each announcement. Events of earlier tests may still be on their way; once this test's
    // first change has been announced, every earlier event has been seen.
    std::vector<std::uint64_t> seen;
    QObject::connect(&input, &InputState::modifiersChanged, [&] { seen.push_back(input.modifierFlags()); });

    fake.key(KeyCode::command, true);
    EXPECT_TRUE(test::waitUntil([&] { return !seen.empty() && seen.back() == EventFlags::command; }));
    seen.clear();
    fake.key(KeyCode::command, false);
    EXPECT_TRUE(test::waitUntil([&] { return !seen.empty(); }));
    EXPECT_EQ(seen, std::vector<std::uint64_t>{0});

    fake.key(KeyCode::a, true);
    fake.key(KeyCode::a, false);
    fake.key(KeyCode::shift, true);
    EXPECT_TRUE(test::waitUntil([&] { return seen.size() >= 2; }));
    EXPECT_EQ(seen, (std::vector<std::uint64_t>{0, EventFlags::shift})) << "the letter is no modifier";
}
