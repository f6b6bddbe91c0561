/*
 * Gives the picker tests a world they control: usage reads that wait for a signal, entries that
 * cannot be opened, and a panel with queued answers. The row helpers read the visible list back
 * from the widgets.
 */
#include "applications/PickerTestSupport.h"

#include <algorithm>

namespace corvelle {

// GoogleTest finds this through the namespace of LaunchItem, so it must stay outside
// corvelle::test.
void PrintTo(const LaunchItem& item, std::ostream* os) {
    *os << "{" << item.kind.rawValue().toStdString() << " \"" << item.name.toStdString() << "\" "
        << item.target.toStdString() << "}";
}

} // namespace corvelle

namespace corvelle::test {

PickerWorkspace::~PickerWorkspace() {
    release();
}

// The flag is cleared first so that later reads pass straight through. The permits are for reads
// already waiting, up to sixteen.
void PickerWorkspace::release() {
    heldBack_ = false;
    release_.release(16);
}

std::optional<Bundle> PickerWorkspace::bundle(const QUrl& url) const {
    if (unreadable_.contains(url.toLocalFile())) {
        return std::nullopt;
    }
    return SimulatedWorkspace::bundle(url);
}

QList<ApplicationUsage> PickerWorkspace::applicationUsage(bool includeUnused) const {
    if (heldBack_) {
        release_.acquire();
    }
    return SimulatedWorkspace::applicationUsage(includeUnused);
}

// whileOpen runs before the queue is read, so it can still queue the answer.
std::optional<QList<QUrl>> ScriptedOpenPanel::run(const OpenPanelRequest& request, QWidget*) {
    requests.append(request);
    if (whileOpen) {
        whileOpen();
    }
    return answers_.isEmpty() ? std::nullopt : answers_.takeFirst();
}

PickerWorld::PickerWorld() {
    world.desktop.addProgram("fixture-app");
    store = world.makeStore();
}

QString PickerWorld::entry(const QString& file, const QString& lines) {
    return DesktopFixture::addEntry(world.desktop.systemApplications(), file, lines + "\nExec=fixture-app");
}

ApplicationPickerRow* PickerWorld::row(QWidget* root, const QString& name) {
    for (ApplicationPickerRow* row : root->findChildren<ApplicationPickerRow*>()) {
        if (row->isVisible() && row->item().name == name) {
            return row;
        }
    }
    return nullptr;
}

QStringList PickerWorld::shownRows(QWidget* root) {
    QList<ApplicationPickerRow*> rows;
    for (ApplicationPickerRow* row : root->findChildren<ApplicationPickerRow*>()) {
        if (row->isVisible()) {
            rows.append(row);
        }
    }
    // findChildren does not follow screen order. y() is relative to the parent, so the rows must
    // share one.
    std::sort(rows.begin(), rows.end(),
              [](const ApplicationPickerRow* a, const ApplicationPickerRow* b) { return a->y() < b->y(); });
    QStringList names;
    for (const ApplicationPickerRow* row : rows) {
        names.append(row->item().name);
    }
    return names;
}

} // namespace corvelle::test
