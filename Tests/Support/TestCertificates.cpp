#include "TestCertificates.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <stdexcept>

namespace corvelle::test {

namespace {

struct Free {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
    void operator()(X509* certificate) const { X509_free(certificate); }
    void operator()(BIO* bio) const { BIO_free(bio); }
    void operator()(X509_EXTENSION* extension) const { X509_EXTENSION_free(extension); }
};
using Key = std::unique_ptr<EVP_PKEY, Free>;
using Certificate = std::unique_ptr<X509, Free>;

void check(bool ok, const char* what) {
    if (!ok) {
        throw std::runtime_error(std::string("test certificate: ") + what);
    }
}

Key newKey() {
    Key key(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"));
    check(key != nullptr, "key generation");
    return key;
}

void addExtension(X509* certificate, X509* issuer, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    const std::unique_ptr<X509_EXTENSION, Free> extension(X509V3_EXT_conf_nid(nullptr, &context, nid, value));
    check(extension && X509_add_ext(certificate, extension.get(), -1) == 1, value);
}

// A certificate for the key, named commonName, valid from an hour ago for a day. Without an issuer it is
// self-signed.
Certificate newCertificate(EVP_PKEY* key, const char* commonName, X509* issuer, EVP_PKEY* issuerKey) {
    Certificate certificate(X509_new());
    check(certificate != nullptr, "allocation");
    X509* const self = certificate.get();
    check(X509_set_version(self, X509_VERSION_3) == 1, "version");
    unsigned char serial[8];
    check(RAND_bytes(serial, sizeof serial) == 1, "serial");
    serial[0] &= 0x7F;
    uint64_t number = 0;
    for (const unsigned char byte : serial) {
        number = (number << 8) | byte;
    }
    check(ASN1_INTEGER_set_uint64(X509_get_serialNumber(self), number) == 1, "serial");
    check(X509_gmtime_adj(X509_getm_notBefore(self), -3600) != nullptr, "validity");
    check(X509_gmtime_adj(X509_getm_notAfter(self), 86400) != nullptr, "validity");
    check(X509_set_pubkey(self, key) == 1, "public key");
    X509_NAME* const name = X509_get_subject_name(self);
    check(X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8,
                                     reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0) == 1,
          "subject");
    X509* const signer = issuer ? issuer : self;
    check(X509_set_issuer_name(self, X509_get_subject_name(signer)) == 1, "issuer");
    addExtension(self, signer, NID_subject_key_identifier, "hash");
    if (issuer) {
        addExtension(self, signer, NID_authority_key_identifier, "keyid:always");
        addExtension(self, signer, NID_basic_constraints, "critical,CA:FALSE");
        addExtension(self, signer, NID_key_usage, "critical,digitalSignature");
        addExtension(self, signer, NID_ext_key_usage, "serverAuth");
        addExtension(self, signer, NID_subject_alt_name, "IP:127.0.0.1");
    } else {
        addExtension(self, signer, NID_basic_constraints, "critical,CA:TRUE");
        addExtension(self, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    }
    check(X509_sign(self, issuerKey ? issuerKey : key, EVP_sha256()) > 0, "signature");
    return certificate;
}

template <class Write> QByteArray toPem(Write write) {
    const std::unique_ptr<BIO, Free> bio(BIO_new(BIO_s_mem()));
    check(bio && write(bio.get()) == 1, "PEM");
    char* data = nullptr;
    const long length = BIO_get_mem_data(bio.get(), &data);
    return QByteArray(data, static_cast<qsizetype>(length));
}

QByteArray certificatePem(X509* certificate) {
    return toPem([certificate](BIO* bio) { return PEM_write_bio_X509(bio, certificate); });
}

} // namespace

struct TestCertificateAuthority::Keys {
    Key key;
    Certificate certificate;
};

TestCertificateAuthority::TestCertificateAuthority(const QString& commonName)
    : keys_(std::make_unique<Keys>()) {
    keys_->key = newKey();
    keys_->certificate = newCertificate(keys_->key.get(), commonName.toUtf8().constData(), nullptr, nullptr);
}

TestCertificateAuthority::~TestCertificateAuthority() = default;

QByteArray TestCertificateAuthority::pem() const {
    return certificatePem(keys_->certificate.get());
}

TlsIdentity TestCertificateAuthority::issueLocalhost() const {
    const Key key = newKey();
    const Certificate certificate =
        newCertificate(key.get(), "127.0.0.1", keys_->certificate.get(), keys_->key.get());
    const QByteArray keyPem = toPem([&key](BIO* bio) {
        return PEM_write_bio_PrivateKey(bio, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    });
    TlsIdentity identity{QSslCertificate(certificatePem(certificate.get()), QSsl::Pem),
                         QSslKey(keyPem, QSsl::Ec, QSsl::Pem, QSsl::PrivateKey)};
    check(!identity.certificate.isNull() && !identity.key.isNull(), "Qt could not read the certificate");
    return identity;
}

} // namespace corvelle::test
