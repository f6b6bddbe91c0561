#include "feedback/FeedbackWorld.h"

#include "EventLoopWait.h"
#include "feedback/KeychainFeedbackCredentials.h"
#include "feedback/SystemFeedbackCredentialStorage.h"

namespace corvelle::test {

FeedbackWorld::FeedbackWorld() {
    ensureGuiApplication();
}

FeedbackStore::Services FeedbackWorld::services(const std::optional<QString>& endpoint) {
    FeedbackStore::Services services;
    services.directory = directory();
    services.endpoint = endpoint;
    services.diagnostics = {QStringLiteral("1.4.2"), QStringLiteral("Debian GNU/Linux 12 (bookworm)"),
                            QStringLiteral("x86_64")};
    services.credentials = std::make_unique<KeychainFeedbackCredentials>(
        std::make_unique<SystemFeedbackCredentialStorage>(secrets));
    services.openPanel = panel;
    services.timers = timers.factory();
    return services;
}

std::unique_ptr<FeedbackStore> FeedbackWorld::store(const std::optional<QString>& endpoint) {
    return std::make_unique<FeedbackStore>(services(endpoint));
}

} // namespace corvelle::test
