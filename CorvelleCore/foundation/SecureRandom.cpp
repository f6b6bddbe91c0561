#include "foundation/SecureRandom.h"

#include <openssl/rand.h>

#include <array>

namespace corvelle::SecureRandom {

QByteArray bytes(qsizetype count) {
    QByteArray buffer(count, Qt::Uninitialized);
    if (count > 0 &&
        RAND_bytes(reinterpret_cast<unsigned char*>(buffer.data()), static_cast<int>(count)) != 1) {
        throw RandomSourceError();
    }
    return buffer;
}

QUuid uuid() {
    const QByteArray random = bytes(16);
    std::array<char, 16> raw{};
    std::copy(random.begin(), random.end(), raw.begin());
    // RFC 9562: version 4 in the high nibble of byte 6, the variant 10 in the top bits of byte 8.
    raw[6] = static_cast<char>((raw[6] & 0x0F) | 0x40);
    raw[8] = static_cast<char>((raw[8] & 0x3F) | 0x80);
    return QUuid::fromRfc4122(QByteArrayView(raw.data(), raw.size()));
}

} // namespace corvelle::SecureRandom
