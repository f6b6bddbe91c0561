/*
 * Backs the picker tests with a workspace whose usage query blocks on a semaphore until released,
 * and an open panel that replays queued answers.
 */
#include "PickerTestSupport.h"

namespace corvelle::test {

PickerWorkspace::~PickerWorkspace() {
    release();
}

void PickerWorkspace::release() {
    // Lowered first, so calls that come later skip the semaphore; the permits then wake up to 16
    // calls already waiting.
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

std::optional<QList<QUrl>> ScriptedOpenPanel::run(const OpenPanelRequest& request, QWidget*) {
    requests.append(request);
    if (whileOpen) {
        whileOpen();
    }
    return answers_.isEmpty() ? std::nullopt : answers_.takeFirst();
}

} // namespace corvelle::test
