#include "GoldenFile.h"

#include "TempDir.h"

namespace corvelle::test {

QByteArray goldenFile(const QString& path) {
    return readAll(QStringLiteral(CORVELLE_TESTS_DIR "/") + path);
}

} // namespace corvelle::test
