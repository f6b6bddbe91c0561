/*
 * Registers the ordinary application shortcuts as hot keys, keeps the hyper ones as bindings, and
 * launches the application when either is pressed. configure() tears everything down and builds it
 * anew from a snapshot of the configuration. Ordinary presses arrive at pressed() through the
 * registration's callback, hyper presses at handleHyperShortcut(), which queues its launch. Both
 * look the entry up in the store's current configuration before they launch, so an entry removed
 * since the last configure() starts nothing. Each teardown renews generation_, by which a queued
 * launch notices that it is out of date.
 */
#include "applications/ApplicationShortcutController.h"

#include <QPointer>

#include <algorithm>

namespace corvelle {

namespace {

// Returns a pointer into the given configuration, valid only as long as its list is not altered,
// or null for an unknown id.
const ApplicationShortcut* entry(const Configuration& configuration, const QUuid& id) {
    const auto found =
        std::find_if(configuration.applicationShortcuts.begin(), configuration.applicationShortcuts.end(),
                     [&](const ApplicationShortcut& shortcut) { return shortcut.id == id; });
    return found == configuration.applicationShortcuts.end() ? nullptr : &*found;
}

} // namespace

// Nothing is registered before the first configure(). The store's functions and the factory are
// called without a test, so all of them must be set; only the launch callback is optional.
ApplicationShortcutController::ApplicationShortcutController(Store store,
                                                             RegistrationFactory makeRegistration,
                                                             QObject* parent)
    : QObject(parent), store_(std::move(store)), makeRegistration_(std::move(makeRegistration)) {}

void ApplicationShortcutController::unregisterAll() {
    generation_ = QUuid::createUuid();
    hyperBindings_.clear();
    // Moved out first, so that a registration's teardown cannot reach a half-emptied map.
    const std::map<QUuid, std::unique_ptr<ShortcutRegistration>> registrations = std::move(registrations_);
    registrations_.clear();
    for (const auto& [id, registration] : registrations) {
        // The callback goes first, so that a change reported during invalidate() no longer reaches
        // pressed().
        registration->setOnChange(nullptr);
        registration->invalidate();
    }
}

void ApplicationShortcutController::configure(const Configuration& configuration, bool recording) {
    // Runs before anything is registered, so that a chord kept from the last configuration is not
    // still held by its old registration.
    unregisterAll();
    configuration_ = configuration;
    recording_ = recording;

    IssueMap ordinary;
    IssueMap hyper;
    // Decides only whether keys are bound. Conflicts are checked regardless, so their messages
    // appear even while recording, suspended or before onboarding is complete.
    const bool live = configuration_.hasCompletedOnboarding && !recording_ && !suspended_;
    const Configuration::ApplicationName name = store_.displayName;
    for (const ApplicationShortcut& shortcut : configuration_.applicationShortcuts) {
        if (shortcut.hyperShortcut) {
            if (const std::optional<QString> issue = configuration_.hyperApplicationShortcutIssue(
                    *shortcut.hyperShortcut, shortcut.id, name)) {
                hyper.insert(shortcut.id, *issue);
            } else if (live) {
                hyperBindings_.insert_or_assign(shortcut.id, *shortcut.hyperShortcut);
            }
        }
        if (shortcut.shortcut) {
            if (const std::optional<QString> issue =
                    configuration_.applicationShortcutIssue(*shortcut.shortcut, shortcut.id, name)) {
                ordinary.insert(shortcut.id, *issue);
            } else if (live) {
                std::unique_ptr<ShortcutRegistration> registration = makeRegistration_();
                if (!registration->registerChord(*shortcut.shortcut)) {
                    ordinary.insert(shortcut.id,
                                    QStringLiteral("这组快捷键已被系统或其他应用占用，请更换。"));
                    registration->setOnChange(nullptr);
                    registration->invalidate();
                    // Skips nothing but the ordinary chord; the hyper chord of the same entry was
                    // dealt with above and keeps its binding.
                    continue;
                }
                // The callback holds a guarded pointer and the id, not the entry, so it does
                // nothing once the controller is gone and never refers to an outdated shortcut.
                registration->setOnChange([self = QPointer(this), id = shortcut.id] {
                    if (self) {
                        self->pressed(id);
                    }
                });
                registrations_.insert_or_assign(shortcut.id, std::move(registration));
            }
        }
    }
    store_.setApplicationShortcutIssues(ordinary);
    store_.setHyperApplicationShortcutIssues(hyper);
}

// Combines the controller's own flags with the store's present state, which may have moved on
// since configure(). setSuspended(true) therefore stops launches at once, although the hot keys
// stay registered until the next configure().
bool ApplicationShortcutController::mayLaunch() const {
    return !suspended_ && !recording_ && store_.recordingMode() == ShortcutRecordingMode::none &&
           store_.configuration().hasCompletedOnboarding;
}

void ApplicationShortcutController::launch(const LaunchItem& item) {
    if (onLaunch_) {
        // A copy, so that the callback may replace itself.
        const std::function<void(const LaunchItem&)> onLaunch = onLaunch_;
        onLaunch(item);
    } else {
        store_.launch(item);
    }
}

void ApplicationShortcutController::pressed(const QUuid& id) {
    if (!mayLaunch() || store_.isHyperKeyHeld()) {
        return;
    }
    const auto registration = registrations_.find(id);
    // The callback reports changes, so the registration is asked whether it is down now; a release
    // launches nothing.
    if (registration == registrations_.end() || !registration->second->isPressed()) {
        return;
    }
    if (const ApplicationShortcut* shortcut = entry(store_.configuration(), id)) {
        // Copied, because the launch may change the configuration and leave the pointer dangling.
        const LaunchItem application = shortcut->application;
        launch(application);
    }
}

bool ApplicationShortcutController::handleHyperShortcut(const KeyChord& chord, bool isRepeat) {
    if (!configuration_.hyperKey.enabled || suspended_ || recording_) {
        return false;
    }
    if (store_.recordingMode() != ShortcutRecordingMode::none) {
        return false;
    }
    if (!store_.configuration().hasCompletedOnboarding) {
        return false;
    }
    const auto binding = std::find_if(hyperBindings_.begin(), hyperBindings_.end(),
                                      [&](const auto& bound) { return bound.second.hasSameKeys(chord); });
    if (binding != hyperBindings_.end()) {
        // A repeat is still taken but queues nothing, so holding the key down launches once.
        if (!isRepeat) {
            // Never inside the filter: the launch runs on a later turn of the event loop, and only when no
            // rebuild has happened in between.
            QMetaObject::invokeMethod(
                this,
                [this, generation = generation_, id = binding->first, chord] {
                    if (generation != generation_ || !mayLaunch()) {
                        return;
                    }
                    const ApplicationShortcut* shortcut = entry(store_.configuration(), id);
                    // The entry may have been given other keys since the press; it launches only
                    // if its hyper chord still matches the one pressed.
                    if (shortcut && shortcut->hyperShortcut && shortcut->hyperShortcut->hasSameKeys(chord)) {
                        const LaunchItem application = shortcut->application;
                        launch(application);
                    }
                },
                Qt::QueuedConnection);
        }
        return true;
    }
    // Catches an ordinary hot key that the hyper key would produce. If the hyper key stands for
    // modifiers M and M+K is registered, K pressed with it is taken here but launches nothing, and
    // pressed() refuses as well while the hyper key is held.
    const KeyChord withHyper{chord.modifiers | configuration_.hyperKey.modifiers(), chord.key};
    return std::any_of(configuration_.applicationShortcuts.begin(), configuration_.applicationShortcuts.end(),
                       [&](const ApplicationShortcut& shortcut) {
                           return shortcut.shortcut && registrations_.contains(shortcut.id) &&
                                  withHyper.hasSameKeys(*shortcut.shortcut);
                       });
}

std::vector<KeyChord> ApplicationShortcutController::reservedHyperChords() const {
    std::vector<KeyChord> chords;
    for (const auto& [id, chord] : hyperBindings_) {
        // Modifiers are joined bit by bit, so one that the chord and the hyper key share counts
        // once. The result is empty after a teardown until configure() binds again.
        chords.push_back({chord.modifiers | configuration_.hyperKey.modifiers(), chord.key});
    }
    return chords;
}

void ApplicationShortcutController::shutdown() {
    // Comes before the callback is cleared: the new generation has then cancelled queued launches,
    // so none can fall through to the store's launch instead.
    unregisterAll();
    onLaunch_ = nullptr;
    store_.setApplicationShortcutIssues({});
    store_.setHyperApplicationShortcutIssues({});
}

} // namespace corvelle
