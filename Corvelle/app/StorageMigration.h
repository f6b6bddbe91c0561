#pragma once

#include <QString>

namespace corvelle {

// Clean-up of state that earlier versions kept in the data folder.
class StorageMigration {
public:
    StorageMigration() = delete;

    static QString retiredObservationFileName() { return QStringLiteral("update-observation.json"); }

    // Deletes the retired update-observation file in the folder; a missing file (or folder) is success, any
    // other failure throws FileError.
    static void removeRetiredServiceState(const QString& folder);
};

} // namespace corvelle
