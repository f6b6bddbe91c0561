#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace corvelle::test {

// An Ed25519 key pair that signs what a test serves or stores, made with OpenSSL; never a key of the program.
class TestSigningKey {
public:
    // A fresh random key.
    TestSigningKey();
    // The key of a 32-byte seed, RFC 8032's secret key.
    explicit TestSigningKey(const QByteArray& seed);

    // The raw 32-byte public key.
    const QByteArray& publicKey() const { return publicKey_; }
    // The 64-byte signature of the message.
    QByteArray sign(QByteArrayView message) const;

private:
    QByteArray seed_;
    QByteArray publicKey_;
};

} // namespace corvelle::test
