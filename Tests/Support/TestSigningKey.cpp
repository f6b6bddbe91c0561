#include "TestSigningKey.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>
#include <stdexcept>

namespace corvelle::test {

namespace {

struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct ContextFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;

const unsigned char* bytesOf(QByteArrayView view) {
    return reinterpret_cast<const unsigned char*>(view.data());
}

Key privateKey(const QByteArray& seed) {
    Key key(EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, bytesOf(seed),
                                         static_cast<size_t>(seed.size())));
    if (!key) {
        throw std::runtime_error("not an Ed25519 seed");
    }
    return key;
}

QByteArray randomSeed() {
    QByteArray seed(32, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(seed.data()), static_cast<int>(seed.size())) != 1) {
        throw std::runtime_error("no random bytes");
    }
    return seed;
}

} // namespace

TestSigningKey::TestSigningKey() : TestSigningKey(randomSeed()) {}

TestSigningKey::TestSigningKey(const QByteArray& seed) : seed_(seed), publicKey_(32, '\0') {
    const Key key = privateKey(seed_);
    size_t length = static_cast<size_t>(publicKey_.size());
    EVP_PKEY_get_raw_public_key(key.get(), reinterpret_cast<unsigned char*>(publicKey_.data()), &length);
}

QByteArray TestSigningKey::sign(QByteArrayView message) const {
    const Key key = privateKey(seed_);
    const std::unique_ptr<EVP_MD_CTX, ContextFree> context(EVP_MD_CTX_new());
    QByteArray signature(64, '\0');
    size_t length = static_cast<size_t>(signature.size());
    if (!context || EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1 ||
        EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &length,
                       bytesOf(message), static_cast<size_t>(message.size())) != 1) {
        throw std::runtime_error("signing failed");
    }
    return signature;
}

} // namespace corvelle::test
