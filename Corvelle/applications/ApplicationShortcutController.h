#pragma once

#include "keys/KeyChord.h"
#include "keys/ShortcutRecordingMode.h"
#include "keys/ShortcutRegistration.h"
#include "settings/Configuration.h"
#include "settings/LaunchItem.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QUuid>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace corvelle {

// Brings the per-application shortcuts to life: every usable ordinary chord becomes a system-wide hot key,
// every usable hyper chord a binding that the hyper-key filter asks about, and the conflict messages of both
// columns are published through the store. Main thread only.
class ApplicationShortcutController final : public QObject {
    Q_OBJECT

public:
    // Entry id to message.
    using IssueMap = QHash<QUuid, QString>;

    // What the controller uses of the store.
    struct Store {
        std::function<const Configuration&()> configuration;
        std::function<ShortcutRecordingMode()> recordingMode;
        std::function<QString(const LaunchItem&)> displayName;
        std::function<void(const IssueMap&)> setApplicationShortcutIssues;
        std::function<void(const IssueMap&)> setHyperApplicationShortcutIssues;
        // The store's launch with the source "application shortcut" and no front application.
        std::function<void(const LaunchItem&)> launch;
        // Whether the hyper key is held right now.
        std::function<bool()> isHyperKeyHeld;
    };

    using RegistrationFactory = std::function<std::unique_ptr<ShortcutRegistration>()>;

    ApplicationShortcutController(Store store, RegistrationFactory makeRegistration,
                                  QObject* parent = nullptr);

    // Rebuilds every registration and binding and publishes both columns' messages.
    void configure(const Configuration& configuration, bool recording);
    // Tears down every hot key and binding and starts a new generation, which cancels queued launches.
    void unregisterAll();
    // True when the companion key is taken as a hyper application shortcut; a launch is then queued.
    bool handleHyperShortcut(const KeyChord& chord, bool isRepeat);
    // The hyper application shortcuts bound now, with the hyper key's modifiers: what an application would
    // receive of them.
    std::vector<KeyChord> reservedHyperChords() const;
    void shutdown();

    const Configuration& configuration() const { return configuration_; }
    bool recording() const { return recording_; }
    bool suspended() const { return suspended_; }
    // Takes effect at the next configure().
    void setSuspended(bool suspended) { suspended_ = suspended; }
    // When unset, launches go straight to the store.
    void setOnLaunch(std::function<void(const LaunchItem&)> onLaunch) { onLaunch_ = std::move(onLaunch); }

private:
    void pressed(const QUuid& id);
    bool mayLaunch() const;
    void launch(const LaunchItem& item);

    Store store_;
    RegistrationFactory makeRegistration_;
    std::map<QUuid, std::unique_ptr<ShortcutRegistration>> registrations_;
    Configuration configuration_;
    bool recording_ = false;
    bool suspended_ = false;
    QUuid generation_ = QUuid::createUuid();
    std::map<QUuid, KeyChord> hyperBindings_;
    std::function<void(const LaunchItem&)> onLaunch_;
};

} // namespace corvelle
