/*
 * Runs a WheelController through whole gestures, with a store, keyboard, pointer, clock and
 * screens that the tests set. In a typical gesture the chord is held, the clock is moved on, the
 * pointer moves and a tick reads it; releasing the chord queues a launch, which needs a turn of
 * the event loop before it appears in the workspace's events. Simulated state and recorded events
 * persist within a test, so tests that loop over cases put pointer, keys and settings back before
 * the next round.
 */
#include "EventLoopWait.h"
#include "QtPrinters.h"
#include "ScreenCoordinates.h"
#include "Simulated/SimulatedHotKeyCenter.h"
#include "Simulated/SimulatedInputState.h"
#include "hyperkey/HyperKeyWorld.h"
#include "keys/EventFlags.h"
#include "keys/KeyCode.h"
#include "keys/KeyCodeTable.h"
#include "kit/KitTestSupport.h"
#include "store/StoreWorld.h"
#include "wheel/WheelButton.h"
#include "wheel/WheelController.h"
#include "wheel/WheelLayout.h"
#include "wheel/WheelOverlay.h"
#include "wheel/WheelPanel.h"
#include "wheel/WheelRenderSupport.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

using namespace corvelle;
using namespace corvelle::test;

namespace {

const ShortcutModifiers chordModifiers =
    ShortcutModifiers::control() | ShortcutModifiers::option() | ShortcutModifiers::command();
// The same three modifiers as above in the form in which the input state reports them. The two
// constants must change together, or the hot key and the polled keys would describe different
// chords.
const std::uint64_t chordFlags = EventFlags::control | EventFlags::option | EventFlags::command;
const QPointF start(700, 450);
const QPointF eastOfStart = start + QPointF(100, 0);

// A named function rather than a lambda as a member's default: clang 14 gives two such lambdas of one local
// class the same symbol.
void nothing() {}

using Event = SimulatedWorkspace::Event;
using Events = QList<Event>;

// The store on a temporary data folder and a desktop of its own, the hyper-key controller on a Simulated
// platform, Simulated hot keys, a clock the test advances and two screens side by side.
class WheelControllerTest : public ::testing::Test {
protected:
    WheelControllerTest() {
        storeWorld.recent.answerAtOnce({});
        store = storeWorld.makeStore();
        // The initial setup has to be over before the configuration is replaced, so that the two
        // do not overlap.
        EXPECT_TRUE(waitUntil([this] { return !store->isInitialSetupRunning(); }));

        Configuration configuration = store->config();
        configuration.hasCompletedOnboarding = true;
        configuration.hyperKey.enabled = false;
        // Just east and west get an application; pointing in another direction finds an empty
        // slot.
        configuration.slots.assign(Configuration::slotCount, std::nullopt);
        configuration.slots[Direction::east] = terminal;
        configuration.slots[Direction::west] = files;
        store->setConfig(configuration);

        // Process 500 is Files, the application in the west slot, and it is in front. Process 501
        // is Notes, which sits in no slot and serves as the application that comes to the front
        // later. Terminal is not running.
        RunningApplication front;
        front.processIdentifier = 500;
        front.bundleIdentifier = QStringLiteral("org.example.Files");
        front.bundleURL = QUrl::fromLocalFile(files.target);
        RunningApplication other = front;
        other.processIdentifier = 501;
        other.bundleIdentifier = QStringLiteral("org.example.Notes");
        other.bundleURL = QUrl::fromLocalFile(notes.target);
        storeWorld.workspace->setRunningApplications({front, other});
        storeWorld.workspace->setFrontmostApplication(500);
        point(start);

        // The functions read the fixture's members when they are called, so a test can replace the
        // screens or the compositor flag after the controller has started. Time stands still until
        // a test moves it.
        WheelController::Services services(hyper.platform);
        services.uptime = [this] { return hyper.now; };
        services.screens = [this] { return screens; };
        services.hasCompositor = [this] { return compositor; };
        // Records the requested area and answers with one flat colour, by which a test can
        // recognise the capture in the panel's background.
        services.captureScreen = [this](const QRect& area) {
            captured.append(area);
            QImage image(area.size(), QImage::Format_RGB32);
            image.fill(QColor(250, 240, 200));
            return image;
        };
        // Built last, when the store, the configuration and the pointer are in place, since
        // start() may already read them.
        controller = std::make_unique<WheelController>(*store, std::move(services));
        controller->start();
        settle();
    }

    // The services hold a pointer to this fixture, so the controller is shut down while the
    // members they use still exist.
    ~WheelControllerTest() override { controller->shutdown(); }

    // Writes a desktop entry into the temporary desktop and returns an item whose target is the
    // path of that entry. The same path serves as the bundle URL of the running applications,
    // which ties a slot to a process.
    LaunchItem application(const QString& name) {
        const QString path = DesktopFixture::addEntry(storeWorld.desktop.systemApplications(),
                                                      QStringLiteral("org.example.%1.desktop").arg(name),
                                                      QStringLiteral("Name=%1\nExec=true").arg(name));
        return {name, path, LaunchItem::Kind::application};
    }

    // Edits a copy of the current configuration, publishes it and lets the queued reactions run,
    // so the controller has caught up when this returns.
    void change(const std::function<void(Configuration&)>& edit) {
        Configuration configuration = store->config();
        edit(configuration);
        store->setConfig(configuration);
        settle();
    }

    QString state() const { return hyper.state(); }
    void point(QPointF location) { SimulatedInputState::setPointerLocation(state(), location); }
    void keyDown(std::uint16_t code, bool down) { SimulatedInputState::setKeyDown(state(), code, down); }
    void buttons(std::uint32_t mask) { SimulatedInputState::setPressedMouseButtons(state(), mask); }

    void holdChord() {
        // The polled state is set before the hot key is reported, so whoever looks at the keys in
        // answer to the press finds them down.
        SimulatedInputState::setModifierFlags(state(), chordFlags);
        keyDown(KeyCode::space, true);
        hotKeys->press(KeyCode::space, chordModifiers.carbonFlags());
        settle();
    }
    void releaseChord() {
        // Takes back both signs of the chord, the hot key and the polled keys. The ticks read the
        // polled state, so a release of the hot key alone would leave the keys down.
        hotKeys->release(KeyCode::space, chordModifiers.carbonFlags());
        keyDown(KeyCode::space, false);
        SimulatedInputState::setModifierFlags(state(), 0);
        settle();
    }
    // Moves the simulated clock and then ticks by hand, so the result does not depend on when a
    // real timer fires.
    void tickAfter(double seconds) {
        hyper.now += seconds;
        controller->tick();
    }
    // Holds the chord until the wheel shows, then points east of where the hold began.
    void showWheelPointingEast() {
        // A fatal assertion in here leaves this function but not the test that called it.
        holdChord();
        tickAfter(store->config().activationDelay);
        ASSERT_TRUE(controller->isWheelVisible());
        point(eastOfStart);
        tickAfter(0.02);
        ASSERT_EQ(controller->state().selected, std::optional<Direction>(Direction::east));
    }

    // Runs the ticks and launches queued for a later turn of the event loop.
    static void settle() {
        // Delivering queued calls alone leaves timers, painting and window-system input out, so no
        // tick comes from a real timer while a test settles.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        }
    }

    // A key as the window system reports it to the wheel panel.
    void typeKey(std::uint16_t macKeyCode, QEvent::Type type = QEvent::KeyPress) {
        // The Qt key is unknown on purpose: the native scan code alone tells which key it is. The
        // code passed in must have an entry in the table. The event goes to the panel's window, so
        // the panel must have been shown before.
        QKeyEvent event(type, Qt::Key_unknown, Qt::NoModifier, *KeyCodeTable::x11KeyCode(macKeyCode), 0, 0);
        QCoreApplication::sendEvent(controller->panel()->windowHandle(), &event);
    }
    // A mouse press on the wheel panel at a point of the screen coordinates.
    void pressMouse(Qt::MouseButton button, QPointF at) {
        // Screen coordinates count upwards from the bottom of the primary screen and Qt's count
        // downwards, so the point is converted first, as a rectangle without size. The event also
        // needs the position relative to the panel, which is taken from the panel's logical
        // geometry.
        const QPointF global = ScreenCoordinates::toLogical(QRectF(at, QSizeF())).topLeft();
        const QPointF local = global - QPointF(controller->panel()->geometry().topLeft());
        QMouseEvent event(QEvent::MouseButtonPress, local, global, button, button, Qt::NoModifier);
        QCoreApplication::sendEvent(controller->panel()->windowHandle(), &event);
    }

    const Events& events() const { return storeWorld.workspace->events(); }
    WheelOverlay* overlay() const { return controller->panel()->findChild<WheelOverlay*>(); }
    // Counts the running timers below the controller in the object tree; timers that belong to
    // other objects are not seen.
    int activeTimers() const {
        int active = 0;
        for (const QTimer* timer : controller->findChildren<QTimer*>()) {
            active += timer->isActive() ? 1 : 0;
        }
        return active;
    }

    // The order of declaration matters. The launch items below are created through application(),
    // which writes into storeWorld's desktop, and hyper refers to a part of storeWorld. The
    // controller comes last and is therefore destroyed first, before the store it uses.
    StoreWorld storeWorld;
    HyperKeyWorld& hyper = storeWorld.hyper;
    std::unique_ptr<Store> store;
    const LaunchItem terminal = application(QStringLiteral("Terminal"));
    const LaunchItem files = application(QStringLiteral("Files"));
    const LaunchItem notes = application(QStringLiteral("Notes"));
    // The Simulated platform's own, which the controller takes from it.
    std::shared_ptr<SimulatedHotKeyCenter> hotKeys =
        std::dynamic_pointer_cast<SimulatedHotKeyCenter>(hyper.platform.hotKeys);
    // Each entry holds the full frame and the visible frame, with y counting upwards. The first
    // screen loses 25 points at its top (875 of 900), the second 40 at its bottom.
    QList<WheelController::Screen> screens{
        {QRectF(0, 0, 1440, 900), QRectF(0, 0, 1440, 875)},
        {QRectF(1440, 0, 1920, 1080), QRectF(1440, 40, 1920, 1040)},
    };
    bool compositor = true;
    QList<QRect> captured;
    std::unique_ptr<WheelController> controller;
};

} // namespace

TEST_F(WheelControllerTest, AHeldChordShowsTheWheelAfterTheActivationDelay) {
    holdChord();
    // The delay is 0.18 seconds: after 0.17 the wheel must still be hidden, and the further 0.01
    // reaches it.
    tickAfter(0.17);
    EXPECT_FALSE(controller->isWheelVisible());
    tickAfter(0.01);
    ASSERT_TRUE(controller->isWheelVisible());
    EXPECT_EQ(controller->panel()->frame().center(), start);
    EXPECT_TRUE(controller->panel()->isVisible());
    EXPECT_FALSE(controller->state().preview);
}

TEST_F(WheelControllerTest, AHoldShorterThanTheDelayShowsAndLaunchesNothing) {
    holdChord();
    tickAfter(0.1);
    releaseChord();
    // This tick is 0.2 seconds after the press, past the delay. A hold that had survived the
    // release would show the wheel now.
    tickAfter(0.1);
    EXPECT_FALSE(controller->isWheelVisible());
    EXPECT_TRUE(events().empty());
}

TEST_F(WheelControllerTest, ReleaseLaunchesTheSelectedSlotWithTheApplicationInFrontBeforeTheWheel) {
    struct Case {
        const char* name;
        Direction slot;
        QPointF pointer;
        Event expected;
    };
    const Case cases[] = {
        {"another application is launched",
         Direction::east,
         eastOfStart,
         {QStringLiteral("launch"), terminal.target}},
        // Files was in front when the wheel appeared; that it is no longer does not matter.
        {"the application that was in front hides",
         Direction::west,
         start - QPointF(100, 0),
         {QStringLiteral("hide"), files.target}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        storeWorld.workspace->setFrontmostApplication(500);
        // The events pile up over both cases, so what follows is compared from this position on.
        const qsizetype before = events().size();
        holdChord();
        tickAfter(0.18);
        ASSERT_TRUE(controller->isWheelVisible());
        // Notes comes to the front while the wheel is open. If the front application were looked
        // up at the release, Files would no longer count as being in front and would not be
        // hidden.
        storeWorld.workspace->setFrontmostApplication(501);
        point(c.pointer);
        tickAfter(0.02);
        EXPECT_EQ(controller->state().selected, std::optional<Direction>(c.slot));

        releaseChord();
        tickAfter(0.02);
        // The launch is queued by the tick, so the events are complete only after this.
        settle();
        EXPECT_FALSE(controller->isWheelVisible());
        EXPECT_EQ(events().mid(before), Events{c.expected});
        point(start);
        // Gives the controller a tick with the keys up and a pause, so that the next round begins
        // a new gesture.
        tickAfter(1);
    }
}

TEST_F(WheelControllerTest, ReleaseWithoutASelectionOrInTheCentreLaunchesNothing) {
    // The pointer stays put, moves 4 points without leaving the centre, or goes 100 points east,
    // which selects Terminal. The last one shows that returning to the centre drops a selection
    // already made.
    for (const QPointF pointer : {start, start + QPointF(4, 0), start + QPointF(100, 0)}) {
        SCOPED_TRACE(pointer.x());
        holdChord();
        tickAfter(0.18);
        ASSERT_TRUE(controller->isWheelVisible());
        point(pointer);
        tickAfter(0.02);
        // Back into the centre's cancel region before releasing.
        point(start + QPointF(10, 0));
        tickAfter(0.02);
        releaseChord();
        tickAfter(0.02);
        settle();
        EXPECT_FALSE(controller->isWheelVisible());
        EXPECT_TRUE(events().empty());
        point(start);
    }
}

TEST_F(WheelControllerTest, EveryCancellationPathLaunchesNothing) {
    // setUp runs before the wheel is shown and cancel while it is visible. restore undoes what
    // cancel left behind in the input state, the platform or the settings, while the chord is
    // still down.
    struct Case {
        const char* name;
        std::function<void()> cancel;
        std::function<void()> restore = nothing;
        std::function<void()> setUp = nothing;
    };
    const Case cases[] = {
        {"Escape typed", [this] { typeKey(KeyCode::escape); }},
        {"Escape held",
         [this] {
             // Typed keys arrive as events at the panel. This one changes the polled state and
             // sends no event, so the tick has to notice it; the cancel key below is tested in
             // both ways too.
             keyDown(KeyCode::escape, true);
             tickAfter(0.02);
         },
         [this] { keyDown(KeyCode::escape, false); }},
        {"cancel key typed", [this] { typeKey(KeyCode::period); }},
        {"cancel key held",
         [this] {
             keyDown(KeyCode::period, true);
             tickAfter(0.02);
         },
         [this] { keyDown(KeyCode::period, false); }},
        {"right button held",
         [this] {
             buttons(InputState::rightButton);
             tickAfter(0.02);
         },
         [this] { buttons(0); }},
        {"right click on the wheel",
         [this] { pressMouse(Qt::RightButton, controller->panel()->frame().center()); }},
        {"click on the hub", [this] { pressMouse(Qt::LeftButton, controller->panel()->frame().center()); }},
        {"click in another application",
         [this] {
             // Around (700, 450) the 520-point wheel reaches from 440 to 960 across and from 190
             // to 710 upwards, so this click lies outside it. The panel gets no event, and the
             // polled button has to do.
             point(QPointF(1300, 100));
             buttons(InputState::leftButton);
             tickAfter(0.02);
         },
         [this] { buttons(0); }},
        {"opposite arrow", [this] { typeKey(KeyCode::leftArrow); }, [] {},
         [this] {
             // The mode is set before the wheel opens, because changing it under an open wheel
             // closes the wheel and would hide what the arrow does. With east selected, the left
             // arrow is the opposite one.
             change([](Configuration& c) { c.cancellationMode = CancellationMode::oppositeDirection; });
         }},
        {"panel loses key status", [this] { controller->panel()->cancelOperation(); }},
        {"hyper key withdraws the wheel", [this] { store->hyperKey().onCancelWheel(); }},
        {"sleep", [this] { Q_EMIT hyper.platform.systemEvents->willSleep(); },
         [this] { Q_EMIT hyper.platform.systemEvents->didWake(); }},
        {"session switch", [this] { Q_EMIT hyper.platform.systemEvents->sessionResigned(); },
         [this] { Q_EMIT hyper.platform.systemEvents->sessionBecameActive(); }},
        {"screens changed", [this] { controller->resetAfterSleep(); }},
        {"status menu opened",
         [this] {
             // The flag is set first, so that the wheel cannot come back between the closing and
             // the menu while the chord is held.
             controller->setMenuIsTracking(true);
             controller->dismiss();
         },
         [this] {
             controller->setMenuIsTracking(false);
             controller->dismiss();
         }},
        {"hot-key settings changed",
         [this] {
             // Changing the key is itself the cancellation here; semicolon is not pressed. The end
             // of the loop puts the period back.
             change([](Configuration& c) { c.cancelKey = {KeyCode::semicolon, QStringLiteral(";")}; });
         }},
        {"wheel switched off",
         [this] {
             change([](Configuration& c) { c.enabled = false; });
             tickAfter(0.02);
         },
         [this] { change([](Configuration& c) { c.enabled = true; }); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.setUp();
        showWheelPointingEast();
        c.cancel();
        // Some of these paths work through queued calls, so they get a turn before the result is
        // checked.
        settle();
        EXPECT_FALSE(controller->isWheelVisible());
        EXPECT_FALSE(controller->panel()->isVisible());

        // Still held: the gesture stays cancelled, and the wheel does not come back.
        tickAfter(1);
        EXPECT_FALSE(controller->isWheelVisible());
        c.restore();
        releaseChord();
        tickAfter(0.02);
        settle();
        // The list is not cleared between the rounds, so a launch in one round would fail the
        // later ones as well.
        EXPECT_TRUE(events().empty());

        // Undoes the opposite-direction mode and the semicolon of the cases above, since the store
        // is shared by all rounds.
        change([](Configuration& configuration) {
            configuration.cancellationMode = CancellationMode::key;
            configuration.cancelKey = KeyInput::period();
        });
        point(start);
        tickAfter(1);
    }
}

TEST_F(WheelControllerTest, AClickOnASlotLaunchesAtOnce) {
    showWheelPointingEast();
    storeWorld.workspace->setFrontmostApplication(501);
    // QRectF's top left is the corner with the smallest x and y, which is the lower left on screen
    // when y counts upwards.
    const QRectF frame = controller->panel()->frame();
    // The west tile, in screen coordinates.
    const QPointF west = frame.topLeft() + WheelLayout::itemFrame(Direction::west).center();
    // The pointer state still says east. The position of the click decides, not the selection, and
    // Files is hidden because it was in front when the wheel appeared, although Notes is now.
    pressMouse(Qt::LeftButton, west);
    settle();
    EXPECT_FALSE(controller->isWheelVisible());
    EXPECT_EQ(events(), (Events{{QStringLiteral("hide"), files.target}}));
}

TEST_F(WheelControllerTest, TheOverlayInThePanelShowsTheControllersSelection) {
    showWheelPointingEast();
    WheelOverlay* shown = overlay();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->geometry(), controller->panel()->rect());
    EXPECT_EQ(shown->state(), controller->state());
    EXPECT_EQ(shown->centerTitle(), terminal.name);

    point(start - QPointF(100, 0));
    tickAfter(0.02);
    ASSERT_EQ(controller->state().selected, std::optional<Direction>(Direction::west));
    EXPECT_EQ(shown->state(), controller->state());
    EXPECT_EQ(shown->centerTitle(), files.name);

    // The chord is still down here. The preview must open regardless and must not take over west
    // from the gesture before it.
    controller->dismiss();
    point(start);
    controller->showPreview();
    ASSERT_TRUE(controller->isWheelVisible());
    // The same overlay is shown again, now as a preview without a selection.
    EXPECT_EQ(overlay(), shown);
    EXPECT_TRUE(shown->state().preview);
    EXPECT_EQ(shown->state().selected, std::nullopt);
    // A preview answers arrows too; the right arrow selects east, and the title becomes Terminal's
    // again.
    typeKey(KeyCode::rightArrow);
    EXPECT_EQ(shown->state(), controller->state());
    EXPECT_EQ(shown->centerTitle(), terminal.name);
}

TEST_F(WheelControllerTest, TheOverlaysButtonsLaunchTheirSlotOrCloseTheWheel) {
    showWheelPointingEast();
    // East is selected at this moment. The button in the centre must close the wheel without
    // launching that slot.
    overlay()->centerButton()->click();
    settle();
    EXPECT_FALSE(controller->isWheelVisible());
    EXPECT_TRUE(events().empty());

    releaseChord();
    point(start);
    // The keys are up and the pointer is back, so this tick ends the first gesture and the next
    // hold counts as a new one.
    tickAfter(0.1);
    showWheelPointingEast();
    storeWorld.workspace->setFrontmostApplication(501);
    overlay()->slotButton(Direction::west)->click();
    settle();
    EXPECT_FALSE(controller->isWheelVisible());
    // Launched with the application that was in front before the wheel, as a click on the panel does.
    EXPECT_EQ(events(), (Events{{QStringLiteral("hide"), files.target}}));
}

TEST_F(WheelControllerTest, WithoutACompositorThePanelShowsWhatLayBeneathItAndNoShadow) {
    struct Case {
        bool compositor;
        bool liquidGlass;
        bool background;
        bool windowShadow;
    };
    // The background depends on the compositor alone, while the shadow needs a compositor and a
    // wheel without glass. The last row shows that glass does not stand in for the missing
    // background.
    const Case cases[] = {
        {false, false, true, false},
        {true, false, false, true},
        {true, true, false, false},
        {false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.compositor << " " << c.liquidGlass);
        compositor = c.compositor;
        change([&](Configuration& configuration) { configuration.liquidGlassEnabled = c.liquidGlass; });
        // Without this the captures of earlier rounds would remain, and the comparison below
        // expects exactly one, of the panel's area.
        captured.clear();
        controller->showPreview();
        ASSERT_TRUE(controller->isWheelVisible());
        WheelPanel* panel = controller->panel();
        EXPECT_EQ(captured, c.background ? QList<QRect>{panel->geometry()} : QList<QRect>{});
        EXPECT_EQ(panel->background().isNull(), !c.background);
        if (c.background) {
            EXPECT_EQ(panel->background().pixelColor(0, 0), QColor(250, 240, 200));
        }
        EXPECT_EQ(overlay()->windowShadow(), c.windowShadow);
        EXPECT_TRUE(panel->mask().isEmpty()) << "clicks anywhere in the panel reach it";
        controller->dismiss();
    }
}

TEST_F(WheelControllerTest, AHyperArrowShowsTheWheelAtOnce) {
    change([](Configuration& c) { c.hyperKey.enabled = true; });
    ASSERT_TRUE(store->hyperKey().isActive());
    // F18 alone requests the wheel without showing it. It is the arrow that shows it, and the
    // clock has not moved in between.
    hyper.send(keyEvent(EventRecord::keyDown, KeyCode::f18));
    settle();
    ASSERT_TRUE(store->hyperKey().wheelRequested());
    EXPECT_FALSE(controller->isWheelVisible());

    // Long before the activation delay.
    hyper.send(keyEvent(EventRecord::keyDown, KeyCode::rightArrow));
    EXPECT_TRUE(controller->isWheelVisible());
    EXPECT_EQ(controller->state().selected, std::optional<Direction>(Direction::east));

    hyper.send(keyEvent(EventRecord::keyUp, KeyCode::rightArrow));
    hyper.send(keyEvent(EventRecord::keyUp, KeyCode::f18));
    settle();
    // Both keys are up now; the tick ends the gesture with east still selected, and the launch
    // follows in the next turn.
    tickAfter(0.02);
    settle();
    EXPECT_FALSE(controller->isWheelVisible());
    EXPECT_EQ(events(), (Events{{QStringLiteral("launch"), terminal.target}}));
}

TEST_F(WheelControllerTest, TheKeysOfAJustRecordedChordOpenNothingUntilReleased) {
    store->setShortcutRecordingMode(ShortcutRecordingMode::standard);
    settle();
    // While a chord is being recorded no hot key may be registered, or the keys would trigger it
    // instead of reaching the recorder.
    EXPECT_TRUE(hotKeys->registrations().empty());

    // The recorder takes the keys; they are still down when the recording ends.
    SimulatedInputState::setModifierFlags(state(), chordFlags);
    // The keys are down in the polled state, but no hot-key press is reported, as after a chord
    // that the recorder took.
    keyDown(KeyCode::space, true);
    store->setShortcutRecordingMode(ShortcutRecordingMode::none);
    settle();
    ASSERT_EQ(hotKeys->registrations().size(), 1U);
    // Together 0.6 seconds, more than three times the activation delay, so a hold started by these
    // keys would have shown the wheel.
    for (int i = 0; i < 3; ++i) {
        tickAfter(0.2);
    }
    EXPECT_FALSE(controller->isWheelVisible());

    releaseChord();
    tickAfter(0.02);
    // The timer keeps running until a tick has seen the cancelled gesture's keys up.
    EXPECT_EQ(controller->pollingCadence(), WheelPollingCadence::tracking);
    tickAfter(0.02);
    EXPECT_EQ(controller->pollingCadence(), WheelPollingCadence::stopped);
    // Once the keys have been up, the same chord works as usual. The protection covers one gesture
    // and does not linger.
    holdChord();
    tickAfter(0.18);
    EXPECT_TRUE(controller->isWheelVisible());
}

TEST_F(WheelControllerTest, APreviewFollowsArrowsLaunchesNothingAndClosesAfterTwentySeconds) {
    // An x of 1500 lies on the second screen, which begins at 1440. The middle of its visible
    // frame is (2400, 560), well away from the pointer.
    point(QPointF(1500, 300));
    controller->showPreview();
    ASSERT_TRUE(controller->isWheelVisible());
    EXPECT_TRUE(controller->state().preview);
    // The middle of the visible frame of the screen under the pointer.
    EXPECT_EQ(controller->panel()->frame().center(), screens[1].visibleFrame.center());

    typeKey(KeyCode::upArrow);
    EXPECT_EQ(controller->state().selected, std::optional<Direction>(Direction::north));
    typeKey(KeyCode::upArrow, QEvent::KeyRelease);
    // In a gesture a click on a tile launches and closes; in a preview it moves the selection and
    // the wheel stays open.
    pressMouse(Qt::LeftButton,
               controller->panel()->frame().topLeft() + WheelLayout::itemFrame(Direction::east).center());
    EXPECT_EQ(controller->state().selected, std::optional<Direction>(Direction::east));
    EXPECT_TRUE(controller->isWheelVisible());

    // The clock stood still during the keys and the click, so this is exactly 20 seconds after the
    // opening. The limit itself still counts as open, and 0.01 more closes it.
    tickAfter(20);
    EXPECT_TRUE(controller->isWheelVisible());
    tickAfter(0.01);
    EXPECT_FALSE(controller->isWheelVisible());
    settle();
    EXPECT_TRUE(events().empty());
}

TEST_F(WheelControllerTest, NoTimerRunsWhileIdle) {
    EXPECT_EQ(controller->pollingCadence(), WheelPollingCadence::stopped);
    EXPECT_EQ(activeTimers(), 0);

    holdChord();
    EXPECT_EQ(controller->pollingCadence(), WheelPollingCadence::tracking);
    EXPECT_EQ(activeTimers(), 1);
    tickAfter(0.18);
    releaseChord();
    // One tick after the release is enough to stop the polling here.
    tickAfter(0.02);
    EXPECT_EQ(controller->pollingCadence(), WheelPollingCadence::stopped);
    EXPECT_EQ(activeTimers(), 0);

    // A chord of modifiers alone is no hot key: the platform's word that the modifiers changed starts its
    // hold, and nothing polls before.
    change([](Configuration& c) { c.shortcut = Shortcut::optionCommand; });
    EXPECT_EQ(controller->pollingCadence(), WheelPollingCadence::stopped);
    EXPECT_EQ(activeTimers(), 0);
    SimulatedInputState::setModifierFlags(state(), EventFlags::option | EventFlags::command);
    // This runs the real event loop, since the platform reports the change of modifiers by itself.
    // The simulated clock does not move meanwhile, so the hold cannot reach the activation delay
    // and the wheel stays hidden to the end.
    EXPECT_TRUE(waitUntil([this] { return controller->pollingCadence() == WheelPollingCadence::tracking; }));
    EXPECT_EQ(activeTimers(), 1);
    SimulatedInputState::setModifierFlags(state(), 0);
    EXPECT_TRUE(waitUntil([this] { return controller->pollingCadence() == WheelPollingCadence::stopped; }));
    EXPECT_EQ(activeTimers(), 0);
    EXPECT_FALSE(controller->isWheelVisible());
}

TEST_F(WheelControllerTest, AModifierOnlyChordNeedsExactlyItsModifiers) {
    change([](Configuration& c) { c.shortcut = Shortcut::optionCommand; });
    SimulatedInputState::setModifierFlags(state(),
                                          EventFlags::option | EventFlags::command | EventFlags::shift);
    // The first tick gives a hold the chance to begin and the second takes it far beyond the
    // delay, so the extra Shift is what keeps the wheel away.
    tickAfter(0.05);
    tickAfter(0.5);
    EXPECT_FALSE(controller->isWheelVisible());

    // Letting go of Shift leaves exactly the chord, and the same two steps now show the wheel.
    SimulatedInputState::setModifierFlags(state(), EventFlags::option | EventFlags::command);
    tickAfter(0.05);
    tickAfter(0.18);
    EXPECT_TRUE(controller->isWheelVisible());
}

TEST_F(WheelControllerTest, ChangesThatCountAsRepeatsReRegisterNothing) {
    const KeyChord chord{ShortcutModifiers::control() | ShortcutModifiers::option(),
                         KeyInput{KeyCode::f, QStringLiteral("F")}};
    change([&](Configuration& c) { c.applicationShortcuts = {ApplicationShortcut(files, chord)}; });
    // One registration is the wheel's chord, the other the shortcut for Files.
    ASSERT_EQ(hotKeys->registrations().size(), 2U);
    showWheelPointingEast();
    const int unregistered = hotKeys->unregisterCalls();
    // Filling a slot does not touch the hot keys, so the open wheel stays and nothing is
    // unregistered.
    change([this](Configuration& c) { c.slots[Direction::north] = notes; });
    EXPECT_TRUE(controller->isWheelVisible());
    EXPECT_EQ(hotKeys->unregisterCalls(), unregistered);
    EXPECT_EQ(store->hyperKey().cancelKeyCode(), std::optional<std::uint16_t>(KeyCode::period));

    // The mode does concern the keys: the wheel closes and the same two hot keys are registered
    // anew. There is no cancel key in this mode, so the hyper-key controller is given none.
    change([](Configuration& c) { c.cancellationMode = CancellationMode::oppositeDirection; });
    EXPECT_FALSE(controller->isWheelVisible());
    EXPECT_GT(hotKeys->unregisterCalls(), unregistered);
    EXPECT_EQ(hotKeys->registrations().size(), 2U);
    EXPECT_EQ(store->hyperKey().cancelKeyCode(), std::nullopt);
}

TEST_F(WheelControllerTest, ThePanelStaysOnTheScreenWhereTheHoldBegan) {
    // The pointer is 10 points inside the second screen. A 520-point wheel centred there would
    // begin at 1190, on the first screen, so the panel has to be pushed right to the inset from
    // the visible edge.
    point(QPointF(1450, 500));
    holdChord();
    tickAfter(0.18);
    ASSERT_TRUE(controller->isWheelVisible());
    const QRectF frame = controller->panel()->frame();
    EXPECT_EQ(frame.left(), screens[1].visibleFrame.left() + WheelController::panelInset);
    EXPECT_TRUE(screens[1].visibleFrame.contains(frame));
}

TEST_F(WheelControllerTest, OnlyAnOpaqueWheelOutsideTheOrbitStyleHasAShadow) {
    struct Case {
        bool liquidGlass;
        WheelStyle style;
        bool shadow;
    };
    // Glass rules the shadow out, and so does the orbit style even when it is opaque; the two rows
    // for compass differ in glass alone.
    const Case cases[] = {
        {true, WheelStyle::compass, false},
        {false, WheelStyle::compass, true},
        {false, WheelStyle::orbit, false},
        {false, WheelStyle::paper, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style.rawValue().toStdString() + (c.liquidGlass ? " glass" : ""));
        change([&](Configuration& configuration) {
            configuration.liquidGlassEnabled = c.liquidGlass;
            configuration.wheelStyle = c.style;
        });
        controller->showPreview();
        EXPECT_EQ(controller->panel()->hasShadow(), c.shadow);
        controller->dismiss();
    }
}

TEST_F(WheelControllerTest, AnApplicationShortcutClosesTheWheelAndHidesTheApplicationThatWasInFront) {
    const KeyChord chord{ShortcutModifiers::control() | ShortcutModifiers::option(),
                         KeyInput{KeyCode::f, QStringLiteral("F")}};
    change([&](Configuration& c) { c.applicationShortcuts = {ApplicationShortcut(files, chord)}; });
    showWheelPointingEast();
    // As with a launch from the wheel, the application in front when the wheel appeared counts.
    // Files is therefore hidden although Notes is in front when the shortcut is pressed.
    storeWorld.workspace->setFrontmostApplication(501);
    ASSERT_TRUE(hotKeys->press(KeyCode::f, chord.modifiers.carbonFlags()));
    settle();
    EXPECT_FALSE(controller->isWheelVisible());
    EXPECT_EQ(events(), (Events{{QStringLiteral("hide"), files.target}}));
}

TEST_F(WheelControllerTest, AKeyThatRepeatsAsPressesWithoutReleasesCountsAsHeld) {
    holdChord();
    tickAfter(0.18);
    ASSERT_TRUE(controller->isWheelVisible());
    typeKey(KeyCode::upArrow);
    ASSERT_EQ(controller->state().selected, std::optional<Direction>(Direction::north));

    // The keyboard choice holds until the pointer has moved 6 points from where it was at the press; a
    // repeat of the held arrow is no new press and does not move that point.
    point(start + QPointF(4, 0));
    tickAfter(0.02);
    // Still 4 points from the press. If this repeat counted as a new press, the reference point
    // would move here, the next position would be just 4 points away and north would stay
    // selected.
    typeKey(KeyCode::upArrow);
    point(start + QPointF(8, 0));
    tickAfter(0.02);
    // The pointer is 8 points from the first press, so it takes over again. That close to the
    // centre it selects nothing, which is how the end of the keyboard choice shows.
    EXPECT_EQ(controller->state().selected, std::nullopt);
}

TEST_F(WheelControllerTest, AnEqualConfigurationPublishedAgainAppliesTheHyperKeyAgain) {
    change([](Configuration& c) { c.hyperKey.enabled = true; });
    ASSERT_TRUE(store->hyperKey().isActive());
    // What a reset does before it publishes a configuration that may equal the one before.
    store->hyperKey().configure(HyperKeyConfiguration::disabled(), false, false, false);
    ASSERT_FALSE(store->hyperKey().isActive());
    // The edit is empty, so an equal configuration is published. Skipping it as unchanged would
    // leave the hyper key off.
    change([](Configuration&) {});
    EXPECT_TRUE(store->hyperKey().isActive());
}

TEST_F(WheelControllerTest, InAPanelSmallerThanTheWheelTheWheelIsCentredAndItsCentreCloses) {
    for (const double side : {476.0, 300.0}) {
        SCOPED_TRACE(side);
        // The screen is sized so that exactly a panel of this side fits between the insets.
        const double screenSide = side + 2 * WheelController::panelInset;
        screens = {{QRectF(0, 0, screenSide, screenSide), QRectF(0, 0, screenSide, screenSide)}};
        // With every slot filled, a click that missed the centre would launch something and show
        // up in the events.
        change([this](Configuration& c) { c.slots.assign(Configuration::slotCount, terminal); });
        point(QPointF(screenSide / 2, screenSide / 2));
        holdChord();
        tickAfter(store->config().activationDelay);
        ASSERT_TRUE(controller->isWheelVisible());
        WheelPanel* panel = controller->panel();
        ASSERT_EQ(panel->frame().size(), QSizeF(side, side));

        QImage drawn(panel->size(), QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        panel->render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
        saveRender(drawn, QStringLiteral("wheel-panel-%1").arg(side));
        // The overlay keeps its full size even when the panel is smaller, so it can be drawn whole
        // and compared with the part that the panel shows.
        QImage whole(overlay()->size(), QImage::Format_ARGB32_Premultiplied);
        whole.fill(Qt::transparent);
        overlay()->render(&whole, QPoint(), QRegion(), QWidget::DrawChildren);
        // The wheel is cut equally on all sides: 520 against 476 leaves 22 points, against 300 it
        // leaves 110.
        const int margin = static_cast<int>((WheelLayout::size - side) / 2);
        EXPECT_LE(largestDifference(drawn, whole.copy(margin, margin, panel->width(), panel->height())), 2)
            << "the panel shows the middle of the wheel";

        // Where the wheel's centre is drawn on the screen.
        const QPointF drawnCentre =
            ScreenCoordinates::fromLogical(QRectF(overlay()->mapToGlobal(QPointF(260, 260)), QSizeF()))
                .topLeft();
        // Pointer and click go to where the centre is really drawn. If the hit testing placed the
        // wheel at the panel's corner, this point would be off its centre by the margin.
        point(drawnCentre);
        tickAfter(0.02);
        EXPECT_EQ(controller->state().selected, std::nullopt) << "hit testing agrees with the drawing";
        pressMouse(Qt::LeftButton, drawnCentre);
        settle();
        EXPECT_FALSE(controller->isWheelVisible());
        releaseChord();
        settle();
        EXPECT_TRUE(events().empty());
        // A tick with the chord released ends this gesture before the next round replaces the
        // screens.
        tickAfter(0.1);
    }
}
