#pragma once

#include <QByteArray>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>

#include <memory>

namespace corvelle::test {

// A server certificate with its private key.
struct TlsIdentity {
    QSslCertificate certificate;
    QSslKey key;
};

// A certificate authority made with OpenSSL when a test starts, so that no key is ever committed.
class TestCertificateAuthority {
public:
    explicit TestCertificateAuthority(const QString& commonName);
    ~TestCertificateAuthority();
    TestCertificateAuthority(const TestCertificateAuthority&) = delete;
    TestCertificateAuthority& operator=(const TestCertificateAuthority&) = delete;

    // The authority's own certificate in PEM, as a trust store file holds it.
    QByteArray pem() const;

    // A fresh server certificate for 127.0.0.1 (its common name and its IP subject alternative name), signed
    // by this authority.
    TlsIdentity issueLocalhost() const;

private:
    struct Keys;
    std::unique_ptr<Keys> keys_;
};

} // namespace corvelle::test
