#include "foundation/Base64.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using corvelle::Base64::decode;
using corvelle::Base64::encode;

namespace {

// Whatever the decoder accepts is the one canonical text of the bytes it gives.
void checkAccepted(const QString& text) {
    const std::optional<QByteArray> bytes = decode(text);
    if (!bytes) {
        return;
    }
    if (encode(*bytes) != text) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* const chars = reinterpret_cast<const char*>(data);
    const auto length = static_cast<qsizetype>(size);
    checkAccepted(QString::fromLatin1(chars, length));
    checkAccepted(QString::fromUtf8(chars, length));
    // And every byte string comes back from its own encoding.
    const QByteArray raw(chars, length);
    const std::optional<QByteArray> back = decode(encode(raw));
    if (!back || *back != raw) {
        std::abort();
    }
    return 0;
}
