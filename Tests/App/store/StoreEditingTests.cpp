/*
 * Tests the store's editing operations: the hyper key switch, the end of the first run, and
 * adding, moving and assigning application shortcuts. The tests work on a newly built store, call
 * one operation or a short series, and check the configuration in memory, the settings file, or
 * both. For refusals, they compare the state before and after, since a refused edit must leave
 * nothing behind. The first-run tests replace the registration of the activation chord with a
 * closure that records the calls and decides whether the chord counts as available.
 */
#include "EventLoopWait.h"
#include "QtPrinters.h"
#include "keys/KeyCode.h"
#include "settings/SettingsDocument.h"
#include "store/StoreWorld.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace corvelle;
using namespace corvelle::test;

namespace {

struct EditingWorld : StoreWorld {
    EditingWorld() {
        // Set before the store is built, so the answer is already in place should the store ask
        // for it while starting.
        recent.answerAtOnce({});
        store = makeStore();
    }

    // Writes a desktop file and returns an entry for it. The stored name and the file's name
    // differ on purpose: for Mail, the entry holds "Mail" and the file says "Mail App", so a test
    // can tell which of the two was used.
    ApplicationShortcut entry(const QString& name) {
        const QString path = DesktopFixture::addEntry(
            desktop.systemApplications(), QStringLiteral("org.example.") + name + QStringLiteral(".desktop"),
            QStringLiteral("Name=") + name + QStringLiteral(" App\nExec=x"));
        return ApplicationShortcut(LaunchItem{name, path, LaunchItem::Kind::application});
    }
    // Replaces the whole list in one setConfig and leaves the other settings as they are.
    void setEntries(const std::vector<ApplicationShortcut>& entries) {
        Configuration settings = store->config();
        settings.applicationShortcuts = entries;
        store->setConfig(settings);
    }
    QStringList entryNames() const {
        QStringList names;
        for (const ApplicationShortcut& entry : store->config().applicationShortcuts) {
            names.append(entry.application.name);
        }
        return names;
    }
    // Decoded from the file and not taken from the store, so it shows what has really been written
    // so far.
    Configuration savedConfiguration() const { return SettingsDocument::decode(readAll(settingsPath())); }
    // The settings file's place is taken by a folder, so every write of it fails.
    void blockSettingsFile() const {
        // The file has to go first, because mkpath cannot create a folder where a file stands. The
        // inner folder keeps the outer one from being empty, so it cannot be removed by a plain
        // rmdir either.
        QFile::remove(settingsPath());
        QDir().mkpath(settingsPath() + QStringLiteral("/inside"));
    }

    // Destroyed before the StoreWorld base, and so before the folders and fakes the store works
    // with.
    std::unique_ptr<Store> store;
};

KeyChord chord(ShortcutModifiers modifiers, std::uint16_t code, const char* label) {
    return KeyChord{modifiers, KeyInput{code, QString::fromUtf8(label)}};
}

const ShortcutModifiers optionCommand = ShortcutModifiers::option() | ShortcutModifiers::command();

} // namespace

TEST(StoreEditing, HyperKeySwitchNeedsThePermissionToTurnOn) {
    struct Case {
        bool wanted;
        bool permission;
        bool enabled;
        bool authorization;
    };
    // The switch ends up on only when it is both wanted and permitted. Wanted without permission
    // leaves it off and keeps the authorization request showing; the other three rows take the
    // request down.
    const Case cases[] = {{true, true, true, false},
                          {true, false, false, true},
                          {false, false, false, false},
                          {false, true, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.wanted << c.permission);
        EditingWorld world;
        // Raised beforehand, so finding it lowered afterwards is the work of the call under test.
        world.store->setShowingHyperKeyAuthorization(true);
        Configuration settings = world.store->config();
        // Starts from the opposite of what is wanted, so a call that did nothing would fail in the
        // rows where the switch has to change.
        settings.hyperKey.enabled = !c.wanted;
        world.store->setConfig(settings);

        world.store->setHyperKeyEnabled(c.wanted, c.permission);
        EXPECT_EQ(world.store->config().hyperKey.enabled, c.enabled);
        EXPECT_EQ(world.store->showingHyperKeyAuthorization(), c.authorization);
    }
}

TEST(StoreEditing, OrdinaryChordReplacesTheHyperKey) {
    EditingWorld world;
    Configuration settings = world.store->config();
    settings.hyperKey.enabled = true;
    settings.activationShortcutEnabled = false;
    // More than validation allows. It is brought down to 80, which serves below as the mark that
    // the settings went through validation.
    settings.deadZone = 1000;
    world.store->setConfig(settings);
    world.store->setShowingHyperKeyAuthorization(true);

    world.store->useOrdinaryActivationShortcut();
    EXPECT_FALSE(world.store->config().hyperKey.enabled);
    EXPECT_TRUE(world.store->config().activationShortcutEnabled);
    EXPECT_EQ(world.store->config().deadZone, 80) << "stored validated";
    EXPECT_FALSE(world.store->showingHyperKeyAuthorization());
}

TEST(StoreEditing, CompletingOnboardingSavesAtOnceAndDropsTheDraft) {
    EditingWorld world;
    world.store->saveFirstRunDraft(FirstRunDraft::recommended());
    // Checked first, since the draft's absence at the end proves nothing unless the file was
    // there.
    ASSERT_TRUE(QFile::exists(world.draftPath()));

    world.store->completeOnboarding(true);
    // No event loop turn runs between the call and this read, so a save put off to a timer could
    // not have filled the file.
    EXPECT_TRUE(world.savedConfiguration().hasCompletedOnboarding) << "written before the autosave";
    EXPECT_TRUE(world.savedConfiguration().hyperKey.enabled);
    EXPECT_FALSE(world.store->showingSuperKeyGuide());
    EXPECT_FALSE(QFile::exists(world.draftPath()));
    EXPECT_FALSE(world.store->firstRunDraft());
}

TEST(StoreEditing, FinishingTheFirstRunRefusesWhatCannotBeSavedOrUsed) {
    // The two invalid drafts are copies of this one with a single field spoiled, so a refusal can
    // be traced to that field.
    FirstRunDraft hyper = FirstRunDraft::recommended();
    hyper.input = FirstRunInput::superKey;
    FirstRunDraft invalidSource = hyper;
    invalidSource.hyperKey.source = HyperKeySource{KeyCode::returnKey, QStringLiteral("Return")};
    FirstRunDraft invalidChord = hyper;
    // Neither a modifier nor a key, so there is nothing to press.
    invalidChord.shortcut = KeyChord{ShortcutModifiers::none(), std::nullopt};
    struct Case {
        const char* title;
        FirstRunDraft draft;
        bool onboardingComplete;
        bool saving;
        bool permission;
        QString error;
    };
    // Four rows share one general message about key choices and storage. Only the missing
    // permission has its own, which also points to the ordinary shortcut as a way on.
    const Case cases[] = {
        {"already complete", hyper, true, true, true,
         QStringLiteral("暂时无法保存设置，请检查按键选择和本机存储权限。")},
        {"saving suspended", hyper, false, false, true,
         QStringLiteral("暂时无法保存设置，请检查按键选择和本机存储权限。")},
        {"invalid source", invalidSource, false, true, true,
         QStringLiteral("暂时无法保存设置，请检查按键选择和本机存储权限。")},
        {"invalid chord", invalidChord, false, true, true,
         QStringLiteral("暂时无法保存设置，请检查按键选择和本机存储权限。")},
        {"hyper key without permission", hyper, false, true, false,
         QStringLiteral("尚未检测到当前 Corvelle 的系统授权。也可以先使用普通快捷键。")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // A plain StoreWorld, because EditingWorld builds its store in the constructor and here
        // the settings file has to be written before that.
        StoreWorld world;
        world.recent.answerAtOnce({});
        Configuration stored;
        stored.hasCompletedOnboarding = c.onboardingComplete;
        if (c.saving) {
            // Local to this block, so the file is flushed and closed before the store reads it.
            QFile file(world.settingsPath());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(SettingsDocument::encode(stored));
        } else {
            // A lone brace cannot be parsed, and the replaced copyFile reports failure, so no copy
            // of the unreadable file can be kept. The store then starts with saving suspended.
            world.copyFile = [](const QString&, const QString&) { return false; };
            QFile file(world.settingsPath());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("{");
        }
        auto store = world.makeStore();
        int registrations = 0;
        // Would accept any chord, so a count of zero means the refusal came before registration
        // was even tried.
        store->registerActivationShortcut = [&](const std::optional<KeyChord>&) {
            ++registrations;
            return true;
        };
        // Read after the store is built, so anything written during its start is not mistaken for
        // a change made by finishFirstRun.
        const QByteArray before = readAll(world.settingsPath());

        EXPECT_FALSE(store->finishFirstRun(c.draft, true, c.permission));
        EXPECT_EQ(store->firstRunError(), c.error);
        EXPECT_EQ(registrations, 0);
        EXPECT_EQ(readAll(world.settingsPath()), before);
    }
}

TEST(StoreEditing, FinishingTheFirstRunWithATakenChordChangesNothing) {
    EditingWorld world;
    const QByteArray before = readAll(world.settingsPath());
    std::vector<std::optional<KeyChord>> registered;
    // Returning false stands for a chord that is already taken.
    world.store->registerActivationShortcut = [&](const std::optional<KeyChord>& chord) {
        registered.push_back(chord);
        return false;
    };
    FirstRunDraft draft = FirstRunDraft::recommended();
    draft.input = FirstRunInput::standardShortcut;
    draft.shortcut = Shortcut(Shortcut::commandShift).chord();

    EXPECT_FALSE(world.store->finishFirstRun(draft, false, false));
    EXPECT_EQ(
        world.store->firstRunError(),
        QStringLiteral(
            "这个呼出快捷键已被占用，请返回「按键」选择其他普通快捷键。超级键的备用快捷键也需要可用。"));
    // The same text is set in both places, as the first-run error and as the shortcut issue.
    EXPECT_EQ(
        world.store->shortcutIssue(),
        QStringLiteral(
            "这个呼出快捷键已被占用，请返回「按键」选择其他普通快捷键。超级键的备用快捷键也需要可用。"));
    // One call only. Nothing was registered, so there is no second call with an empty chord to
    // undo it.
    EXPECT_EQ(registered, (std::vector<std::optional<KeyChord>>{draft.shortcut}));
    EXPECT_EQ(readAll(world.settingsPath()), before);
    EXPECT_FALSE(world.store->config().hasCompletedOnboarding);
}

TEST(StoreEditing, FinishingTheFirstRunWithAFailingWriteUnregistersTheHotKey) {
    EditingWorld world;
    std::vector<std::optional<KeyChord>> registered;
    world.store->registerActivationShortcut = [&](const std::optional<KeyChord>& chord) {
        registered.push_back(chord);
        return true;
    };
    // Blocked only after the store has loaded, so the start is normal and just the later write
    // fails.
    world.blockSettingsFile();
    FirstRunDraft draft = FirstRunDraft::recommended();
    draft.input = FirstRunInput::standardShortcut;

    EXPECT_FALSE(world.store->finishFirstRun(draft, false, false));
    EXPECT_EQ(world.store->firstRunError(), QStringLiteral("设置未能保存，请检查本机存储权限后重试。"));
    // Registration comes before the write. The draft's chord is accepted, the write fails, and the
    // empty chord then takes the registration back, so no hot key stays active for settings that
    // were not saved.
    EXPECT_EQ(registered, (std::vector<std::optional<KeyChord>>{draft.shortcut, std::nullopt}));
    EXPECT_FALSE(world.store->config().hasCompletedOnboarding);
}

TEST(StoreEditing, FinishingTheFirstRunPutsTheChoicesInForce) {
    EditingWorld world;
    // Old messages are planted here so that the checks at the end can see them cleared.
    world.store->setShortcutIssue(QStringLiteral("旧的冲突"));
    world.store->setFirstRunError(QStringLiteral("旧的错误"));
    FirstRunDraft draft = FirstRunDraft::recommended();
    draft.input = FirstRunInput::superKey;
    draft.wheelStyle = WheelStyle::petal;
    draft.shortcutEnabled = false;
    // Saved so that there is a draft, in memory and on disk, for the successful finish to remove.
    world.store->saveFirstRunDraft(draft);
    std::vector<std::optional<KeyChord>> registered;
    world.store->registerActivationShortcut = [&](const std::optional<KeyChord>& chord) {
        registered.push_back(chord);
        return true;
    };

    // Worked out before the call, because finishFirstRun changes the configuration that the draft
    // is applied to.
    const Configuration expected = draft.applying(world.store->config(), true);
    ASSERT_TRUE(world.store->finishFirstRun(draft, true, true));
    EXPECT_EQ(world.store->config(), expected);
    // The store keeps the applied draft as it is, while the file is compared with its validated
    // form.
    EXPECT_EQ(world.savedConfiguration(), expected.validated());
    EXPECT_TRUE(world.store->config().hasCompletedOnboarding);
    EXPECT_EQ(world.store->config().wheelStyle, WheelStyle::petal);
    // Registration is still called once when the chord is switched off, with no chord.
    EXPECT_EQ(registered, (std::vector<std::optional<KeyChord>>{std::nullopt}))
        << "the chord is switched off";
    EXPECT_FALSE(world.store->shortcutIssue());
    EXPECT_FALSE(world.store->firstRunError());
    EXPECT_FALSE(world.store->showingSuperKeyGuide());
    EXPECT_FALSE(world.store->firstRunDraft());
    EXPECT_FALSE(QFile::exists(world.draftPath()));
}

TEST(StoreEditing, AddingApplicationsSkipsDuplicatesAndWhatIsNoApplication) {
    EditingWorld world;
    const ApplicationShortcut present = world.entry(QStringLiteral("Mail"));
    world.setEntries({present});
    // The suffix is in capitals, and the file must be accepted all the same.
    const QString editor = DesktopFixture::addEntry(world.desktop.systemApplications(),
                                                    QStringLiteral("org.example.Editor.DESKTOP"),
                                                    QStringLiteral("Name=Editor\nExec=editor"));
    const QString viewer = DesktopFixture::addEntry(world.desktop.userApplications(),
                                                    QStringLiteral("org.example.Viewer.desktop"),
                                                    QStringLiteral("Name=Viewer\nExec=viewer"));
    // The same desktop-file ID in the user's folder as the entry already in the list.
    const QString mailCopy =
        DesktopFixture::addEntry(world.desktop.userApplications(), QStringLiteral("org.example.Mail.desktop"),
                                 QStringLiteral("Name=Mail Copy\nExec=mail"));
    // An existing file that is no desktop file, and below it one with the right suffix but no
    // usable content.
    const QString text = DesktopFixture::write(world.data.file(QStringLiteral("notes.txt")), "text");
    const QString notAnEntry =
        DesktopFixture::write(world.data.file(QStringLiteral("broken.desktop")), "garbage");

    // Eight addresses yield two new entries. The second Editor and the copy of Mail are
    // duplicates; the text file, the garbage, the web address and the missing file are no
    // applications. Viewer comes last to show that the skipped ones do not end the loop.
    world.store->addApplicationShortcuts(
        {QUrl::fromLocalFile(editor), QUrl::fromLocalFile(editor), QUrl::fromLocalFile(mailCopy),
         QUrl::fromLocalFile(text), QUrl::fromLocalFile(notAnEntry),
         QUrl(QStringLiteral("https://a.example/x.desktop")),
         QUrl::fromLocalFile(world.data.file(QStringLiteral("gone.desktop"))), QUrl::fromLocalFile(viewer)});

    const std::vector<ApplicationShortcut>& entries = world.store->config().applicationShortcuts;
    // Mail, which was there before, followed by Editor and Viewer in the order they were given.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0], present);
    EXPECT_EQ(entries[1].application,
              (LaunchItem{QStringLiteral("Editor"), editor, LaunchItem::Kind::application}));
    EXPECT_EQ(entries[2].application,
              (LaunchItem{QStringLiteral("Viewer"), viewer, LaunchItem::Kind::application}));
    for (const ApplicationShortcut& added : {entries[1], entries[2]}) {
        // A new entry gets an id of its own and starts with no chord of either kind, and it does
        // not ask for migration.
        EXPECT_FALSE(added.id.isNull());
        EXPECT_NE(added.id, present.id);
        EXPECT_FALSE(added.shortcut);
        EXPECT_FALSE(added.hyperShortcut);
        EXPECT_FALSE(added.needsHyperMigration());
    }
    EXPECT_NE(entries[1].id, entries[2].id);
}

TEST(StoreEditing, AddingAnApplicationForgetsItsCachedName) {
    EditingWorld world;
    const ApplicationShortcut editor = world.entry(QStringLiteral("Editor"));
    // This first lookup puts "Editor App" into the cache. Without it the test could not tell a
    // forgotten name from one that was never cached.
    EXPECT_EQ(world.store->displayName(editor.application), QStringLiteral("Editor App"));
    // Overwrites the same desktop file, so the path stays the same and only the name inside it
    // changes.
    DesktopFixture::addEntry(world.desktop.systemApplications(), QStringLiteral("org.example.Editor.desktop"),
                             QStringLiteral("Name=Renamed Editor\nExec=x"));

    world.store->addApplicationShortcuts({QUrl::fromLocalFile(editor.application.target)});
    ASSERT_EQ(world.store->config().applicationShortcuts.size(), 1u);
    EXPECT_EQ(world.store->config().applicationShortcuts[0].application.name,
              QStringLiteral("Renamed Editor"));
    // Asked with the old item, which still carries the name "Editor" but has the same target, so
    // the answer comes from the file as it is now.
    EXPECT_EQ(world.store->displayName(editor.application), QStringLiteral("Renamed Editor"));
}

TEST(StoreEditing, MovingEntriesWorksLikeAListMove) {
    struct Case {
        // Positions are indexes into the list. The destination is a gap between entries, counted
        // before anything is taken out, so three entries have gaps 0 to 3.
        QSet<qsizetype> positions;
        qsizetype destination;
        const char* result;
    };
    // Moving 0 to gap 3 puts A at the end. Moving 0 and 2 to gap 1 gathers A and C in front of B,
    // in their old order. Moving 1 to gap 1 or 2 leaves B where it is. A position of 3 or -1, or a
    // destination of 4 or -1, is out of range and the whole move is ignored.
    const Case cases[] = {
        {{0}, 3, "B C A"},  {{2}, 0, "C A B"}, {{0, 2}, 1, "A C B"}, {{0, 1}, 3, "C A B"},
        {{1}, 1, "A B C"},  {{1}, 2, "A B C"}, {{}, 0, "A B C"},     {{3}, 0, "A B C"},
        {{-1}, 0, "A B C"}, {{0}, 4, "A B C"}, {{0}, -1, "A B C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        EditingWorld world;
        world.setEntries({world.entry(QStringLiteral("A")), world.entry(QStringLiteral("B")),
                          world.entry(QStringLiteral("C"))});
        int changes = 0;
        // Connected after the list is filled, so only changes made by the move are counted.
        QObject::connect(world.store.get(), &Store::configChanged, [&] { ++changes; });

        world.store->moveApplicationShortcuts(c.positions, c.destination);
        EXPECT_EQ(world.entryNames().join(u' '), QString::fromUtf8(c.result));
        // A move that leaves the order as it was must not publish, and a real one publishes
        // exactly once.
        EXPECT_EQ(changes, world.entryNames().join(u' ') == QStringLiteral("A B C") ? 0 : 1);
    }
}

TEST(StoreEditing, MovingOneEntryOntoAnotherTakesItsPlace) {
    struct Case {
        int moved;
        int target;
        const char* result;
    };
    // The target here is an entry and not a gap. A moved onto C ends at index 2, behind C, giving
    // B C A; C moved onto A ends at index 0, in front of A, giving C A B.
    const Case cases[] = {
        {0, 2, "B C A"}, {2, 0, "C A B"}, {1, 2, "A C B"}, {1, 1, "A B C"}, {0, -1, "A B C"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        EditingWorld world;
        const std::vector<ApplicationShortcut> entries{world.entry(QStringLiteral("A")),
                                                       world.entry(QStringLiteral("B")),
                                                       world.entry(QStringLiteral("C"))};
        world.setEntries(entries);
        // A negative index stands for an id that is not in the list, and moving onto it does
        // nothing.
        const QUuid target =
            c.target < 0 ? QUuid::createUuid() : entries[static_cast<std::size_t>(c.target)].id;
        world.store->moveApplicationShortcut(entries[static_cast<std::size_t>(c.moved)].id, target);
        EXPECT_EQ(world.entryNames().join(u' '), QString::fromUtf8(c.result));
    }
}

TEST(StoreEditing, NothingMovesWhileAChordIsRecorded) {
    for (const ShortcutRecordingMode mode :
         {ShortcutRecordingMode::standard, ShortcutRecordingMode::application}) {
        EditingWorld world;
        const std::vector<ApplicationShortcut> entries{world.entry(QStringLiteral("A")),
                                                       world.entry(QStringLiteral("B"))};
        // Stored before the recording mode is set, so the list is filled under normal conditions.
        world.setEntries(entries);
        world.store->setShortcutRecordingMode(mode);
        world.store->moveApplicationShortcuts({0}, 2);
        world.store->moveApplicationShortcut(entries[0].id, entries[1].id);
        EXPECT_EQ(world.entryNames().join(u' '), QStringLiteral("A B"));
    }
}

TEST(StoreEditing, AssigningChordsAsksTheConflictRulesWithDisplayNames) {
    EditingWorld world;
    ApplicationShortcut mail = world.entry(QStringLiteral("Mail"));
    // Mail holds M in both lists, with Option and Command as an ordinary chord and without
    // modifiers as a hyper chord, so Notes can run into a conflict in each.
    mail.shortcut = chord(optionCommand, KeyCode::m, "M");
    mail.hyperShortcut = chord(ShortcutModifiers::none(), KeyCode::m, "M");
    ApplicationShortcut notes = world.entry(QStringLiteral("Notes"));
    world.setEntries({mail, notes});
    const Configuration before = world.store->config();

    // The returned text is the reason for a refusal, and an empty result means the chord was
    // accepted.
    const std::optional<QString> ordinary =
        world.store->setApplicationShortcut(chord(optionCommand, KeyCode::m, "M"), notes.id);
    ASSERT_TRUE(ordinary);
    // The display name from the desktop file appears in the message, not the stored name "Mail".
    EXPECT_TRUE(ordinary->contains(QStringLiteral("“Mail App”"))) << ordinary->toStdString();
    // The configuration's own rule gives the expected text. Its name lookup can return a constant
    // because Mail is the only entry that conflicts.
    EXPECT_EQ(ordinary,
              before.applicationShortcutIssue(chord(optionCommand, KeyCode::m, "M"), notes.id,
                                              [](const LaunchItem&) { return QStringLiteral("Mail App"); }));
    const std::optional<QString> hyper =
        world.store->setHyperApplicationShortcut(chord(ShortcutModifiers::none(), KeyCode::m, "M"), notes.id);
    ASSERT_TRUE(hyper);
    EXPECT_TRUE(hyper->contains(QStringLiteral("“Mail App”"))) << hyper->toStdString();
    // The chord that is selected for activation is refused for an application too.
    const std::optional<QString> activation =
        world.store->setApplicationShortcut(before.selectedActivationShortcut(), notes.id);
    EXPECT_TRUE(activation);
    EXPECT_EQ(world.store->config(), before) << "a refused chord stores nothing";

    // N is free in both lists, so the calls return no reason and both chords are stored on Notes,
    // the second entry.
    EXPECT_FALSE(world.store->setApplicationShortcut(chord(optionCommand, KeyCode::n, "N"), notes.id));
    EXPECT_FALSE(world.store->setHyperApplicationShortcut(chord(ShortcutModifiers::shift(), KeyCode::n, "N"),
                                                          notes.id));
    EXPECT_EQ(world.store->config().applicationShortcuts[1].shortcut, chord(optionCommand, KeyCode::n, "N"));
    EXPECT_EQ(world.store->config().applicationShortcuts[1].hyperShortcut,
              chord(ShortcutModifiers::shift(), KeyCode::n, "N"));

    // An empty chord clears the assignment and is not checked as a conflict.
    EXPECT_FALSE(world.store->setApplicationShortcut(std::nullopt, mail.id));
    EXPECT_FALSE(world.store->setHyperApplicationShortcut(std::nullopt, mail.id));
    EXPECT_FALSE(world.store->config().applicationShortcuts[0].shortcut);
    EXPECT_FALSE(world.store->config().applicationShortcuts[0].hyperShortcut);

    const Configuration settled = world.store->config();
    // The chord itself is free, so the unknown id is what keeps it from being stored. No reason is
    // returned, so the result alone does not tell this from success.
    EXPECT_FALSE(
        world.store->setApplicationShortcut(chord(optionCommand, KeyCode::o, "O"), QUuid::createUuid()));
    EXPECT_EQ(world.store->config(), settled) << "an unknown entry changes nothing";
}
