#pragma once

#include "Simulated/SimulatedWorkspace.h"
#include "applications/ApplicationPickerList.h"
#include "kit/OpenPanel.h"
#include "store/StoreWorld.h"

#include <QList>
#include <QSemaphore>
#include <QSet>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>

namespace corvelle {

// Readable entries in failure messages.
void PrintTo(const LaunchItem& item, std::ostream* os);

} // namespace corvelle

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

// A real store on a desktop of its own with a few application entries, and an open panel the test answers.
struct PickerWorld {
    PickerWorld();

    // An entry in the system applications folder whose program exists.
    QString entry(const QString& file, const QString& lines);
    // The row of the application with this name below `root`, when it is shown.
    static ApplicationPickerRow* row(QWidget* root, const QString& name);
    // The names of the rows shown below `root`, top to bottom.
    static QStringList shownRows(QWidget* root);

    StoreWorld world;
    std::unique_ptr<Store> store;
    std::shared_ptr<ScriptedOpenPanel> panel = std::make_shared<ScriptedOpenPanel>();
};

} // namespace corvelle::test
