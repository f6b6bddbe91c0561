/*
 * Runs the permission flow of the guide as a set of flags, with each change followed by the
 * changed signal. Enabling reads the trust: if it is there the guide finishes, otherwise it asks
 * for it, marks itself as waiting and opens the settings. While it waits, the timer and program
 * activation lead to the same check, which finishes once the trust appears. Finishing or
 * cancelling first clears the presented and waiting flags and then reports outwards, after which
 * the presenter may have removed the model.
 */
#include "guides/SuperKeyOnboardingModel.h"

#include "AccessibilityTrust.h"
#include "Workspace.h"
#include "hyperkey/HyperKeyController.h"
#include "store/Store.h"

#include <QGuiApplication>
#include <QPointer>

namespace corvelle {

SuperKeyOnboardingModel::SuperKeyOnboardingModel(Store& store, bool reviewOnly, Actions actions,
                                                 System system, QObject* parent)
    : QObject(parent), store_(store), reviewOnly_(reviewOnly), actions_(std::move(actions)),
      system_(std::move(system)), permissionGranted_(system_.trust.isTrusted()) {
    // The guarded pointer turns a tick that comes after the model's destruction into a no-op.
    const QPointer<SuperKeyOnboardingModel> self(this);
    // The timer only reads the trust while the guide waits for it.
    permissionTimer_ = system_.timers(pollInterval, [self] {
        if (self && self->requestedPermission_) {
            self->checkPermission();
        }
    });
    // On every activation, also when nothing was requested, so the titles follow a permission granted by
    // other means.
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(application, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState state) {
                    if (state == Qt::ApplicationActive) {
                        checkPermission();
                    }
                });
    }
    // The guide's texts are computed from the store's configuration, so its changes are passed on
    // as the model's own.
    connect(&store_, &Store::configChanged, this, &SuperKeyOnboardingModel::changed);
}

SuperKeyOnboardingModel::~SuperKeyOnboardingModel() = default;

SuperKeyGuideContent SuperKeyOnboardingModel::content() const {
    return SuperKeyGuideContent::make(store_.config().hyperKey, reviewOnly_,
                                      store_.systemVersion().majorVersion);
}

QString SuperKeyOnboardingModel::secondaryTitle() const {
    return showingHelp_ ? QStringLiteral("返回授权") : QStringLiteral("使用普通快捷键");
}

QString SuperKeyOnboardingModel::primaryTitle() const {
    if (showingHelp_) {
        return QStringLiteral("重新检查授权");
    }
    return permissionGranted_ ? QStringLiteral("开启超级键") : QStringLiteral("打开系统设置");
}

void SuperKeyOnboardingModel::appear() {
    update([&] {
        isPresented_ = true;
        permissionGranted_ = system_.trust.isTrusted();
    });
}

void SuperKeyOnboardingModel::disappear() {
    // Dropping the request as well keeps a grant that arrives later from finishing a guide no
    // longer on screen.
    update([&] {
        isPresented_ = false;
        requestedPermission_ = false;
    });
}

void SuperKeyOnboardingModel::secondaryAction() {
    if (showingHelp_) {
        closeHelp();
        return;
    }
    store_.useOrdinaryActivationShortcut();
    // Cancelling calls the presenter, which may delete this model, so the second callback is
    // reached only if it still exists.
    const QPointer<SuperKeyOnboardingModel> self(this);
    cancel();
    if (self && actions_.onUseOrdinaryShortcut) {
        actions_.onUseOrdinaryShortcut();
    }
}

void SuperKeyOnboardingModel::primaryAction() {
    if (showingHelp_) {
        // Set before the check so that the result line is already due when the check announces the
        // new state.
        update([&] { checkedPermission_ = true; });
        const QPointer<SuperKeyOnboardingModel> self(this);
        checkPermission();
        if (self) {
            store_.hyperKey().recheck();
        }
        return;
    }
    enableSuperKey();
}

void SuperKeyOnboardingModel::openHelp() {
    update([&] {
        showingHelp_ = true;
        checkedPermission_ = false;
    });
}

void SuperKeyOnboardingModel::closeHelp() {
    update([&] { showingHelp_ = false; });
}

void SuperKeyOnboardingModel::exitCommand() {
    if (showingHelp_) {
        closeHelp();
    } else {
        cancel();
    }
}

void SuperKeyOnboardingModel::checkPermission() {
    if (!isPresented_) {
        return;
    }
    update([&] { permissionGranted_ = system_.trust.isTrusted(); });
    // The granted flag was refreshed above even in review or without a request, so the titles
    // follow it. Finishing needs a request: a permission granted unasked only changes the button
    // to "开启超级键".
    if (reviewOnly_ || !requestedPermission_) {
        return;
    }
    if (permissionGranted_) {
        finishEnabling();
    }
}

void SuperKeyOnboardingModel::enableSuperKey() {
    if (!isPresented_ || reviewOnly_) {
        return;
    }
    update([&] { permissionGranted_ = system_.trust.isTrusted(); });
    if (permissionGranted_) {
        finishEnabling();
    } else {
        openPermissionSettings();
    }
}

void SuperKeyOnboardingModel::openPermissionSettings() {
    if (!isPresented_) {
        return;
    }
    update([&] {
        showingHelp_ = false;
        permissionGranted_ = system_.trust.isTrusted();
    });
    if (!permissionGranted_ && !reviewOnly_) {
        // Waiting is marked before the request, so the checks can act on its answer.
        update([&] { requestedPermission_ = true; });
        system_.trust.requestTrust();
        store_.hyperKey().recheck();
    }
    if (!system_.trust.openSettings() && system_.explainPermission) {
        system_.explainPermission();
    }
}

void SuperKeyOnboardingModel::locateApplication() {
    system_.workspace.revealFile(QCoreApplication::applicationFilePath());
}

void SuperKeyOnboardingModel::finishEnabling() {
    // The trust is read again here rather than taken from the flag, which may be out of date.
    // Clearing the presented flag below makes finishing happen once: a second check stops at the
    // first condition.
    if (!isPresented_ || reviewOnly_ || !system_.trust.isTrusted()) {
        return;
    }
    update([&] {
        isPresented_ = false;
        requestedPermission_ = false;
    });
    if (actions_.onEnable) {
        actions_.onEnable();
    } else {
        store_.completeOnboarding(true);
    }
}

void SuperKeyOnboardingModel::cancel() {
    update([&] {
        isPresented_ = false;
        requestedPermission_ = false;
    });
    // A given callback replaces the store's default handling. Without one, review changes nothing
    // in the store, a finished onboarding just hides the guide, and an unfinished one is completed
    // without the hyper key.
    if (actions_.onCancel) {
        actions_.onCancel();
    } else if (!reviewOnly_) {
        if (store_.config().hasCompletedOnboarding) {
            store_.setShowingSuperKeyGuide(false);
        } else {
            store_.completeOnboarding(false);
        }
    }
}

// Related flags go in one change so that listeners never see them half set. The signal is sent
// even when nothing differs, on every tick of the wait too, so listeners must bear repetition.
void SuperKeyOnboardingModel::update(const std::function<void()>& change) {
    change();
    Q_EMIT changed();
}

} // namespace corvelle
