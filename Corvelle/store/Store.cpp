/*
 * Keeps the configuration in memory, on disk and in the views' sight. The constructor loads the
 * settings or builds fresh defaults, and a background coroutine then refines the default slots.
 * Changes mostly pass through setConfig, which notifies the views and restarts a single-shot
 * timer, so a burst of edits ends in one save. Operations that must know whether the file was
 * written, such as finishing the guide or resetting, write it themselves first and change config_
 * only afterwards. The coroutines can outlive the store, so they check a QPointer after waiting
 * before they touch a member.
 */
#include "store/Store.h"

#include "applications/ApplicationDisplayName.h"
#include "applications/InitialApplications.h"
#include "applications/RecentApplicationsQuery.h"
#include "foundation/CorvelleIdentity.h"
#include "hyperkey/HyperKeyMappingLease.h"
#include "keys/KeyLabels.h"
#include "settings/ApplicationIdentity.h"
#include "settings/ConfigurationEdits.h"
#include "settings/DefaultApplications.h"

#include <QCoroSignal>
#include <QFileInfo>
#include <QPointer>

#include <stdexcept>
#include <utility>

namespace corvelle {

namespace {

// A failure of the store's own whose description is shown to the user.
class StoreFailure : public std::runtime_error {
public:
    // The base class is initialised before description, so text is still intact when toStdString
    // reads it and is moved from only afterwards.
    explicit StoreFailure(QString text)
        : std::runtime_error(text.toStdString()), description(std::move(text)) {}
    QString description;
};

// Picks the text for the user by the error's dynamic type: the two known failures carry a QString
// description, and anything else falls back to what(), read as UTF-8.
QString describe(const std::exception& error) {
    if (const auto* failure = dynamic_cast<const HyperKeyMappingLease::Failure*>(&error)) {
        return failure->description();
    }
    if (const auto* failure = dynamic_cast<const StoreFailure*>(&error)) {
        return failure->description;
    }
    return QString::fromUtf8(error.what());
}

} // namespace

// Members are initialised in their declaration order, which the list relies on: analytics_ comes
// before launcher_, which takes a reference to it, and preferredLanguages is copied for the
// launcher before the last initialiser moves it away. config_ is declared after launcher_, so the
// first callback may run only once construction has got past it; it reads config_ afresh at each
// call instead of keeping a copy.
Store::Store(Platform& platform, OperatingSystemVersion systemVersion, StoreCollaborators collaborators,
             QObject* parent)
    : QObject(parent), workspace_(platform.workspace), keyboardLayout_(platform.keyboardLayout),
      hyperKey_(std::move(collaborators.hyperKey)), analytics_(std::move(collaborators.analytics)),
      settingsFile_(collaborators.fileURL,
                    QFileInfo(collaborators.fileURL).absolutePath() + u'/' + draftFileName(),
                    std::move(collaborators.copyFile)),
      launcher_(workspace_, *analytics_, collaborators.preferredLanguages,
                {
                    [this]() -> const Configuration& { return config_; },
                    [this](const QString& message) { setMessage(message); },
                }),
      systemVersion_(systemVersion), applicationSeed_(std::move(collaborators.seed)),
      defaultWebBrowser_(std::move(collaborators.defaultWebBrowser)),
      recentApplications_(std::move(collaborators.loadRecent)),
      preferredLanguages_(std::move(collaborators.preferredLanguages)) {
    // The default providers capture the shared workspace and a copy of the languages, not this, so
    // a query still running when the store is destroyed does not reach into it.
    if (!applicationSeed_) {
        applicationSeed_ = [workspace = workspace_, languages = preferredLanguages_] {
            return InitialApplications::seed(*workspace, languages);
        };
    }
    if (!defaultWebBrowser_) {
        defaultWebBrowser_ = [workspace = workspace_, languages = preferredLanguages_] {
            return InitialApplications::defaultWebBrowser(workspace, languages);
        };
    }
    if (!recentApplications_) {
        recentApplications_ = [workspace = workspace_, languages = preferredLanguages_] {
            return RecentApplicationsQuery::fetch(workspace, false, languages);
        };
    }
    // Fresh defaults take their slots from the seed at once and are refined when the rest is known.
    std::optional<ApplicationSeed> freshSeed;
    // Asked before anything is written, because the save further down creates the file. There are
    // three cases: a missing file gives defaults that are saved at once, a readable one is used as
    // it is, and an unreadable one gives defaults that stay in memory while the file is set aside.
    const bool firstStart = !settingsFile_.exists();
    if (!firstStart) {
        if (std::optional<Configuration> read = settingsFile_.read()) {
            config_ = std::move(*read);
        } else {
            freshSeed = applicationSeed_();
            config_ = freshConfiguration(*freshSeed, {});
            persistenceError_ = settingsFile_.setAside();
        }
    } else {
        freshSeed = applicationSeed_();
        config_ = freshConfiguration(*freshSeed, {});
    }

    // The fields are assigned directly rather than through their setters, since nothing can be
    // connected to the store's signals while it is being constructed. loadFirstRunDraft needs
    // config_ to be final here, as it skips the draft after onboarding.
    showingSuperKeyGuide_ = !config_.hasCompletedOnboarding;
    loadFirstRunDraft();

    // A coarse timer may fire a little early; the delay is a lower bound.
    autosaveTimer_.setTimerType(Qt::PreciseTimer);
    autosaveTimer_.setSingleShot(true);
    autosaveTimer_.setInterval(autosaveDelayMilliseconds);
    connect(&autosaveTimer_, &QTimer::timeout, this, &Store::autosave);
    // Views that listen to changed alone thus also follow the hyper-key controller.
    connect(hyperKey_.get(), &HyperKeyController::changed, this, &Store::changed);

    if (firstStart) {
        save();
        hasInitialSetupTask_ = true;
    }
    // Empty when the settings were read, so stored slots are never refined. The returned task is
    // dropped on purpose: a QCoro task starts at once and runs on without its handle. The revision
    // passed along records the slots' state at this moment.
    if (freshSeed) {
        refineInitialSlots(std::move(*freshSeed), slotsRevision_, firstStart);
    }
}

Store::~Store() = default;

// Called with no recent applications at start, where the answer is needed at once, and with the
// gathered list on a reset. The version test is strict: 25 leaves the glass effect off, 26 turns
// it on.
Configuration Store::freshConfiguration(const ApplicationSeed& seed,
                                        const QList<ApplicationCandidate>& recent) const {
    Configuration configuration;
    configuration.liquidGlassEnabled = systemVersion_.majorVersion > 25;
    configuration.slots =
        DefaultApplications::slots(recent, seed.running, seed.fallback, CorvelleIdentity::bundleIdentifier());
    return configuration;
}

void Store::loadFirstRunDraft() {
    if (config_.hasCompletedOnboarding || !settingsFile_.hasDraft()) {
        return;
    }
    firstRunDraft_ = settingsFile_.readDraft();
    // A draft file that exists but yields nothing is unreadable or holds invalid choices. The
    // guide then starts without a draft and shows this text; the file itself is left in place.
    if (!firstRunDraft_) {
        firstRunError_ = QStringLiteral("上次的引导选择无法读取，请重新选择或使用推荐设置。");
    }
}

QCoro::Task<> Store::refineInitialSlots(ApplicationSeed seed, std::int64_t revision, bool firstStart) {
    const QPointer<Store> self(this);
    // Kept in this frame: the queries may outlive the store. Both run at once.
    const StoreCollaborators::BrowserProvider findBrowser = defaultWebBrowser_;
    const StoreCollaborators::RecentProvider load = recentApplications_;
    // The call already starts the browser query. It is awaited only after the recent applications,
    // so the total wait is about the longer of the two and not their sum.
    QCoro::Task<std::optional<ApplicationCandidate>> browser = findBrowser();
    QList<ApplicationCandidate> recent;
    // Defaults standing in for an unreadable file skip this query, so recent stays empty and their
    // slots come from the running applications, the browser and the fallbacks.
    if (firstStart) {
        recent = co_await load();
    }
    if (!self) {
        co_return;
    }
    const std::optional<ApplicationCandidate> found = co_await std::move(browser);
    // Touches only the seed in this frame, so it may come before the check that the store still
    // exists.
    seed.addDefaultWebBrowser(found);
    if (!self) {
        co_return;
    }
    // Slots changed while the queries ran are the user's, and they win.
    if (slotsRevision_ == revision) {
        const std::vector<std::optional<LaunchItem>> slots = DefaultApplications::slots(
            recent, seed.running, seed.fallback, CorvelleIdentity::bundleIdentifier());
        if (slots != config_.slots) {
            if (firstStart) {
                // Starts from the current configuration, so other settings changed during the
                // queries survive and only the slots are replaced.
                Configuration refined = config_;
                refined.slots = slots;
                setConfig(refined);
            } else {
                // Nothing is written over the unreadable file before the next save.
                config_.slots = slots;
                ++slotsRevision_;
                Q_EMIT configChanged();
                Q_EMIT changed();
            }
        }
        if (firstStart) {
            save();
        }
    }
    if (firstStart) {
        // Set before the signal, so that whoever it wakes finds the setup no longer running. Both
        // happen even when the user's slots won; otherwise a waiting reset would never go on.
        initialSetupFinished_ = true;
        Q_EMIT initialSetupFinished();
    }
}

QCoro::Task<> Store::waitForInitialSetup() {
    // The signal is sent once only. Awaiting it after the setup has finished would never return,
    // hence the check first.
    if (isInitialSetupRunning()) {
        co_await qCoro(this, &Store::initialSetupFinished);
    }
}

void Store::setConfig(const Configuration& configuration) {
    // Compared before config_ is overwritten. The revision counts slot changes only, so editing
    // another setting does not cancel the refinement.
    const bool slotsDiffer = config_.slots != configuration.slots;
    config_ = configuration;
    if (slotsDiffer) {
        ++slotsRevision_;
    }
    Q_EMIT configChanged();
    Q_EMIT changed();
    // Restarts a timer that is already running: changes at 0 ms and 100 ms lead to a single save
    // at about 280 ms.
    autosaveTimer_.start();
}

// Analytics hears of the settled configuration once per burst of changes, whether or not the save
// succeeded.
void Store::autosave() {
    save();
    analytics_->preferencesChanged(config_);
}

void Store::save() {
    // Returns without touching persistenceError_, so the explanation from setAside stays visible
    // while saving is suspended.
    if (!settingsFile_.canSave()) {
        return;
    }
    try {
        settingsFile_.write(config_);
        setPersistenceError(std::nullopt);
    } catch (const std::exception& error) {
        // The error is shown and not passed on. config_ keeps the unsaved value, and the next
        // change tries again.
        setPersistenceError(QStringLiteral("设置保存失败：") + describe(error));
    }
}

// Memory follows the file: firstRunDraft_ changes only after the write succeeded, so a failed
// write leaves the previous draft in place and sets the error.
void Store::saveFirstRunDraft(const FirstRunDraft& draft) {
    if (config_.hasCompletedOnboarding || !draft.isValid()) {
        return;
    }
    try {
        settingsFile_.writeDraft(draft);
    } catch (const std::exception&) {
        setFirstRunError(QStringLiteral("引导选择暂未保存，请检查本机存储权限后重试。"));
        return;
    }
    setFirstRunDraft(draft);
    setFirstRunError(std::nullopt);
}

// Throws when the file cannot be removed, and then leaves firstRunDraft_ as it was. Finishing the
// guide ignores that failure, while a reset reports it.
void Store::clearFirstRunDraft() {
    settingsFile_.removeDraft();
    setFirstRunDraft(std::nullopt);
}

// The setters from here on share one pattern: store, send the property's own signal, then the
// general changed. None compares with the old value, so setting the same value again still
// notifies.
void Store::setMessage(const std::optional<QString>& message) {
    message_ = message;
    Q_EMIT messageChanged();
    Q_EMIT changed();
}

void Store::setPersistenceError(const std::optional<QString>& error) {
    persistenceError_ = error;
    Q_EMIT persistenceErrorChanged();
    Q_EMIT changed();
}

void Store::setShortcutRecordingMode(ShortcutRecordingMode mode) {
    shortcutRecordingMode_ = mode;
    Q_EMIT shortcutRecordingModeChanged();
    Q_EMIT changed();
}

void Store::setShortcutIssue(const std::optional<QString>& issue) {
    shortcutIssue_ = issue;
    Q_EMIT shortcutIssueChanged();
    Q_EMIT changed();
}

void Store::setApplicationShortcutIssues(const ShortcutIssues& issues) {
    applicationShortcutIssues_ = issues;
    Q_EMIT applicationShortcutIssuesChanged();
    Q_EMIT changed();
}

void Store::setHyperApplicationShortcutIssues(const ShortcutIssues& issues) {
    hyperApplicationShortcutIssues_ = issues;
    Q_EMIT hyperApplicationShortcutIssuesChanged();
    Q_EMIT changed();
}

void Store::setShowingSuperKeyGuide(bool showing) {
    showingSuperKeyGuide_ = showing;
    Q_EMIT showingSuperKeyGuideChanged();
    Q_EMIT changed();
}

void Store::setShowingHyperKeyAuthorization(bool showing) {
    showingHyperKeyAuthorization_ = showing;
    Q_EMIT showingHyperKeyAuthorizationChanged();
    Q_EMIT changed();
}

void Store::setShowingGuideReview(bool showing) {
    showingGuideReview_ = showing;
    Q_EMIT showingGuideReviewChanged();
    Q_EMIT changed();
}

void Store::setFirstRunDraft(const std::optional<FirstRunDraft>& draft) {
    firstRunDraft_ = draft;
    Q_EMIT firstRunDraftChanged();
    Q_EMIT changed();
}

void Store::setFirstRunError(const std::optional<QString>& error) {
    firstRunError_ = error;
    Q_EMIT firstRunErrorChanged();
    Q_EMIT changed();
}

void Store::setIsResettingConfiguration(bool resetting) {
    isResettingConfiguration_ = resetting;
    Q_EMIT isResettingConfigurationChanged();
    Q_EMIT changed();
}

// Asks for the layout at each call, so labels follow a switch of keyboard layout.
KeyLabeler Store::keyLabeler() const {
    return KeyboardLayout::labeler(keyboardLayout_());
}

QString Store::activationLabel() const {
    // Being enabled is not enough: while the controller is not active, the label falls back to the
    // ordinary shortcut, or to the text saying that none is set.
    if (config_.hyperKey.enabled && hyperKey_->isActive()) {
        return config_.hyperKey.triggerLabel();
    }
    if (!config_.activationShortcutEnabled) {
        return QStringLiteral("未设置呼出快捷键");
    }
    // The stored label was recorded on some keyboard layout; show the key as the current one names it.
    return config_.selectedActivationShortcut().displaySymbols(keyLabeler());
}

QString Store::activationToolTip() const {
    // The same test as in activationLabel, so the sentence below never gets the "not set" text in
    // place of a key.
    const bool hyperKeyRuns = config_.hyperKey.enabled && hyperKey_->isActive();
    if (!hyperKeyRuns && !config_.activationShortcutEnabled) {
        return QStringLiteral("Corvelle · 未设置可用呼出按键，点击菜单打开设置");
    }
    return QStringLiteral("Corvelle · 按住 ") + activationLabel() +
           QStringLiteral("，鼠标或方向键选择，松手打开");
}

void Store::setHyperKeyEnabled(bool enabled, bool permissionGranted) {
    Configuration updated = config_;
    // Switching off needs no permission. Switching on without it stores the key as off and opens
    // the authorization view instead, so this method never stores an enabled key that lacks
    // permission.
    if (!enabled || permissionGranted) {
        setShowingHyperKeyAuthorization(false);
        updated.hyperKey.enabled = enabled;
        setConfig(updated);
    } else {
        updated.hyperKey.enabled = false;
        setConfig(updated);
        setShowingHyperKeyAuthorization(true);
    }
}

void Store::useOrdinaryActivationShortcut() {
    Configuration updated = config_;
    updated.hyperKey.enabled = false;
    updated.activationShortcutEnabled = true;
    setConfig(updated.validated());
    setShowingHyperKeyAuthorization(false);
}

void Store::completeOnboarding(bool enableHyperKey) {
    Configuration updated = config_;
    updated.hasCompletedOnboarding = true;
    updated.hyperKey.enabled = enableHyperKey;
    setConfig(updated);
    // Writes at once instead of waiting for the timer. The timer started by setConfig still fires
    // later, writes the same settings again and informs analytics.
    save();
    setShowingSuperKeyGuide(false);
    try {
        clearFirstRunDraft();
    } catch (const std::exception&) {
        // The guide is over either way; a leftover draft is ignored once onboarding is complete.
    }
}

// Runs in a fixed order: check the choices, register the hot key, write the file, and only then
// change config_. A refusal at any step returns false with firstRunError set, config_ untouched
// and the guide still open.
bool Store::finishFirstRun(const FirstRunDraft& draft, bool enableHyperKey, bool permissionGranted) {
    if (config_.hasCompletedOnboarding || !settingsFile_.canSave() || !draft.hyperKey.source.isValid() ||
        !draft.shortcut.isValid()) {
        setFirstRunError(QStringLiteral("暂时无法保存设置，请检查按键选择和本机存储权限。"));
        return false;
    }
    // Only a request to switch the super key on needs the permission. The same draft with
    // enableHyperKey false passes this check.
    if (draft.input == FirstRunInput::superKey && enableHyperKey && !permissionGranted) {
        setFirstRunError(QStringLiteral("尚未检测到当前 Corvelle 的系统授权。也可以先使用普通快捷键。"));
        return false;
    }
    const Configuration updated = draft.applying(config_, enableHyperKey);
    // The registrar is empty while no wheel controller runs; the chord is then stored without
    // being tried.
    if (registerActivationShortcut && !registerActivationShortcut(updated.activationShortcut())) {
        setFirstRunError(QStringLiteral(
            "这个呼出快捷键已被占用，请返回「按键」选择其他普通快捷键。超级键的备用快捷键也需要可用。"));
        setShortcutIssue(QStringLiteral(
            "这个呼出快捷键已被占用，请返回「按键」选择其他普通快捷键。超级键的备用快捷键也需要可用。"));
        return false;
    }
    try {
        // Not save(), which swallows the error: the outcome decides whether the guide may end.
        // canSave() was checked above, as write() demands of its caller.
        settingsFile_.write(updated);
    } catch (const std::exception&) {
        // No hot key may stay registered for a configuration that was not stored.
        if (registerActivationShortcut) {
            registerActivationShortcut(std::nullopt);
        }
        setFirstRunError(QStringLiteral("设置未能保存，请检查本机存储权限后重试。"));
        return false;
    }
    setShortcutIssue(std::nullopt);
    setConfig(updated);
    setPersistenceError(std::nullopt);
    setFirstRunError(std::nullopt);
    setShowingSuperKeyGuide(false);
    try {
        clearFirstRunDraft();
    } catch (const std::exception&) {
        // A leftover draft is ignored once onboarding is complete.
    }
    return true;
}

void Store::addApplicationShortcuts(const QList<QUrl>& urls) {
    QList<LaunchItem> applications;
    // Entries that are not local, not desktop files or unknown to the workspace are skipped
    // silently. The suffix is compared in lower case, so "Editor.DESKTOP" is accepted.
    for (const QUrl& url : urls) {
        if (!url.isLocalFile() || QFileInfo(url.toLocalFile()).suffix().toLower() != u"desktop" ||
            !workspace_->bundle(url)) {
            continue;
        }
        const QString path = url.toLocalFile();
        // Without a localized name the file name serves, cut at its last dot only:
        // "text.editor.desktop" becomes "text.editor".
        const QString name = ApplicationDisplayName::localizedName(*workspace_, url, preferredLanguages_)
                                 .value_or(QFileInfo(path).completeBaseName());
        applications.append(LaunchItem{name, path, LaunchItem::Kind::application});
    }
    // The callback identifies an application by its URL and, where the workspace knows one, its
    // bundle identifier; an item without a URL has no identity.
    const Configuration updated = ConfigurationEdits::addingApplicationShortcuts(
        config_, applications, [this](const LaunchItem& application) -> std::optional<ApplicationIdentity> {
            const std::optional<QUrl> url = application.url();
            if (!url) {
                return std::nullopt;
            }
            const std::optional<Bundle> bundle = workspace_->bundle(*url);
            return ApplicationIdentity{bundle ? bundle->bundleIdentifier : std::nullopt, *url};
        });
    // Relies on new shortcuts being appended: with three before and five after, the loop starts at
    // index 3 and visits two. It must run before setConfig, while config_ still has the old count.
    for (auto added = updated.applicationShortcuts.begin() +
                      static_cast<std::ptrdiff_t>(config_.applicationShortcuts.size());
         added != updated.applicationShortcuts.end(); ++added) {
        launcher_.forgetName(added->application.target);
    }
    setConfig(updated);
}

// Refused while a shortcut is being recorded. An empty result from the edit leaves the
// configuration alone, with no signal and no save.
void Store::moveApplicationShortcuts(const QSet<qsizetype>& positions, qsizetype destination) {
    if (shortcutRecordingMode_.isRecording()) {
        return;
    }
    if (const std::optional<Configuration> updated =
            ConfigurationEdits::movingApplicationShortcuts(config_, positions, destination)) {
        setConfig(*updated);
    }
}

void Store::moveApplicationShortcut(const QUuid& moved, const QUuid& target) {
    if (shortcutRecordingMode_.isRecording()) {
        return;
    }
    if (const std::optional<Configuration> updated =
            ConfigurationEdits::movingApplicationShortcut(config_, moved, target)) {
        setConfig(*updated);
    }
}

std::optional<QString> Store::setApplicationShortcut(const std::optional<KeyChord>& chord, const QUuid& id) {
    return assignShortcut(chord, id, false);
}

std::optional<QString> Store::setHyperApplicationShortcut(const std::optional<KeyChord>& chord,
                                                          const QUuid& id) {
    return assignShortcut(chord, id, true);
}

// Serves both kinds of shortcut, hyper choosing between them. Without a new configuration nothing
// is stored or announced, and the issue goes back to the caller either way.
std::optional<QString> Store::assignShortcut(const std::optional<KeyChord>& chord, const QUuid& id,
                                             bool hyper) {
    const ConfigurationEdits::ChordAssignment assignment = ConfigurationEdits::assigningChord(
        config_, id, chord, hyper, [this](const LaunchItem& item) { return displayName(item); });
    if (assignment.configuration) {
        setConfig(*assignment.configuration);
    }
    return assignment.issue;
}

QCoro::Task<bool> Store::resetConfiguration() {
    if (!settingsFile_.canSave()) {
        setMessage(QStringLiteral("配置文件目前不可安全写入，无法重置设置。请先处理设置窗口中的存储提示。"));
        co_return false;
    }
    // The flag is raised before the first wait, so a second call made during the queries ends here
    // and leaves the message alone.
    if (isResettingConfiguration_) {
        co_return false;
    }
    setIsResettingConfiguration(true);
    const QPointer<Store> self(this);
    // The first-start refinement must not write after the reset.
    co_await waitForInitialSetup();
    if (!self) {
        co_return false;
    }
    ApplicationSeed seed = applicationSeed_();
    // Copied into this frame for the same reason as in refineInitialSlots: the store may be gone
    // before the queries end.
    const StoreCollaborators::BrowserProvider findBrowser = defaultWebBrowser_;
    const StoreCollaborators::RecentProvider load = recentApplications_;
    QCoro::Task<std::optional<ApplicationCandidate>> browser = findBrowser();
    const QList<ApplicationCandidate> recent = co_await load();
    if (!self) {
        co_return false;
    }
    const std::optional<ApplicationCandidate> found = co_await std::move(browser);
    seed.addDefaultWebBrowser(found);
    if (!self) {
        co_return false;
    }
    const Configuration fresh = freshConfiguration(seed, recent);
    try {
        // A false result is turned into an exception, so that all three steps share the one
        // handler below. The configuration is replaced last; a failure in the steps before it
        // leaves config_ and its file untouched.
        if (!analytics_->clear()) {
            throw StoreFailure(
                QStringLiteral("统计分享已停止，但本机状态无法保存。请检查文件夹权限后重试。"));
        }
        clearFirstRunDraft();
        replaceConfiguration(fresh);
    } catch (const std::exception& error) {
        setMessage(QStringLiteral("未能重置设置，原配置已保留：") + describe(error));
        // Lowered on this path as well as on success; otherwise every later reset would be
        // refused.
        setIsResettingConfiguration(false);
        co_return false;
    }
    setShowingHyperKeyAuthorization(false);
    setShowingGuideReview(false);
    setShowingSuperKeyGuide(false);
    setIsResettingConfiguration(false);
    co_return true;
}

void Store::replaceConfiguration(const Configuration& configuration) {
    // Gives the keyboard its own mapping back before a configuration that may switch the key off is written.
    hyperKey_->configure(HyperKeyConfiguration::disabled(), false, false, false);
    // With the mapping not recovered, the reset stops here, before the settings file is written.
    if (hyperKey_->recoveryIssue()) {
        throw HyperKeyMappingLease::Failure(HyperKeyMappingLease::Failure::recoveryUnavailable);
    }
    try {
        settingsFile_.write(configuration);
    } catch (const std::exception&) {
        // config_ still holds the old settings, so the hyper key is set up from them again,
        // running only if the program is enabled and onboarding is complete. The rethrow lets
        // resetConfiguration tell the user.
        hyperKey_->configure(config_.hyperKey, config_.enabled && config_.hasCompletedOnboarding,
                             shortcutRecordingMode_.isRecording(), false);
        throw;
    }
    // Reached only after the write succeeded. Recording ends before the new configuration is
    // announced, so no view sees it with a recording still open.
    setShortcutRecordingMode(ShortcutRecordingMode::none);
    setConfig(configuration);
    setPersistenceError(std::nullopt);
}

} // namespace corvelle
