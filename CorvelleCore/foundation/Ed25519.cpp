/*
 * Checks an Ed25519 signature through OpenSSL's EVP interface. Every failure gives false, so a
 * caller cannot tell a wrong signature from a key or context that could not be set up.
 */
#include "foundation/Ed25519.h"

#include <openssl/evp.h>

#include <memory>

namespace corvelle::Ed25519 {

namespace {

constexpr qsizetype keyLength = 32;
constexpr qsizetype signatureLength = 64;

struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct ContextFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

const unsigned char* bytesOf(QByteArrayView view) {
    return reinterpret_cast<const unsigned char*>(view.data());
}

} // namespace

bool verify(QByteArrayView publicKey, QByteArrayView message, QByteArrayView signature) {
    // The calls below pass the fixed lengths, not the views' sizes, so a shorter view would be
    // read past its end without this check.
    if (publicKey.size() != keyLength || signature.size() != signatureLength) {
        return false;
    }
    const std::unique_ptr<EVP_PKEY, KeyFree> key(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, bytesOf(publicKey), keyLength));
    const std::unique_ptr<EVP_MD_CTX, ContextFree> context(EVP_MD_CTX_new());
    if (!key || !context) {
        return false;
    }
    // Ed25519 takes no digest of its own: the one-shot call hashes the whole message as RFC 8032 says.
    if (EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1) {
        return false;
    }
    // Only 1 means valid; OpenSSL can also return a negative error, which a plain truth test would
    // accept.
    return EVP_DigestVerify(context.get(), bytesOf(signature), signatureLength, bytesOf(message),
                            static_cast<size_t>(message.size())) == 1;
}

} // namespace corvelle::Ed25519
