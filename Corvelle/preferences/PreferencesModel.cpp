/*
 * Keeps the sheet's own state and turns the user's actions into writes to the store or the login
 * item. Listeners hear of a change by two ways: the store's changed() is passed on, and changes to
 * fields kept here are announced by this class, mostly through update(). Configuration values are
 * read from the store on demand, while the login item's state is cached and read again after
 * setLogin() and when a window becomes key. Actions that close the sheet go through the callbacks
 * in Actions.
 */
#include "preferences/PreferencesModel.h"

#include "AccessibilityTrust.h"
#include "WindowFocus.h"
#include "preferences/PreferencesText.h"
#include "preferences/ShortcutChoice.h"
#include "store/Store.h"

#include <QPointer>

namespace corvelle {

PreferencesModel::PreferencesModel(Store& store, AccessibilityTrust& trust, LoginItem& loginItem,
                                   WindowFocus& focus, Actions actions, PreferencesSection section,
                                   bool startWithShortcutEditor, QObject* parent)
    : QObject(parent), store_(store), trust_(trust), loginItem_(loginItem), actions_(std::move(actions)),
      startWithShortcutEditor_(startWithShortcutEditor), section_(section) {
    // One status feeds both flags: requiresApproval gives not enabled but needing approval, and a
    // status that is neither of the two leaves both false.
    const LoginItem::Status status = loginItem_.status();
    loginEnabled_ = status == LoginItem::Status::enabled;
    loginNeedsApproval_ = status == LoginItem::Status::requiresApproval;
    connect(&store_, &Store::changed, this, &PreferencesModel::changed);
    // An approval given in the desktop's settings while the sheet was open shows on coming back.
    connect(&focus, &WindowFocus::windowBecameKey, this, &PreferencesModel::refreshLoginState);
}

// Makes the change first and signals after it, so listeners read the new value. It signals even
// when the value stayed the same.
void PreferencesModel::update(const std::function<void()>& change) {
    change();
    Q_EMIT changed();
}

void PreferencesModel::setSection(PreferencesSection section) {
    update([&] { section_ = section; });
}

void PreferencesModel::setShowActivationSettings(bool show) {
    update([&] { showActivationSettings_ = show; });
}

void PreferencesModel::setShowCancellationSettings(bool show) {
    update([&] { showCancellationSettings_ = show; });
}

void PreferencesModel::setConfirmingReset(bool confirming) {
    // Repeating the current value stays silent: lowering the flag twice signals once.
    if (confirmingReset_ != confirming) {
        update([&] { confirmingReset_ = confirming; });
    }
}

bool PreferencesModel::isRecording() const {
    return store_.shortcutRecordingMode().isRecording();
}

bool PreferencesModel::isResetting() const {
    return store_.isResettingConfiguration();
}

bool PreferencesModel::hyperKeyIsActive() const {
    return store_.hyperKey().isActive();
}

QString PreferencesModel::activationSummary() const {
    return PreferencesText::activationSummary(store_.config(), hyperKeyIsActive(), store_.keyLabeler());
}

QString PreferencesModel::cancellationSummary() const {
    return PreferencesText::cancellationSummary(store_.config());
}

QString PreferencesModel::applicationShortcutSummary() const {
    return PreferencesText::applicationShortcutSummary(store_.config());
}

QString PreferencesModel::shortcutChoice() const {
    return ShortcutChoice::tag(store_.config(), customizeShortcut_);
}

void PreferencesModel::setShortcutChoice(const QString& tag) {
    const ShortcutChoice::Choice choice = ShortcutChoice::choosing(store_.config(), tag);
    // Set before the store is written, so a listener that runs during setConfig() already sees the
    // flag that belongs to the new configuration.
    customizeShortcut_ = choice.customizeShortcut;
    store_.setConfig(choice.configuration);
    // The flag lives here and not in the store, so its change has to be announced from here.
    Q_EMIT changed();
}

void PreferencesModel::setRecording(bool recording) {
    store_.setShortcutRecordingMode(recording ? ShortcutRecordingMode::standard
                                              : ShortcutRecordingMode::none);
}

void PreferencesModel::recordCustomShortcut(const KeyChord& chord) {
    // As it came, then repaired: a chord that cannot serve is dropped by the second write.
    Configuration recorded = store_.config();
    recorded.customShortcut = chord;
    store_.setConfig(recorded);
    store_.setConfig(store_.config().validated());
}

void PreferencesModel::useOrdinaryShortcut() {
    store_.useOrdinaryActivationShortcut();
    // Expands the row so that the chord's controls are in view after the switch.
    setShowActivationSettings(true);
}

void PreferencesModel::authorizeHyperKey() {
    store_.setHyperKeyEnabled(true, trust_.isTrusted());
}

void PreferencesModel::recheckHyperKey() {
    store_.hyperKey().recheck();
}

void PreferencesModel::changeConfiguration(const std::function<void(Configuration&)>& change) {
    // The change works on a copy, so the store gets one write however many fields were edited.
    Configuration updated = store_.config();
    change(updated);
    store_.setConfig(updated);
}

void PreferencesModel::resetGlassOpacity() {
    changeConfiguration([](Configuration& configuration) {
        configuration.glassOpacity = Configuration::defaultGlassOpacity;
    });
}

void PreferencesModel::setLogin(bool enabled) {
    // A returned text is the reason for a failure; an empty optional means success.
    const std::optional<QString> failure = enabled ? loginItem_.registerItem() : loginItem_.unregisterItem();
    // Read after either outcome, so the switch follows the actual status and not the request.
    const LoginItem::Status status = loginItem_.status();
    loginEnabled_ = status == LoginItem::Status::enabled;
    // On failure the approval flag keeps its earlier value and the reason is shown as a message;
    // only success updates the flag.
    if (failure) {
        store_.setMessage(QStringLiteral("登录启动设置失败：") + *failure);
    } else {
        loginNeedsApproval_ = status == LoginItem::Status::requiresApproval;
    }
    // The preferences snapshot reads the login item's state itself.
    store_.analytics().preferencesChanged(store_.config());
    Q_EMIT changed();
}

void PreferencesModel::refreshLoginState() {
    const LoginItem::Status status = loginItem_.status();
    update([&] {
        loginEnabled_ = status == LoginItem::Status::enabled;
        loginNeedsApproval_ = status == LoginItem::Status::requiresApproval;
    });
}

void PreferencesModel::openLoginSettings() {
    store_.workspace().open(loginItem_.settingsLocation());
}

// Lowers the confirmation flag before waiting, so the question is withdrawn while the store works.
QCoro::Task<> PreferencesModel::reset() {
    setConfirmingReset(false);
    // The sheet may close and delete this model while the reset is awaited. The guarded pointer
    // then reads null, where the captured this would dangle.
    const QPointer<PreferencesModel> self(this);
    const bool done = co_await store_.resetConfiguration();
    // Checked before any member is used again. A reset that did not succeed also ends here and
    // leaves the sheet open.
    if (!self || !done) {
        co_return;
    }
    update([&] { customizeShortcut_ = false; });
    // Comes last, because closing the sheet may delete this model.
    actions_.onDone();
}

void PreferencesModel::cameOnScreen() {
    // Only expands the row; without the request its state is left as it is.
    if (startWithShortcutEditor_) {
        setShowActivationSettings(true);
    }
}

void PreferencesModel::leftScreen() {
    // A recorder still capturing must not leave the hot keys and the hyper key paused.
    store_.setShortcutRecordingMode(ShortcutRecordingMode::none);
}

void PreferencesModel::enableHyperKeyFromGuide() {
    const bool trusted = trust_.isTrusted();
    // Acts only while the guide is still showing, unlike authorizeHyperKey(): after cancelGuide()
    // a late call changes nothing.
    if (store_.showingHyperKeyAuthorization()) {
        store_.setHyperKeyEnabled(true, trusted);
    }
}

void PreferencesModel::cancelGuide() {
    store_.setShowingHyperKeyAuthorization(false);
}

void PreferencesModel::useOrdinaryShortcutFromGuide() {
    // Unlike useOrdinaryShortcut(), this writes nothing to the store and only expands the row.
    setShowActivationSettings(true);
}

// A snapshot of three independent conditions. More than one can be true at once, and no order
// between them is settled here.
PreferencesPresentationRequests PreferencesModel::presentationRequests() const {
    return {
        .showingHyperKeyAuthorization = store_.showingHyperKeyAuthorization(),
        .confirmingReset = confirmingReset_,
        .hasMessage = store_.message().has_value(),
    };
}

} // namespace corvelle
