#pragma once

#include "OpenPanel.h"
#include "Simulated/SimulatedWorkspace.h"

#include <QList>
#include <QSemaphore>
#include <QSet>
#include <QString>

#include <atomic>
#include <optional>

namespace corvelle::test {

// The simulated workspace whose record of use can be held back until the test lets it go, and whose entries
// at chosen paths cannot be opened.
class PickerWorkspace : public SimulatedWorkspace {
public:
    ~PickerWorkspace() override;

    void holdBack() { heldBack_ = true; }
    void release();
    void setUnreadable(const QString& path) { unreadable_.insert(path); }

    std::optional<Bundle> bundle(const QUrl& url) const override;
    QList<ApplicationUsage> applicationUsage(bool includeUnused) const override;

private:
    std::atomic<bool> heldBack_ = false;
    mutable QSemaphore release_;
    QSet<QString> unreadable_;
};

// An open panel that records what it was asked and gives the answers the test queued; none when the queue is
// empty, as if the user cancelled.
class ScriptedOpenPanel : public OpenPanel {
public:
    std::optional<QList<QUrl>> run(const OpenPanelRequest& request, QWidget* parent) override;

    void answer(const std::optional<QList<QUrl>>& urls) { answers_.append(urls); }
    // Runs while the panel is "open", before it answers.
    std::function<void()> whileOpen;

    QList<OpenPanelRequest> requests;

private:
    QList<std::optional<QList<QUrl>>> answers_;
};

} // namespace corvelle::test
