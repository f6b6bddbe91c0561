#pragma once

#include "SimulatedStateFile.h"
#include "SystemEvents.h"

#include <QFileSystemWatcher>

namespace corvelle {

// Sleep and the session's activity as kept in "system.json" of the Simulated state folder: awake and
// active until a test says otherwise. Once started, every change of the file is reported as the matching
// notifications.
class SimulatedSystemEvents final : public SystemEvents {
    Q_OBJECT

public:
    explicit SimulatedSystemEvents(const QString& stateFolder, QObject* parent = nullptr);

    void start() override;

    static void setSleeping(const QString& stateFolder, bool sleeping);
    static void setSessionActive(const QString& stateFolder, bool active);

private:
    struct State {
        bool sleeping = false;
        bool sessionActive = true;
    };

    State read() const;
    void reread();

    QString folder_;
    SimulatedStateFile file_;
    QFileSystemWatcher* watcher_ = nullptr;
    State state_;
};

} // namespace corvelle
