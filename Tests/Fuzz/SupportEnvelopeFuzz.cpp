#include "foundation/Json.h"
#include "support/SignedSupportCatalog.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using corvelle::DecodingError;
using corvelle::SignedSupportCatalog;

// Whatever the envelope's reader accepts, it reads back the same from what the program writes of it, and
// writing that again gives the same bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SignedSupportCatalog envelope;
    try {
        envelope = SignedSupportCatalog::decode(
            QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    } catch (const DecodingError&) {
        return 0;
    }
    const QByteArray written = envelope.encoded();
    const SignedSupportCatalog back = SignedSupportCatalog::decode(written);
    if (back.payload != envelope.payload || back.signature != envelope.signature ||
        back.encoded() != written) {
        std::abort();
    }
    return 0;
}
