/*
 * Turns user actions into changes of the model's own flags or of the store, and reports both
 * through changed(): own changes pass through update(), the store's are forwarded. A sheet or
 * alert is asked for by setting a flag; presentationRequests() gathers the flags,
 * nextPresentation() picks from them, and presentationClosed() does the follow-up work. Some
 * choices made in one window are only recorded, and carried out once it has closed. The support
 * invitation is checked, prepared in a coroutine, and checked again before its flag is set.
 */
#include "mainwindow/SettingsViewModel.h"

#include "Platform.h"
#include "store/Store.h"
#include "support/SupportService.h"

#include <QGuiApplication>
#include <QTimer>

#include <algorithm>

namespace corvelle {

namespace {

// A window-modal window open on `window`: one of its sheets or its alert.
bool hasAttachedSheet(const QWindow& window) {
    // Only direct transient children count. The window itself, hidden windows and non-modal ones
    // are passed over, so a non-modal popover does not count as a sheet.
    const QWindowList windows = QGuiApplication::topLevelWindows();
    return std::any_of(windows.begin(), windows.end(), [&window](const QWindow* other) {
        return other != &window && other->isVisible() && other->transientParent() == &window &&
               other->modality() != Qt::NonModal;
    });
}

} // namespace

SettingsViewModel::SettingsViewModel(Store& store, SupportService& support, Platform& platform,
                                     Actions actions, QObject* parent)
    : QObject(parent), store_(store), support_(support), platform_(platform), actions_(std::move(actions)) {
    // Methods that write only to the store, such as togglePaused(), emit nothing themselves; the
    // model's listeners hear of those changes through this connection.
    connect(&store_, &Store::changed, this, &SettingsViewModel::changed);
    connect(platform_.windowFocus.get(), &WindowFocus::windowBecameKey, this,
            &SettingsViewModel::windowBecameKey);
}

// Runs the whole change before the one signal, so a listener never sees half of a change that
// touches several fields. It emits even when the new value equals the old one.
void SettingsViewModel::update(const std::function<void()>& change) {
    change();
    Q_EMIT changed();
}

void SettingsViewModel::setDirection(Direction direction) {
    update([&] { direction_ = direction; });
}

void SettingsViewModel::setSection(SettingsSection section) {
    update([&] { section_ = section; });
}

void SettingsViewModel::setShowHelp(bool show) {
    // An unchanged value emits nothing, so closing a popover that is already closed is silent.
    if (showHelp_ != show) {
        update([&] { showHelp_ = show; });
    }
}

void SettingsViewModel::setShowSupportReminder(bool show) {
    update([&] { showSupportReminder_ = show; });
}

bool SettingsViewModel::isContentEnabled() const {
    return !store_.isResettingConfiguration();
}

bool SettingsViewModel::isSectionPickerEnabled() const {
    return isContentEnabled() && !store_.shortcutRecordingMode().isRecording();
}

// The hint, the tool tip and the run/pause label are all worked out from this one reading of the
// store, which keeps their wording in agreement.
ActivationStatus SettingsViewModel::activationStatus() const {
    const HyperKeyController& hyperKey = store_.hyperKey();
    return {
        .hasShortcutIssue = store_.shortcutIssue().has_value(),
        .hyperKeyIsActive = hyperKey.isActive(),
        .hyperKeyNeedsPermission = hyperKey.needsPermission(),
        .hyperKeyStatus = hyperKey.status(),
        .activationLabel = store_.activationLabel(),
    };
}

QString SettingsViewModel::activationHint() const {
    return MainWindowText::activationHint(store_.config(), activationStatus(), store_.keyLabeler());
}

QString SettingsViewModel::statusToolTip() const {
    return MainWindowText::statusToolTip(store_.config(), activationStatus());
}

RunPauseLabel SettingsViewModel::runPauseLabel() const {
    return MainWindowText::runPauseLabel(store_.config(), activationStatus());
}

std::optional<LaunchItem> SettingsViewModel::slotItem() const {
    // A copy, so that putting in the display name below leaves the stored configuration as it is.
    // An empty slot stays empty.
    std::optional<LaunchItem> item = store_.config().slots.at(direction_.rawValue());
    if (item) {
        item->name = store_.displayName(*item);
    }
    return item;
}

LaunchItemIcon SettingsViewModel::slotIcon() const {
    return store_.icon(store_.config().slots.at(direction_.rawValue()));
}

bool SettingsViewModel::usesHyperKey() const {
    // The setting alone is not enough: with the hyper key enabled but its controller not active,
    // the answer is false.
    return store_.config().hyperKey.enabled && store_.hyperKey().isActive();
}

UsageHelpContent SettingsViewModel::helpContent() const {
    return UsageHelpContent::make(store_.config(), store_.activationLabel(), usesHyperKey(),
                                  store_.keyLabeler());
}

void SettingsViewModel::togglePaused() {
    // The store's configuration is changed by copying it, altering one field and handing the whole
    // back, so every other setting is carried over. The slot edits below work the same way.
    Configuration configuration = store_.config();
    configuration.enabled = !configuration.enabled;
    store_.setConfig(configuration);
}

void SettingsViewModel::toggleHelp() {
    setShowHelp(!showHelp_);
}

void SettingsViewModel::openPreferences(PreferencesSection section) {
    update([&] { preferencesSection_ = section; });
}

void SettingsViewModel::editSlot() {
    // Takes the direction as it is now; a later setDirection() does not move the picker to another
    // slot.
    update([&] { editingDirection_ = direction_; });
}

void SettingsViewModel::closeHelp() {
    setShowHelp(false);
}

void SettingsViewModel::showGuideReviewFromHelp() {
    setShowHelp(false);
    // The timer is tied to the store and captures only the store, so it still works if the model
    // has gone and is dropped if the store has.
    QTimer::singleShot(0, &store_, [store = &store_] { store->setShowingGuideReview(true); });
}

void SettingsViewModel::showSupportFromHelp() {
    setShowHelp(false);
    // Runs at once, after the popover's flag has been cleared. The action must be set, because
    // calling an empty std::function throws.
    actions_.showSupport();
}

// Joins the model's own flags with those the store keeps. The help popover is not among them, so
// it takes no part in choosing the next presentation.
PresentationRequests SettingsViewModel::presentationRequests() const {
    return {
        .editingSlot = editingDirection_.has_value(),
        .preferencesOpen = preferencesSection_.has_value(),
        .showSupportReminder = showSupportReminder_,
        .showingSuperKeyGuide = store_.showingSuperKeyGuide(),
        .showingGuideReview = store_.showingGuideReview(),
        .showingHyperKeyAuthorization = store_.showingHyperKeyAuthorization(),
        .hasMessage = store_.message().has_value(),
    };
}

std::optional<MainWindowPresentation>
SettingsViewModel::nextPresentation(std::optional<MainWindowPresentation> shown) const {
    return MainWindowPresentations::next(shown, presentationRequests());
}

bool SettingsViewModel::requestDismissal(MainWindowPresentation presentation) {
    // The rule is asked before anything changes, so a refused request leaves every flag as it was.
    if (!MainWindowPresentations::allowsDismissal(presentation, store_.isResettingConfiguration(),
                                                  store_.config().hasCompletedOnboarding)) {
        return false;
    }
    // Each case withdraws the request behind the presentation, so that it is no longer asked for.
    // What has to follow the closing, such as opening a chosen destination, is left to
    // presentationClosed().
    switch (presentation) {
    case MainWindowPresentation::launchItemPicker:
        update([&] { editingDirection_.reset(); });
        break;
    case MainWindowPresentation::preferences:
        update([&] { preferencesSection_.reset(); });
        break;
    case MainWindowPresentation::supportReminder:
        closeReminder();
        break;
    case MainWindowPresentation::firstRunGuide:
        store_.setShowingSuperKeyGuide(false);
        break;
    case MainWindowPresentation::guideReview:
        store_.setShowingGuideReview(false);
        break;
    case MainWindowPresentation::hyperKeyAuthorization:
        store_.setShowingHyperKeyAuthorization(false);
        break;
    case MainWindowPresentation::alert:
        store_.setMessage(std::nullopt);
        break;
    }
    return true;
}

void SettingsViewModel::presentationShown(MainWindowPresentation presentation) {
    // The service is told when the invitation is really on screen, not when it was prepared or
    // asked for.
    if (presentation == MainWindowPresentation::supportReminder) {
        support_.markReminderShown();
    }
}

void SettingsViewModel::presentationClosed(MainWindowPresentation presentation) {
    // A window may close without requestDismissal() having run, so the picker, preferences,
    // invitation and guide review cases clear their flags here too. A flag left set would still be
    // reported by presentationRequests(). Clearing one twice does no harm.
    switch (presentation) {
    case MainWindowPresentation::launchItemPicker:
        update([&] { editingDirection_.reset(); });
        break;
    case MainWindowPresentation::preferences:
        update([&] {
            preferencesSection_.reset();
            startWithShortcutEditor_ = false;
        });
        // Until onboarding is complete, closing the preferences leads back to the first-run guide.
        if (!store_.config().hasCompletedOnboarding) {
            store_.setShowingSuperKeyGuide(true);
        }
        break;
    case MainWindowPresentation::supportReminder: {
        // Cleared before the window it names opens.
        const std::optional<SupportReminderDestination> destination =
            std::exchange(reminderDestination_, std::nullopt);
        update([&] { showSupportReminder_ = false; });
        // Empty when the invitation was closed without a choice, and then nothing opens. After
        // chooseFeedbackFromReminder(), for example, it holds feedback, so actions_.feedback runs
        // once; the exchange has already emptied the member, so a later closing does not repeat
        // it.
        if (destination) {
            (*destination == SupportReminderDestination::feedback ? actions_.feedback
                                                                  : actions_.showSupport)();
        }
        break;
    }
    case MainWindowPresentation::guideReview:
        store_.setShowingGuideReview(false);
        break;
    case MainWindowPresentation::hyperKeyAuthorization:
        // Set by useOrdinaryShortcutFromAuthorization(). It is cleared in the same change that
        // asks for the preferences, so the next closing of the authorization guide does not open
        // them again.
        if (openShortcutEditorAfterAuthorization_) {
            update([&] {
                openShortcutEditorAfterAuthorization_ = false;
                startWithShortcutEditor_ = true;
                preferencesSection_ = PreferencesSection::controls;
            });
        }
        break;
    case MainWindowPresentation::firstRunGuide:
    case MainWindowPresentation::alert:
        break;
    }
}

void SettingsViewModel::savePickedItem(Direction direction, const LaunchItem& item) {
    Configuration configuration = store_.config();
    // The direction comes from the caller and not from editingDirection_, so the result lands in
    // the right slot even if the picker's request has already been cleared.
    configuration.slots.at(direction.rawValue()) = item;
    store_.setConfig(configuration);
}

void SettingsViewModel::removePickedItem(Direction direction) {
    Configuration configuration = store_.config();
    configuration.slots.at(direction.rawValue()).reset();
    store_.setConfig(configuration);
}

PreferencesSection SettingsViewModel::preferencesSectionToOpen() const {
    // The shortcut editor wins over a requested section, and controls is also the fallback when no
    // section is requested.
    return startWithShortcutEditor_ || !preferencesSection_ ? PreferencesSection(PreferencesSection::controls)
                                                            : *preferencesSection_;
}

void SettingsViewModel::preferencesDone() {
    // Withdraws the request only; startWithShortcutEditor_ stays set until presentationClosed()
    // resets it.
    update([&] { preferencesSection_.reset(); });
}

void SettingsViewModel::showApplicationShortcutsFromPreferences() {
    update([&] {
        preferencesSection_.reset();
        section_ = SettingsSection::applications;
    });
}

void SettingsViewModel::showApplicationShortcutsFromFirstRun() {
    setSection(SettingsSection::applications);
}

void SettingsViewModel::closeGuideReview() {
    store_.setShowingGuideReview(false);
}

void SettingsViewModel::enableHyperKeyFromAuthorization() {
    // Asked anew on each call. A false answer does not stop the call below; it is passed on to the
    // store.
    const bool trusted = platform_.accessibilityTrust->isTrusted();
    if (store_.showingHyperKeyAuthorization()) {
        store_.setHyperKeyEnabled(true, trusted);
    }
}

void SettingsViewModel::cancelAuthorization() {
    store_.setShowingHyperKeyAuthorization(false);
}

void SettingsViewModel::useOrdinaryShortcutFromAuthorization() {
    // Only records the choice. The preferences are asked for in presentationClosed(), once the
    // authorization guide is gone.
    update([&] { openShortcutEditorAfterAuthorization_ = true; });
}

std::int64_t SettingsViewModel::reminderDays() const {
    return support_.reminder().elapsedDays(support_.now());
}

bool SettingsViewModel::reminderExistingInstallation() const {
    return support_.reminder().existingInstallation;
}

void SettingsViewModel::closeReminder() {
    setShowSupportReminder(false);
}

void SettingsViewModel::chooseSupportFromReminder() {
    // Set before the flag is cleared, because that emits changed() at once and a listener must
    // already find the destination. presentationClosed() then takes it.
    reminderDestination_ = SupportReminderDestination::support;
    setShowSupportReminder(false);
}

void SettingsViewModel::chooseFeedbackFromReminder() {
    reminderDestination_ = SupportReminderDestination::feedback;
    setShowSupportReminder(false);
}

void SettingsViewModel::setWindow(QWindow* window) {
    window_ = window;
}

void SettingsViewModel::cameOnScreen() {
    considerSupportReminder();
}

void SettingsViewModel::leftScreen() {
    // The preparation is not interrupted; it sees the mark after its wait and shows nothing. Until
    // it ends reminderTask_ stays set, so coming back on screen meanwhile starts no second one.
    if (reminderTask_) {
        reminderTask_->cancelled = true;
    }
}

void SettingsViewModel::windowBecameKey() {
    store_.analytics().preferencesChanged(store_.config());
    considerSupportReminder();
}

SupportReminderSnapshot SettingsViewModel::supportReminderSnapshot() const {
    const WindowFocus& focus = *platform_.windowFocus;
    // May be null. The checks below matter most for keyWindowIsMainWindow: window_ can be null
    // too, and two null pointers would otherwise compare as equal.
    QWindow* key = focus.keyWindow();
    return {
        .applicationIsActive = focus.isApplicationActive(),
        .keyWindowTitle = key != nullptr ? std::optional(key->title()) : std::nullopt,
        .keyWindowIsMainWindow = key != nullptr && key == window_,
        .keyWindowHasSheet = key != nullptr && hasAttachedSheet(*key),
        .preferencesOpen = preferencesSection_.has_value(),
        .editingSlot = editingDirection_.has_value(),
        .showHelp = showHelp_,
        .showSupportReminder = showSupportReminder_,
        .hasCompletedOnboarding = store_.config().hasCompletedOnboarding,
        .showingSuperKeyGuide = store_.showingSuperKeyGuide(),
        .showingHyperKeyAuthorization = store_.showingHyperKeyAuthorization(),
        .hasMessage = store_.message().has_value(),
    };
}

bool SettingsViewModel::canShowSupportReminder() const {
    return SupportReminderRule::canShowSupportReminder(supportReminderSnapshot());
}

void SettingsViewModel::considerSupportReminder() {
    // A preparation already running blocks another, so the frequent calls from focus changes start
    // one at a time.
    if (!support_.reminderDue() || reminderTask_ || !canShowSupportReminder()) {
        return;
    }
    // Stored before the signal, so listeners see hasReminderTask() as true and a nested call stops
    // at the check above.
    reminderTask_ = std::make_shared<ReminderTask>();
    Q_EMIT changed();
    // The coroutine runs at once up to its first wait and then goes on by itself; the returned
    // task is not kept. It holds its own share of the ReminderTask.
    prepareReminder(reminderTask_);
}

QCoro::Task<> SettingsViewModel::prepareReminder(std::shared_ptr<ReminderTask> task) {
    // The model may be destroyed during the wait, so no member may be touched after it until this
    // pointer has been checked.
    const QPointer<SettingsViewModel> self(this);
    co_await support_.prepareReminder();
    if (!self) {
        co_return;
    }
    // Everything is checked again, since the user may have opened a sheet or left the window while
    // the service was preparing.
    if (!task->cancelled && support_.reminderDue() && support_.ready() && canShowSupportReminder()) {
        // Assigned directly, because setShowSupportReminder() would emit while reminderTask_ is
        // still set. The one signal below covers both changes.
        showSupportReminder_ = true;
    }
    reminderTask_.reset();
    Q_EMIT changed();
}

} // namespace corvelle
