#pragma once

#include <QByteArray>
#include <QUuid>

#include <stdexcept>

namespace corvelle {

// The system's secure random source failed; nothing may go on with weaker bytes.
class RandomSourceError : public std::runtime_error {
public:
    RandomSourceError() : std::runtime_error("the secure random source failed") {}
};

namespace SecureRandom {

// Bytes from OpenSSL's cryptographically secure generator; throws RandomSourceError when it fails.
QByteArray bytes(qsizetype count);

// A random (version 4) UUID from the same source; UuidText::lower gives its usual text.
QUuid uuid();

} // namespace SecureRandom
} // namespace corvelle
