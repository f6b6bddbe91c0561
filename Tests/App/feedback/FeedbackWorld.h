#pragma once

#include "Simulated/SimulatedSecretStorage.h"
#include "TempDir.h"
#include "applications/PickerTestSupport.h"
#include "feedback/FeedbackStore.h"
#include "hyperkey/ManualTimers.h"

#include <QString>

#include <memory>
#include <optional>

namespace corvelle::test {

// What a feedback store is made with, on a data folder of the test's own: the real client, credentials in a
// secret store in memory that outlives every store made here (as the desktop's does a restart), an open panel
// the test answers and debounce timers it fires.
struct FeedbackWorld {
    FeedbackWorld();

    // The Feedback folder.
    QString directory() const { return data.file(QStringLiteral("Feedback")); }
    QString archivePath() const { return directory() + QStringLiteral("/feedback.json"); }
    FeedbackStore::Services services(const std::optional<QString>& endpoint = std::nullopt);
    // A store made anew over the same folder and secrets, as after a restart.
    std::unique_ptr<FeedbackStore> store(const std::optional<QString>& endpoint = std::nullopt);

    TempDir data;
    SimulatedSecretStorage secrets;
    std::shared_ptr<ScriptedOpenPanel> panel = std::make_shared<ScriptedOpenPanel>();
    ManualTimers timers;
};

} // namespace corvelle::test
