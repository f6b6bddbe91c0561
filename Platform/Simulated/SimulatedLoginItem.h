#pragma once

#include "LoginItem.h"
#include "SimulatedStateFile.h"

namespace corvelle {

// The login item as kept in "login-item.json" of the Simulated state folder: its status (not registered
// until a test says otherwise), the status a registration leads to (enabled unless the test asks for the
// approval step) and a failure that every change reports while it is set.
class SimulatedLoginItem final : public LoginItem {
public:
    explicit SimulatedLoginItem(const QString& stateFolder);

    Status status() const override;
    std::optional<QString> registerItem() override;
    std::optional<QString> unregisterItem() override;
    // The state folder.
    QUrl settingsLocation() const override;

    static void setStatus(const QString& stateFolder, Status status);
    static void setStatusAfterRegistering(const QString& stateFolder, Status status);
    static void setFailure(const QString& stateFolder, const std::optional<QString>& failure);

private:
    // The failure set, or none once the status has moved on.
    std::optional<QString> change(bool registering);

    QString stateFolder_;
    SimulatedStateFile file_;
};

} // namespace corvelle
