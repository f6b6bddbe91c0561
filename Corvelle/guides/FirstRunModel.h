#pragma once

#include "settings/FirstRunDraft.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>

namespace corvelle {

class AccessibilityTrust;
class Store;
class Workspace;

// The first-run guide's state and what its controls do: the draft being edited with the flags of the
// keyboard page, the wait for the Accessibility permission, and the ways the guide ends, all run against the
// store. Outside review every change of the draft is saved at once; the review walks the same pages over
// the settings in force and saves nothing. The guide's widgets read it and follow changed().
class FirstRunModel : public QObject {
    Q_OBJECT

public:
    struct Actions {
        // Closes the review.
        std::function<void()> onClose = {};
        // Opens the main window's application-shortcuts page.
        std::function<void()> onShowApplicationShortcuts = {};
        // Explains the permission where the system has no settings list to open.
        std::function<void()> explainPermission = {};
    };

    // The draft comes from the store's saved one outside review, else from the settings in force. The store,
    // the trust and the workspace outlive the model.
    FirstRunModel(Store& store, AccessibilityTrust& trust, Workspace& workspace, bool reviewOnly,
                  Actions actions, QObject* parent = nullptr);
    ~FirstRunModel() override;

    Store& store() const { return store_; }
    bool reviewOnly() const { return reviewOnly_; }
    const FirstRunDraft& draft() const { return draft_; }
    // Saves the draft outside review when it differs; a new step or input drops a pending permission request.
    void setDraft(const FirstRunDraft& draft);
    bool customSource() const { return customSource_; }
    bool customShortcut() const { return customShortcut_; }
    bool editingFallbackShortcut() const { return editingFallbackShortcut_; }
    bool requestedPermission() const { return requestedPermission_; }
    bool permissionGranted() const { return permissionGranted_; }
    // A recorder of the guide is capturing keys: the buttons are disabled and Return does nothing.
    bool isRecording() const;
    void setRecording(bool recording);

    // The frame.
    QString pageTitle() const;
    QString pageSubtitle() const;
    QString primaryTitle() const;
    void navigate(int delta);
    void primaryAction();
    // Closes the review; the guide itself closes only by finishing.
    void close();
    // Re-reads the trust and finishes when the permission the guide waits for has arrived.
    void checkPermission();
    // "先用推荐设置 →": the recommended draft on its last step.
    void useRecommended();
    // "使用普通快捷键": finishes without the hyper key.
    void finishWithOrdinaryShortcut();
    // The store's message under the page, outside review only.
    std::optional<QString> errorText() const;
    // The button under it, while a chord could not be registered.
    std::optional<QString> errorButtonTitle() const;
    // Back to the keyboard page, with the fallback chord open for the hyper key.
    void editShortcutAfterError();

    // The keyboard page.
    void setInput(FirstRunInput input);
    // "57" … "80" for a preset source, else "custom".
    QString sourceChoice() const;
    void setSourceChoice(const QString& choice);
    bool showsCustomSource() const;
    void recordSource(const HyperKeySource& source);
    void setWheelTrigger(HyperWheelTrigger trigger);
    void setDoubleTapOriginalKey(bool enabled);
    void setIncludesShift(bool includesShift);
    QString triggerNote() const;
    QString usageSummary() const;

    // The chord options.
    // "none", a preset's raw value, or "custom".
    QString shortcutChoice() const;
    void setShortcutChoice(const QString& choice);
    // "不设置" is offered unless the chord is the switched-on main activation.
    bool offersNoShortcut() const;
    bool showsCustomShortcut() const;
    void recordShortcut(const KeyChord& chord);
    // The draft's chord by this desktop's names, its key named for the current layout.
    QString chordDisplayText() const;
    // The note shown instead of the summary card while there is no chord.
    QString noShortcutNote() const;

    // The permission page.
    QString keySummary() const;
    // The waiting or fallback note; none once the permission is granted.
    std::optional<QString> permissionNote() const;
    // "自定义轮盘快捷键": back to the keyboard page with the ordinary chord.
    void customizeWheelShortcut();
    // "设置应用快捷键": finishes without the hyper key and opens the application-shortcuts page.
    void setUpApplicationShortcuts();
    void revealApplication();
    // The system's list that holds the permission.
    static QString permissionListName();

    // The guide came on screen or left it.
    void appeared();
    void disappeared();

Q_SIGNALS:
    void changed();

private:
    void update(const std::function<void()>& change);
    void setRequestedPermission(bool requested);
    bool finish(bool enableHyperKey);

    Store& store_;
    AccessibilityTrust& trust_;
    Workspace& workspace_;
    bool reviewOnly_;
    Actions actions_;
    FirstRunDraft draft_;
    bool customSource_ = false;
    bool customShortcut_ = false;
    bool editingFallbackShortcut_ = false;
    bool requestedPermission_ = false;
    bool permissionGranted_;
    bool isPresented_ = true;
    QTimer permissionTimer_;
};

} // namespace corvelle
