#pragma once

#include <QByteArrayView>

namespace corvelle::Ed25519 {

// Whether the 64-byte signature is valid for the message under the raw 32-byte public key (RFC 8032). A key
// or a signature of another length is simply not valid.
bool verify(QByteArrayView publicKey, QByteArrayView message, QByteArrayView signature);

} // namespace corvelle::Ed25519
