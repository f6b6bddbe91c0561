#pragma once

#include "KeyboardServices.h"
#include "SimulatedStateFile.h"

#include "foundation/JsonForward.h"

#include <QString>
#include <QVariant>

#include <optional>

namespace corvelle {

// One HID service of the Simulated state, as kept in "keyboards.json".
struct SimulatedKeyboard {
    std::uint64_t registryID = 0;
    std::uint32_t usagePage = 1;
    std::uint32_t usage = 6;
    // The raw property, whatever its shape; invalid when the service has no such property.
    QVariant userKeyMapping;
    bool refusesWrites = false;
    // How many writes this service has refused so far.
    int refusedWrites = 0;

    bool operator==(const SimulatedKeyboard&) const = default;

    void toJson(Json::Writer& out) const;
    static SimulatedKeyboard fromJson(const Json::Value& value);
};

// Keyboards that live in the Simulated state folder, shared by every process of one run.
class SimulatedKeyboardServices final : public KeyboardServices {
public:
    explicit SimulatedKeyboardServices(const QString& stateFolder);

    std::vector<Service> services() override;
    QVariant userKeyMapping(std::uint64_t registryID) override;
    bool setUserKeyMapping(std::uint64_t registryID, const QVariant& mapping) override;

    // Scripting of the state by tests and the end-to-end harness; failures to write throw.
    static std::vector<SimulatedKeyboard> keyboards(const QString& stateFolder);
    static void setKeyboards(const QString& stateFolder, const std::vector<SimulatedKeyboard>& keyboards);
    static void plug(const QString& stateFolder, const SimulatedKeyboard& keyboard);
    static void setRefusesWrites(const QString& stateFolder, std::uint64_t registryID, bool refuses);
    static void setRawUserKeyMapping(const QString& stateFolder, std::uint64_t registryID,
                                     const QVariant& property);

private:
    SimulatedStateFile file_;
};

} // namespace corvelle
