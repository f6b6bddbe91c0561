#pragma once

#include "LoginItem.h"
#include "keys/KeyChord.h"
#include "preferences/PreferencesPresentation.h"
#include "settings/PreferencesSection.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <functional>

namespace corvelle {

class AccessibilityTrust;
class Store;
class WindowFocus;
struct Configuration;

// The preferences sheet's state and what its controls do, against the store: the section shown, the rows
// expanded, the custom-chord choice, the login item's state and the reset. It is made afresh with every
// sheet and writes nothing until the user acts; the sheet's widgets read it and follow changed().
class PreferencesModel : public QObject {
    Q_OBJECT

public:
    struct Actions {
        // Shows the wheel's preview.
        std::function<void()> preview;
        // Closes the sheet.
        std::function<void()> onDone;
        std::function<void()> showAbout;
        std::function<void()> showSupport;
        // Closes the sheet and shows the main window's application shortcuts.
        std::function<void()> showApplicationShortcuts;
    };

    // The login item's state is read here, once; the services outlive the model.
    PreferencesModel(Store& store, AccessibilityTrust& trust, LoginItem& loginItem, WindowFocus& focus,
                     Actions actions, PreferencesSection section, bool startWithShortcutEditor,
                     QObject* parent = nullptr);

    Store& store() const { return store_; }
    const Actions& actions() const { return actions_; }
    bool startWithShortcutEditor() const { return startWithShortcutEditor_; }

    PreferencesSection section() const { return section_; }
    void setSection(PreferencesSection section);
    bool showActivationSettings() const { return showActivationSettings_; }
    void setShowActivationSettings(bool show);
    bool showCancellationSettings() const { return showCancellationSettings_; }
    void setShowCancellationSettings(bool show);
    bool customizeShortcut() const { return customizeShortcut_; }
    bool loginEnabled() const { return loginEnabled_; }
    bool loginNeedsApproval() const { return loginNeedsApproval_; }
    bool confirmingReset() const { return confirmingReset_; }
    void setConfirmingReset(bool confirming);

    // A recorder is capturing keys: the controls that could change them meanwhile are locked.
    bool isRecording() const;
    bool isResetting() const;
    bool hyperKeyIsActive() const;

    // The keys-and-actions section's summaries.
    QString activationSummary() const;
    QString cancellationSummary() const;
    QString applicationShortcutSummary() const;

    // The ordinary chord: the picker's tag, and what the custom recorder reports.
    QString shortcutChoice() const;
    void setShortcutChoice(const QString& tag);
    void setRecording(bool recording);
    void recordCustomShortcut(const KeyChord& chord);

    // The hints under the activation row.
    void useOrdinaryShortcut();
    void authorizeHyperKey();
    void recheckHyperKey();

    // Controls bound to one field of the configuration; each stores a copy with only that field changed.
    void changeConfiguration(const std::function<void(Configuration&)>& change);
    void resetGlassOpacity();

    // The login item: registers or unregisters, then shows what the desktop reports.
    void setLogin(bool enabled);
    void refreshLoginState();
    void openLoginSettings();

    // The confirmed reset: runs until the store has finished and closes the sheet when it succeeded.
    QCoro::Task<> reset();

    // The sheet came on screen, and left it.
    void cameOnScreen();
    void leftScreen();

    // The hyper-key guide shown over the sheet.
    void enableHyperKeyFromGuide();
    void cancelGuide();
    void useOrdinaryShortcutFromGuide();

    PreferencesPresentationRequests presentationRequests() const;

Q_SIGNALS:
    // The model's state, or anything of the store it shows, changed.
    void changed();

private:
    void update(const std::function<void()>& change);

    Store& store_;
    AccessibilityTrust& trust_;
    LoginItem& loginItem_;
    Actions actions_;
    bool startWithShortcutEditor_;

    PreferencesSection section_;
    bool showActivationSettings_ = false;
    bool showCancellationSettings_ = false;
    bool customizeShortcut_ = false;
    bool loginEnabled_ = false;
    bool loginNeedsApproval_ = false;
    bool confirmingReset_ = false;
};

} // namespace corvelle
