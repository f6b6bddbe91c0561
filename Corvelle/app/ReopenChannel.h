#pragma once

#include <QObject>
#include <QString>

#include <chrono>
#include <functional>

class QLocalServer;

namespace corvelle {

// How a second start reaches the copy that runs: the running copy listens on a local socket of the user's
// runtime folder, and a copy that finds it running asks it, over that socket, to open its main window, as
// opening the program again does.
class ReopenChannel : public QObject {
    Q_OBJECT

public:
    // Listens on the socket at `path`, replacing a socket left by a copy that died (only the copy holding
    // the single-instance lock listens). `onReopen` runs on the GUI thread for every request.
    ReopenChannel(const QString& path, std::function<void()> onReopen, QObject* parent = nullptr);
    ~ReopenChannel() override;

    bool isListening() const;

    // Asks the copy listening at `path` to open its main window; false when it cannot be reached within
    // `limit`.
    static bool ask(const QString& path, std::chrono::milliseconds limit);

    // "com.marrowfell.corvelle.<user>.reopen" in the runtime folder ($XDG_RUNTIME_DIR), which belongs to the
    // user alone; empty without an absolute runtime folder.
    static QString defaultPath(const QString& runtimeDirectory);

private:
    void accept();

    QLocalServer* server_;
    std::function<void()> onReopen_;
};

} // namespace corvelle
