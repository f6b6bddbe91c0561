#include "FakeInput.h"
#include "ProgramRun.h"
#include "hyperkey/HyperKeyMappingJournal.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <memory>
#include <vector>

namespace corvelle::test {
namespace {

constexpr std::uint8_t capsLockKeycode = 66;
constexpr std::uint8_t kKeycode = 45;
constexpr std::uint32_t f18Keysym = 0xffcf;
constexpr std::uint32_t capsLockKeysym = 0xffe5;
constexpr std::uint16_t shiftMask = XCB_MOD_MASK_SHIFT;
constexpr std::uint16_t lockMask = XCB_MOD_MASK_LOCK;
constexpr std::uint16_t hyperMask = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;
constexpr std::uint16_t chordMask = hyperMask | shiftMask;

template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;
template <typename T> Reply<T> reply(T* pointer) {
    return Reply<T>(pointer, &std::free);
}

// A window of the test's own with the keyboard focus, which records the key presses it receives with the
// modifier state the server gave them; and what the server holds for the keyboard.
class KeyClient {
public:
    KeyClient() : x_(xcb_connect(nullptr, nullptr)) {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x_)).data;
        root_ = screen->root;
        window_ = xcb_generate_id(x_);
        const std::uint32_t events = XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_create_window(x_, XCB_COPY_FROM_PARENT, window_, root_, 0, 0, 200, 200, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_EVENT_MASK, &events);
        xcb_map_window(x_, window_);
        xcb_flush(x_);
        eventually([&] {
            read();
            return mapped_;
        });
        focus();
    }
    ~KeyClient() { xcb_disconnect(x_); }
    KeyClient(const KeyClient&) = delete;
    KeyClient& operator=(const KeyClient&) = delete;

    void focus() {
        xcb_set_input_focus(x_, XCB_INPUT_FOCUS_POINTER_ROOT, window_, XCB_CURRENT_TIME);
        sync();
    }

    struct Press {
        std::uint8_t keycode;
        std::uint16_t state;
    };
    const std::vector<Press>& presses() {
        read();
        return presses_;
    }

    std::uint32_t firstKeysym(std::uint8_t keycode) {
        const auto mapping =
            reply(xcb_get_keyboard_mapping_reply(x_, xcb_get_keyboard_mapping(x_, keycode, 1), nullptr));
        return mapping && mapping->keysyms_per_keycode > 0
                   ? xcb_get_keyboard_mapping_keysyms(mapping.get())[0]
                   : 0;
    }
    bool inLock(std::uint8_t keycode) {
        const auto modifiers =
            reply(xcb_get_modifier_mapping_reply(x_, xcb_get_modifier_mapping(x_), nullptr));
        const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(modifiers.get());
        const int perRow = modifiers->keycodes_per_modifier;
        return std::find(codes + perRow, codes + 2 * perRow, keycode) != codes + 2 * perRow;
    }
    // The server's modifier state: what the next key would carry.
    std::uint16_t modifierState() {
        const auto pointer = reply(xcb_query_pointer_reply(x_, xcb_query_pointer(x_, root_), nullptr));
        return pointer ? pointer->mask & 0xFF : 0;
    }

private:
    void sync() { std::free(xcb_get_input_focus_reply(x_, xcb_get_input_focus(x_), nullptr)); }
    void read() {
        sync();
        while (xcb_generic_event_t* event = xcb_poll_for_event(x_)) {
            const std::uint8_t type = event->response_type & 0x7F;
            if (type == XCB_MAP_NOTIFY) {
                mapped_ = true;
            } else if (type == XCB_KEY_PRESS) {
                const auto* key = reinterpret_cast<xcb_key_press_event_t*>(event);
                presses_.push_back({key->detail, key->state});
            }
            std::free(event);
        }
    }

    xcb_connection_t* x_;
    xcb_window_t root_ = 0;
    xcb_window_t window_ = 0;
    bool mapped_ = false;
    std::vector<Press> presses_;
};

// The program on the Linux desktop's services with the hyper key on as it comes (Caps Lock, Shift included),
// once it has mapped the key.
class HyperKeyRun {
public:
    // The longest activation delay: a test that types a chord waits to see the modifiers held first, and the
    // wheel that a long hold brings up would take the keyboard.
    // A website in the wheel's east slot, opened through a stand-in for the desktop's opener that notes it.
    HyperKeyRun() {
        machine_.useLinuxPlatform();
        machine_.writeSettledInstallation();
        Machine::write(machine_.settingsFile(),
                       R"({"schemaVersion":3,"hasCompletedOnboarding":true,"activationDelay":0.6,)"
                       R"("hyperKey":{"enabled":true},"slots":[null,null,)"
                       R"({"name":"Example","target":"https://example.com/","kind":"website"},)"
                       R"(null,null,null,null,null]})");
        machine_.addProgram(QStringLiteral("xdg-open"),
                            "#!/bin/sh\necho \"$1\" >> \"" + QFile::encodeName(opened()) + "\"\n");
        start();
    }

    void start() {
        program_ = std::make_unique<ProgramRun>(machine_);
        EXPECT_TRUE(program_->waitUntilRunning(machine_));
        EXPECT_TRUE(eventually([&] { return client.firstKeysym(capsLockKeycode) == f18Keysym; }))
            << "the program maps Caps Lock";
        // Without a tray on this display the program opens its main window; the user goes back to theirs.
        EXPECT_TRUE(WindowWatcher::waitForWindow(QStringLiteral("^Corvelle$")));
        client.focus();
    }
    ProgramRun& program() { return *program_; }
    QString opened() const { return machine_.home() + QStringLiteral("/opened"); }
    QString journals() const { return machine_.dataFolder() + QStringLiteral("/HyperKey"); }
    bool isRestored() {
        return client.firstKeysym(capsLockKeycode) == capsLockKeysym && client.inLock(capsLockKeycode);
    }

    KeyClient client;
    FakeInput keyboard;

private:
    Machine machine_;
    std::unique_ptr<ProgramRun> program_;
};

TEST(HyperKeyOnX11, MapsCapsLockAndGivesItBackOnQuit) {
    HyperKeyRun run;
    EXPECT_FALSE(run.client.inLock(capsLockKeycode));
    EXPECT_EQ(run.program().terminate(), 0);
    EXPECT_TRUE(run.isRestored());
    EXPECT_TRUE(QDir(run.journals()).entryList({QStringLiteral("lease-*.json")}, QDir::Files).isEmpty());
}

TEST(HyperKeyOnX11, AKeyTypedWithTheHyperKeyReachesTheApplicationAsTheChord) {
    HyperKeyRun run;
    run.keyboard.keycode(capsLockKeycode, true);
    ASSERT_TRUE(eventually([&] { return (run.client.modifierState() & chordMask) == chordMask; }))
        << "the hyper modifiers are held before the next key arrives";
    run.keyboard.keycode(kKeycode, true);
    run.keyboard.keycode(kKeycode, false);
    run.keyboard.keycode(capsLockKeycode, false);
    ASSERT_TRUE(eventually([&] { return (run.client.modifierState() & chordMask) == 0; }))
        << "and let go with the key";
    std::vector<KeyClient::Press> chords;
    for (const KeyClient::Press& press : run.client.presses()) {
        if (press.keycode == kKeycode) {
            chords.push_back(press);
        }
    }
    ASSERT_EQ(chords.size(), 1U);
    EXPECT_EQ(chords[0].state & chordMask, chordMask);
    EXPECT_EQ(run.program().terminate(), 0);
}

// The visible windows of the process.
int visibleWindows(qint64 pid) {
    QProcess process;
    process.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                              QStringLiteral("--pid"), QString::number(pid)});
    process.waitForFinished(10000);
    return static_cast<int>(process.readAllStandardOutput().trimmed().split('\n').size());
}

TEST(HyperKeyOnX11, HoldingTheKeyAloneShowsTheWheelAndLettingGoLaunchesTheSlot) {
    HyperKeyRun run;
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QStringLiteral("400"), QStringLiteral("300")}));
    const int before = visibleWindows(run.program().pid());
    run.keyboard.keycode(capsLockKeycode, true);
    ASSERT_TRUE(eventually([&] { return visibleWindows(run.program().pid()) > before; })) << "the wheel";
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove_relative"), QStringLiteral("--"), QStringLiteral("100"),
                         QStringLiteral("0")}));
    run.keyboard.keycode(capsLockKeycode, false);
    EXPECT_TRUE(eventually([&] { return QFileInfo::exists(run.opened()); }));
    EXPECT_EQ(run.program().terminate(), 0);
    QFile opened(run.opened());
    ASSERT_TRUE(opened.open(QIODevice::ReadOnly));
    EXPECT_EQ(opened.readAll(), "https://example.com/\n");
}

// Hyper + K is an application's shortcut: the application opens, through a stand-in for the desktop's
// launcher, and the focused window never sees the chord.
TEST(HyperKeyOnX11, AHyperChordOfAnApplicationOpensItAndReachesNoWindow) {
    Machine machine;
    machine.useLinuxPlatform();
    machine.writeSettledInstallation();
    const QString entry = machine.dataHome() + QStringLiteral("/applications/notes.desktop");
    Machine::write(entry, "[Desktop Entry]\nType=Application\nName=Notes\nExec=notes\n");
    machine.addProgram(QStringLiteral("notes"), "#!/bin/sh\n");
    const QString launched = machine.home() + QStringLiteral("/launched");
    machine.addProgram(QStringLiteral("gio"),
                       "#!/bin/sh\necho \"$2\" >> \"" + QFile::encodeName(launched) + "\"\n");
    Machine::write(machine.settingsFile(),
                   R"({"schemaVersion":3,"hasCompletedOnboarding":true,"activationDelay":0.6,)"
                   R"("hyperKey":{"enabled":true},"applicationShortcuts":[{"id":)"
                   R"("6F9619FF-8B86-D011-B42D-00C04FC964FF","application":{"name":"Notes","target":")" +
                       QFile::encodeName(entry) +
                       R"(","kind":"application"},"hyperShortcut":{"key":{"code":40,"label":"K"},)"
                       R"("modifiers":0}}]})");
    KeyClient client;
    FakeInput keyboard;
    ProgramRun program(machine);
    ASSERT_TRUE(program.waitUntilRunning(machine));
    ASSERT_TRUE(eventually([&] { return client.firstKeysym(capsLockKeycode) == f18Keysym; }));
    ASSERT_TRUE(WindowWatcher::waitForWindow(QStringLiteral("^Corvelle$")));
    client.focus();

    keyboard.keycode(capsLockKeycode, true);
    ASSERT_TRUE(eventually([&] { return (client.modifierState() & chordMask) == chordMask; }));
    keyboard.keycode(kKeycode, true);
    keyboard.keycode(kKeycode, false);
    keyboard.keycode(capsLockKeycode, false);
    EXPECT_TRUE(eventually([&] { return QFileInfo::exists(launched); }));
    for (const KeyClient::Press& press : client.presses()) {
        EXPECT_NE(press.keycode, kKeycode) << "the chord reached the window";
    }
    EXPECT_EQ(program.terminate(), 0);
}

TEST(HyperKeyOnX11, ADoubleTapTogglesCapsLockOnce) {
    HyperKeyRun run;
    for (const bool locked : {true, false}) {
        SCOPED_TRACE(locked ? "on" : "off");
        for (int tap = 0; tap < 2; ++tap) {
            run.keyboard.keycode(capsLockKeycode, true);
            run.keyboard.keycode(capsLockKeycode, false);
        }
        EXPECT_TRUE(eventually([&] { return ((run.client.modifierState() & lockMask) != 0) == locked; }));
    }
    EXPECT_EQ(run.program().terminate(), 0);
}

// Killed while the hyper key is held: the watchdog gives the keyboard back and lets go of the modifiers.
TEST(HyperKeyOnX11, AfterSIGKILLTheWatchdogRestoresTheKeyAndReleasesTheModifiers) {
    HyperKeyRun run;
    run.keyboard.keycode(capsLockKeycode, true);
    ASSERT_TRUE(eventually([&] { return (run.client.modifierState() & chordMask) == chordMask; }));
    ::kill(static_cast<pid_t>(run.program().pid()), SIGKILL);
    run.keyboard.keycode(capsLockKeycode, false);
    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_TRUE(
        eventually([&] { return run.isRestored() && (run.client.modifierState() & chordMask) == 0; }));
    EXPECT_LT(elapsed.elapsed(), 2000) << "the channel closing is word enough";
}

TEST(HyperKeyOnX11, AStoppedProgramIsRestoredAndMapsAgainOnceItGoesOn) {
    HyperKeyRun run;
    const pid_t pid = static_cast<pid_t>(run.program().pid());
    ::kill(pid, SIGSTOP);
    EXPECT_TRUE(eventually([&] { return run.isRestored(); })) << "the watchdog heard nothing";
    ::kill(pid, SIGCONT);
    EXPECT_TRUE(eventually([&] { return run.client.firstKeysym(capsLockKeycode) == f18Keysym; }))
        << "a new lease maps the key again";
    EXPECT_EQ(run.program().terminate(), 0);
    EXPECT_TRUE(run.isRestored());
}

} // namespace
} // namespace corvelle::test
