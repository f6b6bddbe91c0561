#pragma once

#include <QByteArray>
#include <QString>

namespace corvelle::test {

// The bytes of a file kept beside the tests, named by its path from Tests/.
QByteArray goldenFile(const QString& path);

} // namespace corvelle::test
