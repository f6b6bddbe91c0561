#pragma once

#include <QByteArrayView>
#include <QString>

namespace corvelle::Sha256 {

// The SHA-256 digest as 64 lower-case hexadecimal digits, most significant nibble first.
QString hex(QByteArrayView bytes);

} // namespace corvelle::Sha256
