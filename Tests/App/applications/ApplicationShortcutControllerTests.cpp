/*
 * Runs an application shortcut controller against a simulated hot key center and an in-memory
 * store, and checks what gets registered, reported and launched. Settings go in through configure,
 * which leaves registrations in the center and issue maps in the store; a press on the center or a
 * call to handleHyperShortcut may then add a name to the launched list. Ordinary chords launch
 * during the press, while hyper launches wait in the event queue until runQueued. The store is
 * read live, so tests change it after a rebuild to see what is checked again. Rounds of a case
 * table share one controller and must set the state they rely on.
 */
#include "QtPrinters.h"
#include "Simulated/SimulatedHotKeyCenter.h"
#include "TempDir.h"
#include "applications/ApplicationShortcutController.h"
#include "keys/GlobalShortcut.h"
#include "keys/KeyCode.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <functional>

using namespace corvelle;

namespace {

constexpr std::uint16_t tKey = 17;
constexpr std::uint16_t kKey = 40;
const ShortcutModifiers controlOption = ShortcutModifiers::control() | ShortcutModifiers::option();

KeyChord chord(ShortcutModifiers modifiers, std::uint16_t code, const QString& label) {
    return {modifiers, KeyInput{code, label}};
}

// The path comes from the lower-cased name, so "Terminal" gives
// /usr/share/applications/terminal.desktop and differently spelled names give different items.
LaunchItem application(const QString& name) {
    return {name, QStringLiteral("/usr/share/applications/%1.desktop").arg(name.toLower()),
            LaunchItem::Kind::application};
}

// The parts of the store the controller reads and writes.
struct FakeStore {
    Configuration configuration;
    ShortcutRecordingMode recordingMode = ShortcutRecordingMode::none;
    // Publishing replaces the whole map, so an entry that is missing after a rebuild has no
    // message left from an earlier one.
    ApplicationShortcutController::IssueMap ordinaryIssues;
    ApplicationShortcutController::IssueMap hyperIssues;
    QStringList launched;
    bool hyperKeyHeld = false;

    // The lambdas capture this, so the store must outlive the controller and stay at the same
    // address. Assigning a fresh FakeStore to the member keeps the address and therefore keeps
    // these accessors valid.
    ApplicationShortcutController::Store access() {
        return {
            [this]() -> const Configuration& { return configuration; },
            [this] { return recordingMode; },
            [](const LaunchItem& item) { return item.name; },
            [this](const ApplicationShortcutController::IssueMap& issues) { ordinaryIssues = issues; },
            [this](const ApplicationShortcutController::IssueMap& issues) { hyperIssues = issues; },
            [this](const LaunchItem& item) { launched.append(item.name); },
            [this] { return hyperKeyHeld; },
        };
    }
};

// Member order matters here: the chords are built before the entries that use them, and the
// directory before the center that takes its path. The controller comes last, so it is destroyed
// while the store and the center still exist.
class ApplicationShortcutControllerTest : public ::testing::Test {
protected:
    ApplicationShortcutControllerTest() {
        store.configuration.hasCompletedOnboarding = true;
        store.configuration.applicationShortcuts = {terminal, notes};
    }

    // The controller gets the settings as an argument here and can also read them through the
    // store. A test that edits the store without calling this makes the two differ on purpose.
    void configure(bool recording = false) { controller.configure(store.configuration, recording); }
    // A true result means that the center had a registration for the chord, not that something was
    // launched. The chord must have a key, because the optional is dereferenced unchecked.
    bool press(const KeyChord& chord) {
        return center->press(chord.key->code, chord.modifiers.carbonFlags());
    }
    bool release(const KeyChord& chord) {
        return center->release(chord.key->code, chord.modifiers.carbonFlags());
    }
    // Compares key code and modifiers and leaves the label out, since a registration is identified
    // here by those two numbers.
    bool isRegistered(const KeyChord& chord) const {
        for (const SimulatedHotKeyCenter::Registration& registration : center->registrations()) {
            if (registration.keyCode == chord.key->code &&
                registration.carbonModifiers == chord.modifiers.carbonFlags()) {
                return true;
            }
        }
        return false;
    }
    // Runs the launches queued for a later turn of the event loop.
    static void runQueued() { QCoreApplication::sendPostedEvents(); }

    const KeyChord terminalChord = chord(controlOption, tKey, QStringLiteral("T"));
    // Hyper chords are stored without the hyper key itself, so this one has the same key as
    // terminalChord but no modifiers.
    const KeyChord terminalHyper = chord(ShortcutModifiers::none(), tKey, QStringLiteral("T"));
    // The chord that hyper plus K makes while the hyper key stands for all four modifiers.
    const KeyChord notesChord = chord(ShortcutModifiers::all(), kKey, QStringLiteral("K"));
    const ApplicationShortcut terminal{application(QStringLiteral("Terminal")), terminalChord, terminalHyper};
    // Notes has no hyper chord, which lets the tests tell a hyper binding apart from an ordinary
    // chord that the hyper key happens to produce.
    const ApplicationShortcut notes{application(QStringLiteral("Notes")), notesChord};

    test::TempDir state;
    std::shared_ptr<SimulatedHotKeyCenter> center = std::make_shared<SimulatedHotKeyCenter>(state.path());
    FakeStore store;
    // The factory hands the same center to every shortcut it makes, so one registration list shows
    // them together.
    ApplicationShortcutController controller{store.access(),
                                             [this] { return std::make_unique<GlobalShortcut>(center); }};
};

} // namespace

TEST_F(ApplicationShortcutControllerTest, EntriesSharingAChordNameEachOtherAndNeitherRegisters) {
    // The twin repeats Terminal's ordinary chord but has no hyper chord, so the clash must stay
    // out of the hyper issues.
    const ApplicationShortcut twin(application(QStringLiteral("Editor")), terminalChord);
    store.configuration.applicationShortcuts = {terminal, twin};
    configure();

    EXPECT_TRUE(store.ordinaryIssues.value(terminal.id).contains(QStringLiteral("Editor")));
    EXPECT_TRUE(store.ordinaryIssues.value(twin.id).contains(QStringLiteral("Terminal")));
    EXPECT_FALSE(isRegistered(terminalChord));
    EXPECT_TRUE(store.hyperIssues.isEmpty());

    // With the twin gone, the second rebuild has to withdraw the message and register the chord
    // that it held back before.
    store.configuration.applicationShortcuts = {terminal};
    configure();
    EXPECT_TRUE(store.ordinaryIssues.isEmpty());
    EXPECT_TRUE(isRegistered(terminalChord));
}

TEST_F(ApplicationShortcutControllerTest, ARefusedChordIsReportedOnlyWhenRegistrationIsAttempted) {
    // This is terminalChord as the center sees it, so Terminal is the entry whose registration
    // gets refused.
    center->holdElsewhere(tKey, controlOption.carbonFlags());
    const QString refused = QStringLiteral("这组快捷键已被系统或其他应用占用，请更换。");
    struct Case {
        const char* name;
        bool onboarded;
        bool recording;
        bool suspended;
        bool attempted;
    };
    const Case cases[] = {
        {"live", true, false, false, true},
        {"before onboarding", false, false, false, false},
        {"while recording", true, true, false, false},
        {"while suspended", true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store.configuration.hasCompletedOnboarding = c.onboarded;
        // Suspension is set before configure so that the rebuild already runs under it.
        controller.setSuspended(c.suspended);
        configure(c.recording);

        // The store is not reset between rounds, so the rounds after "live" also prove that the
        // old refusal message is withdrawn.
        EXPECT_EQ(store.ordinaryIssues.contains(terminal.id), c.attempted);
        if (c.attempted) {
            EXPECT_EQ(store.ordinaryIssues.value(terminal.id), refused);
        }
        // The other entry goes on, and the refused entry's hyper chord is unaffected.
        EXPECT_EQ(isRegistered(notesChord), c.attempted);
        EXPECT_FALSE(store.hyperIssues.contains(terminal.id));
        // In the live round Terminal is refused and Notes succeeds, which makes one registration;
        // a blocked round must leave none, including those of the round before.
        EXPECT_EQ(center->registrations().size(), c.attempted ? 1U : 0U);
    }
}

TEST_F(ApplicationShortcutControllerTest, AHeldChordLaunchesOnce) {
    configure();
    ASSERT_TRUE(press(terminalChord));
    ASSERT_TRUE(release(terminalChord));
    // No queued events are run before this check, so the launch must have happened within the
    // press, and the release must not add a second one.
    EXPECT_EQ(store.launched, QStringList{QStringLiteral("Terminal")});

    QStringList viaOwner;
    // A launch handler takes the place of the store's launch function: Notes reaches viaOwner and
    // the store's list stays at one name.
    controller.setOnLaunch([&](const LaunchItem& item) { viaOwner.append(item.name); });
    ASSERT_TRUE(press(notesChord));
    EXPECT_EQ(viaOwner, QStringList{QStringLiteral("Notes")});
    EXPECT_EQ(store.launched.size(), 1);
}

TEST_F(ApplicationShortcutControllerTest, HotKeyPressesLaunchNothingWhileBlocked) {
    struct Case {
        const char* name;
        // Runs after configure, so the hot keys are already registered when the block begins and
        // the decision falls at the press.
        std::function<void()> block;
    };
    const Case cases[] = {
        {"hyper key held", [this] { store.hyperKeyHeld = true; }},
        {"recorder running", [this] { store.recordingMode = ShortcutRecordingMode::standard; }},
        {"suspended without a rebuild", [this] { controller.setSuspended(true); }},
        {"onboarding reset", [this] { store.configuration.hasCompletedOnboarding = false; }},
        {"entry removed since the rebuild", [this] { store.configuration.applicationShortcuts = {notes}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the previous round's change to the store. Suspension lives in the controller, so
        // it has to be lifted separately.
        store = FakeStore();
        store.configuration.hasCompletedOnboarding = true;
        store.configuration.applicationShortcuts = {terminal, notes};
        controller.setSuspended(false);
        configure();
        c.block();
        // The press must still reach a registration; otherwise the empty launch list would prove
        // nothing about the block.
        ASSERT_TRUE(press(terminalChord));
        release(terminalChord);
        EXPECT_TRUE(store.launched.isEmpty());
    }
}

TEST_F(ApplicationShortcutControllerTest, HyperShortcutDecisions) {
    struct Case {
        const char* name;
        std::function<void()> setUp;
        KeyChord incoming;
        bool isRepeat;
        // Whether the handler claims the key. A claimed key need not launch: a repeat and an
        // ordinary chord typed with the hyper key are both taken without effect.
        bool taken;
        bool launches;
    };
    // Same key code as terminalHyper with "t" in place of "T", so a match shows that labels are
    // not compared.
    const KeyChord relabelled = chord(ShortcutModifiers::none(), tKey, QStringLiteral("t"));
    // Adding the four hyper modifiers to this K gives notesChord, which is bound as an ordinary
    // chord, so the key is taken but nothing is launched from here.
    const KeyChord hyperK = chord(ShortcutModifiers::none(), kKey, QStringLiteral("K"));
    const KeyChord other = chord(ShortcutModifiers::none(), KeyCode::a, QStringLiteral("A"));
    const auto nothing = [] {};
    const Case cases[] = {
        {"hyper key off",
         [this] {
             store.configuration.hyperKey.enabled = false;
             // Switching the hyper key off is followed by a rebuild here, unlike the cases that
             // change just the live state.
             configure();
         },
         terminalHyper, false, false, false},
        {"suspended", [this] { controller.setSuspended(true); }, terminalHyper, false, false, false},
        {"recording at the rebuild", [this] { configure(true); }, terminalHyper, false, false, false},
        {"recorder running", [this] { store.recordingMode = ShortcutRecordingMode::application; },
         terminalHyper, false, false, false},
        {"onboarding reset", [this] { store.configuration.hasCompletedOnboarding = false; }, terminalHyper,
         false, false, false},
        {"repeat of a bound chord", nothing, terminalHyper, true, true, false},
        {"bound chord", nothing, terminalHyper, false, true, true},
        {"bound chord recorded on another layout", nothing, relabelled, false, true, true},
        {"an ordinary chord typed with the hyper key", nothing, hyperK, false, true, false},
        {"unbound key", nothing, other, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store = FakeStore();
        store.configuration.hasCompletedOnboarding = true;
        store.configuration.applicationShortcuts = {terminal, notes};
        controller.setSuspended(false);
        configure();
        c.setUp();

        EXPECT_EQ(controller.handleHyperShortcut(c.incoming, c.isRepeat), c.taken);
        // The handler must return before the launch happens, so the list is checked once before
        // the queue runs and once after.
        EXPECT_TRUE(store.launched.isEmpty()) << "launched inside the filter";
        runQueued();
        EXPECT_EQ(store.launched.size(), c.launches ? 1 : 0);
    }
}

TEST_F(ApplicationShortcutControllerTest, AQueuedHyperLaunchChecksAgainWhenItRuns) {
    struct Case {
        const char* name;
        std::function<void()> between;
        bool launches;
    };
    // A queued launch belongs to the rebuild that was current when it was queued: configuring
    // again cancels it even with equal settings. Releasing the hyper key does not, since a quick
    // tap may end before the event loop turns.
    const Case cases[] = {
        {"nothing changed", [] {}, true},
        {"rebuilt with the same settings", [this] { configure(); }, false},
        {"registrations dropped", [this] { controller.unregisterAll(); }, false},
        {"recorder started", [this] { store.recordingMode = ShortcutRecordingMode::standard; }, false},
        {"hyper chord changed in the store",
         [this] {
             // The front entry is Terminal. Its hyper chord moves from T to K without a rebuild,
             // so the queued T no longer matches the store.
             store.configuration.applicationShortcuts.front().hyperShortcut =
                 chord(ShortcutModifiers::none(), kKey, QStringLiteral("K"));
         },
         false},
        {"hyper key released meanwhile", [this] { store.hyperKeyHeld = false; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store = FakeStore();
        store.configuration.hasCompletedOnboarding = true;
        store.configuration.applicationShortcuts = {terminal, notes};
        // Held from the start, as in real use of a hyper chord. The same flag stops an ordinary
        // hot key press but must not stop this path.
        store.hyperKeyHeld = true;
        configure();
        ASSERT_TRUE(controller.handleHyperShortcut(terminalHyper, false));
        c.between();
        runQueued();
        EXPECT_EQ(store.launched.size(), c.launches ? 1 : 0);
    }
}

TEST_F(ApplicationShortcutControllerTest, AQueuedHyperLaunchDiesWithItsController) {
    auto owned = std::make_unique<ApplicationShortcutController>(
        store.access(), [this] { return std::make_unique<GlobalShortcut>(center); });
    // The fixture's own controller is never configured in this test, so the registrations counted
    // at the end can come from this one alone.
    owned->configure(store.configuration, false);
    ASSERT_TRUE(owned->handleHyperShortcut(terminalHyper, false));
    // The launch is still queued at this point. Running the queue afterwards must neither launch
    // nor touch the destroyed controller.
    owned.reset();
    runQueued();
    EXPECT_TRUE(store.launched.isEmpty());
    EXPECT_TRUE(center->registrations().empty());
}

TEST_F(ApplicationShortcutControllerTest, ShutdownLeavesNoHotKeyBindingOrMessage) {
    // Editor clashes with Terminal while Notes registers, so there is both a message and a hot key
    // for shutdown to remove.
    store.configuration.applicationShortcuts.push_back(
        ApplicationShortcut(application(QStringLiteral("Editor")), terminalChord));
    configure();
    ASSERT_FALSE(store.ordinaryIssues.isEmpty());
    ASSERT_TRUE(isRegistered(notesChord));
    QStringList viaOwner;
    // Both launch routes are watched, so a launch that slips through shows up in one of the two
    // lists.
    controller.setOnLaunch([&](const LaunchItem& item) { viaOwner.append(item.name); });

    controller.shutdown();
    EXPECT_TRUE(store.ordinaryIssues.isEmpty());
    EXPECT_TRUE(store.hyperIssues.isEmpty());
    EXPECT_TRUE(center->registrations().empty());
    EXPECT_FALSE(controller.handleHyperShortcut(terminalHyper, false));
    // False because the registration itself is gone, unlike a blocked press, which the center
    // still delivers.
    EXPECT_FALSE(press(notesChord));
    runQueued();
    EXPECT_TRUE(viaOwner.isEmpty());
    EXPECT_TRUE(store.launched.isEmpty());
}
