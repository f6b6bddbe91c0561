/*
 * Unlinks one leftover file and turns any failure except ENOENT into a FileError, so it can run at
 * every start.
 */
#include "app/StorageMigration.h"

#include "foundation/AtomicFile.h"

#include <QFile>

#include <cerrno>
#include <unistd.h>

namespace corvelle {

void StorageMigration::removeRetiredServiceState(const QString& folder) {
    const QString path = folder + u'/' + retiredObservationFileName();
    if (::unlink(QFile::encodeName(path).constData()) != 0 && errno != ENOENT) {
        throw FileError(path, errno);
    }
}

} // namespace corvelle
