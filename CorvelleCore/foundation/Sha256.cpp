/*
 * Hashes bytes with OpenSSL's one-shot digest call and returns the result as hexadecimal text.
 */
#include "foundation/Sha256.h"

#include <QByteArray>

#include <openssl/evp.h>

#include <stdexcept>

namespace corvelle::Sha256 {

QString hex(QByteArrayView bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), static_cast<size_t>(bytes.size()), digest, &length, EVP_sha256(), nullptr) !=
        1) {
        throw std::runtime_error("SHA-256 is unavailable");
    }
    // The length is 32 here, not the buffer's size, which gives 64 digits.
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(digest), length).toHex());
}

} // namespace corvelle::Sha256
